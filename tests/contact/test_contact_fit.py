"""A contact address that would stand out of the contact page's panel is refused; one that fits is not.

Run as `/usr/bin/python3 test_contact_fit.py <zorvane-contact-fit> [Verdicts|BuildRefusal]`. BuildRefusal needs
ZORVANE_SOURCE_DIR: it configures a throwaway build with a too-long address and checks that building the viewer stops
there, with the message.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOL = None

TOO_LONG = "customer-support@helpdesk.zorvane-software.example.org"
AVAILABLE = 297  # Label15's right edge, page column 366, down to the panel's left edge, page column 70

# (address, fits, width it must have when given); the widths pin the pair that straddles the limit.
CASES = [
    ("help@zorvane.example", True, None),
    ("customer.support@zorvane.example", True, AVAILABLE),
    ("customer.support@zorvane-example", False, AVAILABLE + 1),
    ("customer-support@zorvane.example", False, None),
    (TOO_LONG, False, None),
]


def check(*addresses):
    return subprocess.run([TOOL, *addresses], capture_output=True, text=True, timeout=120)


def refused_width(stderr):
    match = re.search(r"width: +(\d+) px", stderr)
    return int(match.group(1)) if match else None


class RefusalCase(unittest.TestCase):

    def assertRefusal(self, output, address):
        """The message names the address, its width in the page's font and the room there is."""
        self.assertIn("does not fit the contact page's panel", output)
        self.assertRegex(output, r"address: +%s\n" % re.escape(address))
        self.assertRegex(output, r"width: +\d+ px in Label15's font \(Zorvane Help Sans, 17 px, bold\)")
        self.assertIn("available: %d px, from Label15's right edge (page column 366) "
                      "to the panel's left edge (page column 70)" % AVAILABLE, output)
        self.assertIn("-DZORVANE_CONTACT_ADDRESS=", output)


class Verdicts(RefusalCase):

    def test_addresses(self):
        for address, fits, width in CASES:
            with self.subTest(address=address):
                result = check(address)
                if fits:
                    self.assertEqual(result.returncode, 0, result.stderr)
                    got = int(re.search(r": (\d+) of %d px" % AVAILABLE, result.stdout).group(1))
                    self.assertLessEqual(got, AVAILABLE)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                    self.assertRefusal(result.stderr, address)
                    got = refused_width(result.stderr)
                    self.assertGreater(got, AVAILABLE)
                if width is not None:
                    self.assertEqual(got, width, "the case no longer sits at the limit in the embedded face")

    def test_one_refused_address_fails_the_lot(self):
        result = check("help@zorvane.example", TOO_LONG)
        self.assertEqual(result.returncode, 1)
        self.assertRefusal(result.stderr, TOO_LONG)
        self.assertIn('"help@zorvane.example" fits', result.stdout)

    def test_page_address_by_default(self):
        """Without arguments the tool checks the address this build put on the page."""
        result = check()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout, r'^contact address ".+@.+" fits the contact page: \d+ of %d px\n$' % AVAILABLE)


class BuildRefusal(RefusalCase):

    def test_build_stops_before_the_viewer(self):
        source = os.environ["ZORVANE_SOURCE_DIR"]
        build = tempfile.mkdtemp(prefix="zorvane-contact-")
        try:
            subprocess.run(["cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=Debug",
                            "-DZORVANE_CONTACT_ADDRESS=" + TOO_LONG],
                           check=True, capture_output=True, text=True)
            result = subprocess.run(["cmake", "--build", build, "-j2", "--target", "zorvane-help"],
                                    capture_output=True, text=True)
            output = result.stdout + result.stderr
            self.assertNotEqual(result.returncode, 0, output[-3000:])
            self.assertRefusal(output, TOO_LONG)
            self.assertFalse(os.path.exists(os.path.join(build, "app", "zorvane-help")), "the viewer was linked")
        finally:
            shutil.rmtree(build, ignore_errors=True)


if __name__ == "__main__":
    TOOL = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
