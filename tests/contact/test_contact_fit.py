# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""A contact address that would stand out of the contact page's panel is refused; one that fits is not.

Run as `/usr/bin/python3 test_contact_fit.py <zorvane-contact-fit>` with ZORVANE_SOURCE_DIR set to the source folder.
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
    """The check as the build wires it (cmake/ContactAddressCheck.cmake), on a stand-in for the viewer's target."""

    def setUp(self):
        self.build = tempfile.mkdtemp(prefix="zorvane-contact-")
        self.addCleanup(shutil.rmtree, self.build, True)
        self.built = os.path.join(self.build, "viewer-built")

    def build_with(self, address):
        if os.path.exists(self.built):
            os.remove(self.built)
        project = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-project")
        subprocess.run(["cmake", "-S", project, "-B", self.build,
                        "-DZORVANE_SOURCE_DIR=" + os.environ["ZORVANE_SOURCE_DIR"], "-DZORVANE_CONTACT_FIT=" + TOOL,
                        "-DZORVANE_CONTACT_ADDRESS=" + address],
                       check=True, capture_output=True, text=True)
        result = subprocess.run(["cmake", "--build", self.build], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr

    def test_refused_address_stops_the_build_and_a_fitting_one_builds(self):
        # In one build folder, as someone changing the setting would: every change is checked again.
        # A semicolon is CMake's list separator: halves that each fit must not be checked in place of the whole.
        for address, fits in [(TOO_LONG, False), ("help@zorvane.example", True),
                              ("customer.support@zorvane-example", False), ("customer.support@zorvane.example", True),
                              ("customer.support;@zorvane.example", False)]:
            with self.subTest(address=address):
                code, output = self.build_with(address)
                if fits:
                    self.assertEqual(code, 0, output)
                    self.assertIn('"%s" fits' % address, output)
                    self.assertTrue(os.path.exists(self.built), "the stand-in viewer was not built")
                else:
                    self.assertNotEqual(code, 0, output)
                    self.assertRefusal(output, address)
                    self.assertFalse(os.path.exists(self.built), "the stand-in viewer was built")


if __name__ == "__main__":
    TOOL = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
