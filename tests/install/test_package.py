# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Debian package: what it declares, what it installs, and that the installed viewer runs.

Run as `/usr/bin/python3 test_package.py <viewer-binary> <build-dir> <version>`, the version being the project's: it
packs the build with CPack, unpacks the package into a throwaway root and starts the viewer from there in Xvfb.
"""

import os
import re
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


def linked_libraries(binary):
    """Each library the binary itself needs (not theirs), with the file the dynamic loader takes it from."""
    dynamic = run("env", "LC_ALL=C", "readelf", "-d", binary)
    needed = set(re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic))
    found = {}
    for line in run("env", "LC_ALL=C", "ldd", binary).splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[1] == "=>" and parts[0] in needed:
            if parts[2] == "not":
                raise AssertionError(f"{binary}: {parts[0]} not found")
            found[parts[0]] = parts[2]
    if not found:
        raise AssertionError(f"ldd found no libraries for {binary}")
    return found


def owning_package(path):
    """The Debian package a file belongs to, whether dpkg knows it under /lib or /usr/lib (merged /usr)."""
    real = os.path.realpath(path)
    candidates = [path, real]
    for p in (path, real):
        candidates.append(p[len("/usr"):] if p.startswith("/usr/") else "/usr" + p)
    for candidate in candidates:
        result = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True,
                                env={**os.environ, "LC_ALL": "C"})
        if result.returncode == 0:
            return result.stdout.split(":")[0].split(",")[0].strip()
    raise AssertionError(f"no package holds {path}")


def qt_plugin(kind, name):
    plugins = run("env", "LC_ALL=C", "qtpaths6", "--query", "QT_INSTALL_PLUGINS").strip()
    path = os.path.join(plugins, kind, name)
    if not os.path.exists(path):
        raise AssertionError(f"{path} is missing")
    return path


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
        # The packages of the libraries it links and of the X11 plugin Qt loads at run time, as this system names
        # them (Debian 13's libqt6core6t64 is Debian 12's libqt6core6).
        binary = os.path.join(self.root, "usr", "bin", "zorvane-help")
        needed = {name: owning_package(path) for name, path in linked_libraries(binary).items()}
        self.assertTrue(any(name.startswith("libQt6Widgets.so") for name in needed), needed)
        needed["the X11 platform plugin"] = owning_package(qt_plugin("platforms", "libqxcb.so"))
        for name, package in needed.items():
            self.assertIn(package, depends, f"{name} comes from {package}")

    def test_file_list(self):
        files = sorted(line.split()[-1].lstrip(".") for line in run("dpkg-deb", "-c", self.deb).splitlines()
                       if not line.startswith("d"))
        self.assertEqual(files, [
            "/usr/bin/zorvane-help",
            "/usr/share/applications/zorvane-help.desktop",
            "/usr/share/doc/zorvane-help/changelog.gz",
            "/usr/share/doc/zorvane-help/copyright",
            "/usr/share/icons/hicolor/128x128/apps/zorvane-help.png",
            "/usr/share/icons/hicolor/256x256/apps/zorvane-help.png",
            "/usr/share/icons/hicolor/48x48/apps/zorvane-help.png",
            "/usr/share/icons/hicolor/64x64/apps/zorvane-help.png",
            "/usr/share/man/man1/zorvane-help.1.gz",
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
    missing = [p for p in ("cpack", "dpkg-deb", "desktop-file-validate", "appstreamcli", "ldd", "readelf",
                                "qtpaths6")
               if not shutil.which(p)]
    harness.stand_aside(missing)
    VERSION = sys.argv.pop(3)
    BUILD_DIR = sys.argv.pop(2)
    harness.main()
