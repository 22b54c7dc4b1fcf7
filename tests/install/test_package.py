"""The Debian package: what it declares, what it installs, and that the installed viewer runs.

Run as `/usr/bin/python3 test_package.py <viewer-binary> <build-dir> <version>`, the version being the project's: it
packs the build with CPack, unpacks the package into a throwaway root and starts the viewer from there in Xvfb.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402

BUILD_DIR = VERSION = None


def run(*argv, **kwargs):
    return subprocess.run(argv, check=True, capture_output=True, text=True, **kwargs).stdout


class Package(harness.SessionTestCase):

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="zorvane-package-")
        run("cpack", "-G", "DEB", "-B", cls.tmp, cwd=BUILD_DIR)
        debs = [f for f in os.listdir(cls.tmp) if f.endswith(".deb")]
        assert len(debs) == 1, debs
        cls.deb = os.path.join(cls.tmp, debs[0])
        cls.root = os.path.join(cls.tmp, "root")
        run("dpkg-deb", "-x", cls.deb, cls.root)
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def field(self, name):
        return run("dpkg-deb", "-f", self.deb, name).strip()

    def test_control_data(self):
        self.assertEqual(self.field("Package"), "zorvane-help")
        self.assertEqual(self.field("Version"), VERSION)
        depends = [d.split()[0] for d in self.field("Depends").split(", ")]
        # The libraries it links, and the X11 plugin that Qt loads at run time.
        for package in ("libqt6core6", "libqt6gui6", "libqt6widgets6", "qt6-qpa-plugins"):
            self.assertIn(package, depends)

    def test_file_list(self):
        files = sorted(line.split()[-1].lstrip(".") for line in run("dpkg-deb", "-c", self.deb).splitlines()
                       if not line.startswith("d"))
        self.assertEqual(files, [
            "/usr/bin/zorvane-help",
            "/usr/share/applications/zorvane-help.desktop",
            "/usr/share/icons/hicolor/128x128/apps/zorvane-help.png",
            "/usr/share/icons/hicolor/256x256/apps/zorvane-help.png",
            "/usr/share/icons/hicolor/48x48/apps/zorvane-help.png",
            "/usr/share/icons/hicolor/64x64/apps/zorvane-help.png",
            "/usr/share/metainfo/example.zorvane.Help.metainfo.xml",
        ])

    def test_desktop_entry_and_metainfo_validate(self):
        share = os.path.join(self.root, "usr", "share")
        run("desktop-file-validate", os.path.join(share, "applications", "zorvane-help.desktop"))
        run("appstreamcli", "validate", "--no-net",
            os.path.join(share, "metainfo", "example.zorvane.Help.metainfo.xml"))

    def test_metainfo_release_is_this_version(self):
        metainfo = ET.parse(os.path.join(self.root, "usr", "share", "metainfo", "example.zorvane.Help.metainfo.xml"))
        self.assertEqual([r.get("version") for r in metainfo.getroot().iter("release")], [VERSION])

    def test_installed_viewer_runs_and_closes_with_exit_code_0(self):
        self.x.park_pointer()
        viewer = self.x.launch(binary=os.path.join(self.root, "usr", "bin", "zorvane-help"))
        self.addCleanup(viewer.kill)
        viewer.wait_window()
        self.assertEqual(viewer.win.get_geometry().width, harness.CLIENT_SIZE[0])
        viewer.close_via_net_close_window()
        self.assertEqual(viewer.wait_exit(), 0)


if __name__ == "__main__":
    missing = [p for p in ("cpack", "dpkg-deb", "desktop-file-validate", "appstreamcli") if not shutil.which(p)]
    harness.stand_aside(missing)
    VERSION = sys.argv.pop(3)
    BUILD_DIR = sys.argv.pop(2)
    harness.main()
