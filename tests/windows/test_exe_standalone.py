# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Windows executable as a file: a desktop program for x64 Windows that needs nothing beside it. Its resources
(manifest, version, icon) are read back by tst_windows_resources, which also reads the resource script's.

Run as `/usr/bin/python3 test_exe_standalone.py <zorvane-help.exe> [unittest args]`. Fails without Debian's
python3-pefile.
"""

import sys
import unittest

try:
    import pefile
except ImportError as exc:  # registered only for a Windows build that was made: a failure, not a skip
    print("cannot read the Windows executable: %s (Debian: python3-pefile)" % exc)
    sys.exit(1)

EXE = None  # set by main()

# Windows' own libraries, present on every installation; anything else would have to ship beside the executable.
SYSTEM_DLLS = {
    "advapi32.dll", "authz.dll", "comdlg32.dll", "d3d11.dll", "d3d9.dll", "dwmapi.dll", "dwrite.dll", "dxgi.dll",
    "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll", "netapi32.dll", "ole32.dll", "oleaut32.dll",
    "shcore.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "userenv.dll", "version.dll", "winmm.dll",
    "ws2_32.dll", "wtsapi32.dll", "uxtheme.dll", "comctl32.dll", "setupapi.dll", "crypt32.dll", "d2d1.dll",
}


class Executable(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(EXE)

    def test_a_windows_gui_program(self):
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"],
                         "no console window")
        self.assertEqual(self.pe.FILE_HEADER.Machine, pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"])

    def test_needs_no_library_beside_it(self):
        imported = {e.dll.decode().lower() for e in self.pe.DIRECTORY_ENTRY_IMPORT}
        foreign = sorted(d for d in imported if d not in SYSTEM_DLLS and not d.startswith("api-ms-win-"))
        self.assertEqual(foreign, [], "libraries that would have to ship with it")


def main():
    global EXE
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    EXE = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)


if __name__ == "__main__":
    main()
