"""The Windows executable's resources, read back from the built file: manifest, version, icon; and that it needs
nothing beside it.

Run as `/usr/bin/python3 test_exe_resources.py <zorvane-help.exe> <icon.png> [unittest args]`. Exits 77 (CTest's
skip code) without Debian's python3-pefile.
"""

import io
import struct
import sys
import unittest
import xml.etree.ElementTree as ET

try:
    import pefile
    from PIL import Image
except ImportError as exc:
    print("skipped: %s (Debian: python3-pefile, python3-pil)" % exc)
    sys.exit(77)

EXE = ICON_PNG = None  # set by main()

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
ASM = "{urn:schemas-microsoft-com:asm.v1}"
ASM3 = "{urn:schemas-microsoft-com:asm.v3}"

# Windows' own libraries, present on every installation; anything else would have to ship beside the executable.
SYSTEM_DLLS = {
    "advapi32.dll", "authz.dll", "comdlg32.dll", "d3d11.dll", "d3d9.dll", "dwmapi.dll", "dwrite.dll", "dxgi.dll",
    "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll", "netapi32.dll", "ole32.dll", "oleaut32.dll",
    "shcore.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "userenv.dll", "version.dll", "winmm.dll",
    "ws2_32.dll", "wtsapi32.dll", "uxtheme.dll", "comctl32.dll", "setupapi.dll", "crypt32.dll", "d2d1.dll",
}


class ExecutableResources(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(EXE)
        cls.resources = {}
        for rtype in cls.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            for name in rtype.directory.entries:
                for lang in name.directory.entries:
                    data = cls.pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
                    cls.resources.setdefault(rtype.id, {})[name.id] = data

    def test_a_windows_gui_program(self):
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"],
                         "no console window")
        self.assertEqual(self.pe.FILE_HEADER.Machine, pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"])

    def test_needs_no_library_beside_it(self):
        imported = {e.dll.decode().lower() for e in self.pe.DIRECTORY_ENTRY_IMPORT}
        foreign = sorted(d for d in imported if d not in SYSTEM_DLLS and not d.startswith("api-ms-win-"))
        self.assertEqual(foreign, [], "libraries that would have to ship with it")

    def test_manifest(self):
        self.assertEqual(list(self.resources[RT_MANIFEST]), [1], "one manifest, the one used at start")
        root = ET.fromstring(self.resources[RT_MANIFEST][1])
        deps = [a.attrib for a in root.iter(ASM + "assemblyIdentity") if a.get("name") == "Microsoft.Windows.Common-Controls"]
        self.assertEqual(len(deps), 1, "common controls asked for")
        self.assertEqual(deps[0]["version"], "6.0.0.0")
        levels = [e.attrib for e in root.iter() if e.tag.endswith("requestedExecutionLevel")]
        self.assertEqual(levels, [{"level": "asInvoker", "uiAccess": "false"}])

    def test_version_1_0_0_0_and_no_other_field(self):
        self.assertEqual(list(self.resources[RT_VERSION]), [1])
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        for ms, ls in ((fixed.FileVersionMS, fixed.FileVersionLS), (fixed.ProductVersionMS, fixed.ProductVersionLS)):
            self.assertEqual((ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF), (1, 0, 0, 0))
        strings = {}
        for info in self.pe.FileInfo[0]:
            for table in getattr(info, "StringTable", []):
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
        self.assertEqual(strings, {"FileVersion": "1.0.0.0", "ProductVersion": "1.0.0.0"})

    def test_main_icon_is_the_window_icon(self):
        groups = self.resources[RT_GROUP_ICON]
        self.assertEqual(list(groups), [1], "one icon group")
        group = groups[1]
        reserved, kind, count = struct.unpack_from("<HHH", group, 0)
        self.assertEqual((reserved, kind), (0, 1))
        picture = Image.open(ICON_PNG).convert("RGBA")
        for i in range(count):
            w, h, _colours, _r, _planes, _bits, _size, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
            image = self.resources[RT_ICON][icon_id]
            if image[:8] == b"\x89PNG\r\n\x1a\n":
                shown = Image.open(io.BytesIO(image)).convert("RGBA")
            else:  # a bitmap icon: its header gives the size (height doubled for the mask)
                bw, bh = struct.unpack_from("<ii", image, 4)
                shown = None
                self.assertEqual((bw, bh // 2), picture.size)
            if shown is not None:
                self.assertEqual(shown.size, picture.size)
                self.assertEqual(shown.tobytes(), picture.tobytes(), "the icon's pixels")
            self.assertEqual((w or 256, h or 256), picture.size)


def main():
    global EXE, ICON_PNG
    if len(sys.argv) < 3:
        print(__doc__)
        sys.exit(2)
    EXE, ICON_PNG = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)


if __name__ == "__main__":
    main()
