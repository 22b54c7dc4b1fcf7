# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The contact address goes onto the contact page exactly as given, or is refused when the build is configured.

Run as `/usr/bin/python3 test_contact_literal.py` with ZORVANE_SOURCE_DIR set to the source folder. Builds the page
content alone (page-project) with each address and reads the contact page back through zorvane-page-tables.
"""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

# Characters a C++ string literal or CMake might take for its own, and letters outside ASCII; none may be lost or
# changed on the way to the page.
ACCEPTED = [
    "help@zorvane.example",
    "o'hara+help%desk@zorvane.example",
    "??=x?/y@zorvane.example",  # trigraphs, were they still read
    "${HOME}$(x)@zorvane.example",
    "دعم@زورفان.مثال",
    "help@[192.0.2.1]",
    "help;desk@zorvane.example",  # a list to CMake
]

REFUSED = [
    ('"help"@zorvane.example', "double quote"),
    ("help\\@zorvane.example", "backslash"),
    ("help\\", "backslash at the end"),
    ("help\n@zorvane.example", "new line"),
    ("help\t@zorvane.example", "tab"),
]


class ContactLiteral(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.build = tempfile.mkdtemp(prefix="zorvane-contact-page-")
        cls.project = os.path.join(os.path.dirname(os.path.abspath(__file__)), "page-project")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.build, ignore_errors=True)

    def configure(self, address, build):
        return subprocess.run(["cmake", "-S", self.project, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                               "-DZORVANE_SOURCE_DIR=" + os.environ["ZORVANE_SOURCE_DIR"],
                               "-DZORVANE_CONTACT_ADDRESS=" + address],
                              capture_output=True, text=True)

    def contact_lines(self):
        result = subprocess.run(["cmake", "--build", self.build, "-j2", "--target", "zorvane-page-tables"],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        tables = subprocess.run([os.path.join(self.build, "page-tables", "zorvane-page-tables")],
                                capture_output=True, text=True, check=True).stdout
        page = next(p for p in json.loads(tables) if p["name"] == "AdvOfficePage5")
        return next(c for c in page["children"] if c["name"] == "Label15")["lines"]

    def test_accepted_address_is_the_page_text_exactly(self):
        # In one build folder, as someone changing the setting would: each change reaches the page.
        for address in ACCEPTED:
            with self.subTest(address=address):
                result = self.configure(address, self.build)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertEqual(self.contact_lines(), [address])

    def test_address_a_literal_cannot_carry_is_refused_at_configure_time(self):
        for address, what in REFUSED:
            with self.subTest(what):
                build = tempfile.mkdtemp(prefix="zorvane-contact-refused-")
                self.addCleanup(shutil.rmtree, build, True)
                result = self.configure(address, build)
                output = result.stdout + result.stderr
                self.assertNotEqual(result.returncode, 0, output)
                self.assertIn("The contact address cannot go on the contact page as given", output)
                # Up to a control character, which ends the line or shows as itself.
                self.assertIn("address: " + address.split("\n")[0].split("\t")[0], output)
                self.assertIn("It holds a double quote, a backslash or a control character, "
                              "which the page's text does not take.", output)
                self.assertIn("-DZORVANE_CONTACT_ADDRESS=", output)
                self.assertFalse(os.path.exists(os.path.join(build, "pages", "ContactAddress.h")),
                                 "the header was written all the same")


if __name__ == "__main__":
    unittest.main(verbosity=2)
