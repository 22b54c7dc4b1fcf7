#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The notices generator against a small made-up Qt source and link maps: what the map says was linked, and only
that, is named, with its holders and its licence text; a piece added to or dropped from the link changes them.

  test_notices.py <source-dir>
"""

import contextlib
import io
import os
import re
import struct
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
sys.path.insert(0, str(SOURCE / 'tools' / 'windows'))
import notices  # noqa: E402

PREFIX = '/fixture/qt'
# A Debian archive every machine that builds for Windows has; the notices take its package's copyright file.
RUNTIME = '/usr/x86_64-w64-mingw32/lib/libwinpthread.a'

QT_SOURCE = {
    'debian/copyright': 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n\n'
                        'Files: *\nCopyright: 2016-2022 The Qt Company Ltd.\n 2015 Someone Else\n'
                        'License: LGPL-3 or GPL-2\n',
    'LICENSES/LGPL-3.0-only.txt': 'LGPL 3 text\n',
    'LICENSES/GPL-3.0-only.txt': 'GPL 3 text\n',
    'src/corelib/tools/qcryptographichash.cpp': '#include "qcryptographichash.h"\n'
                                                '#include "../../3rdparty/sha3/KeccakSponge.c"\n',
    'src/corelib/tools/qcryptographichash.h': '',
    'src/corelib/text/qstring.cpp': '#include <qunicodetables_p.h>\n#include "../../3rdparty/md4c/md4c.h"\n',
    # Code for another platform, and declarations only: neither puts the piece into the executable.
    'src/corelib/global/qsimd.cpp': '#ifdef Q_OS_LINUX\n#  include "../../testlib/3rdparty/valgrind_p.h"\n#endif\n',
    'src/testlib/3rdparty/valgrind_p.h': '',
    'src/testlib/3rdparty/qt_attribution.json': '''{"Id": "valgrind", "Name": "Valgrind", "Files": "valgrind_p.h",
      "LicenseId": "BSD-4-Clause", "LicenseFile": "VALGRIND_LICENSE.txt", "Copyright": "Julian Seward"}''',
    'src/testlib/3rdparty/VALGRIND_LICENSE.txt': 'BSD 4 text\n',
    'src/3rdparty/md4c/md4c.h': '',
    'src/3rdparty/md4c/md4c.c': '',
    'src/3rdparty/md4c/qt_attribution.json': '''{"Id": "md4c", "Name": "MD4C", "LicenseId": "MIT",
      "LicenseFile": "LICENSE.md", "Copyright": "Martin Mitas"}''',
    'src/3rdparty/md4c/LICENSE.md': 'MIT text, Mitas\n',
    'src/corelib/text/qunicodetables_p.h': '',
    'src/corelib/text/qt_attribution.json': '''[{"Id": "ucd", "Name": "UCD", "Files": "notes",
      "Files": "qunicodetables_p.h", "License": "Unicode", "LicenseId": "Unicode-DFS-2016",
      "LicenseFile": "UNICODE_LICENSE.txt", "Copyright": "Copyright (C) 1991-2021 Unicode, Inc."}]''',
    'src/corelib/text/UNICODE_LICENSE.txt': 'Unicode licence text\n',
    'src/3rdparty/sha3/KeccakSponge.c': '#include "brg_endian.h"\n',
    'src/3rdparty/sha3/brg_endian.h': '',
    'src/3rdparty/sha3/KeccakUnused.c': '',
    'src/3rdparty/sha3/qt_attribution.json': '''[
      {"Id": "sha3_endian", "Name": "brg_endian", "Files": "brg_endian.h", "LicenseId": "BSD-2-Clause",
       "LicenseFile": "BRG_ENDIAN_LICENSE", "Copyright": "Copyright (c) 1998-2013, Brian Gladman"},
      {"Id": "sha3_keccak", "Name": "Keccak", "Files": "KeccakSponge.c", "LicenseId": "CC0-1.0",
       "LicenseFile": "CC0_LICENSE", "Copyright": "Guido Bertoni,
Joan Daemen"},
      {"Id": "sha3_unused", "Name": "Unused", "Files": "KeccakUnused.c", "LicenseId": "MIT",
       "LicenseFile": "CC0_LICENSE", "Copyright": "nobody"}]''',
    'src/3rdparty/sha3/BRG_ENDIAN_LICENSE': 'BSD 2 text, Gladman\n',
    'src/3rdparty/sha3/CC0_LICENSE': 'CC0 text\n',
    'src/3rdparty/zlib/qt_attribution.json': '''{"Id": "zlib", "Name": "zlib", "Version": "1.2.13",
      "LicenseId": "Zlib", "LicenseFile": "LICENSE", "Copyright": "(C) 1995-2022 Jean-loup Gailly and Mark Adler"}''',
    'src/3rdparty/zlib/LICENSE': 'zlib licence text\n',
    'src/3rdparty/zlib/src/adler32.c': '',
    # A second file of that name: the archive, libQt6BundledZLIB.a, says which one was compiled.
    'src/3rdparty/freetype/src/gzip/adler32.c': '',
    'src/3rdparty/freetype/qt_attribution.json': '''{"Id": "freetype", "Name": "FreeType", "LicenseId": "FTL",
      "LicenseFile": "LICENSE.txt", "Copyright": "David Turner"}''',
    'src/3rdparty/freetype/LICENSE.txt': 'FTL text\n',
    'src/3rdparty/harfbuzz-ng/qt_attribution.json': '''{"Id": "harfbuzz-ng", "Name": "HarfBuzz-NG",
      "LicenseId": "MIT", "LicenseFile": "COPYING", "Copyright": "Copyright 2010 Google, Inc."}''',
    'src/3rdparty/harfbuzz-ng/COPYING': 'MIT text, Google\n',
    'src/3rdparty/harfbuzz-ng/src/hb-blob.cc': '',
    'src/3rdparty/libjpeg/qt_attribution.json': '''{"Id": "libjpeg", "Name": "libjpeg", "LicenseId": "IJG",
      "LicenseFile": "LICENSE", "Copyright": "Thomas G. Lane"}''',
    'src/3rdparty/libjpeg/LICENSE': 'IJG text\n',
    'src/3rdparty/libjpeg/src/jcapimin.c': '',
}


def face_copyright(data):
    """The copyright notice (name ID 0) of an OpenType face, Windows' Unicode record first, else Macintosh Roman."""
    count = struct.unpack('>H', data[4:6])[0]
    tables = {data[12 + 16 * i:16 + 16 * i]: struct.unpack('>II', data[20 + 16 * i:28 + 16 * i]) for i in range(count)}
    if b'name' not in tables:
        return ''
    offset = tables[b'name'][0]
    _, records, strings = struct.unpack('>HHH', data[offset:offset + 6])
    found = {}
    for i in range(records):
        platform, _, _, name_id, length, at = struct.unpack('>6H', data[offset + 6 + 12 * i:offset + 18 + 12 * i])
        if name_id == 0:
            raw = data[offset + strings + at:offset + strings + at + length]
            found.setdefault(platform, raw.decode('utf-16-be') if platform == 3 else raw.decode('mac_roman'))
    return found.get(3) or found.get(1, '')


def link_map(members, build):
    """A map in ld's form: archive members pulled in, then the memory map of the sections kept."""
    lines = ['Archive member included to satisfy reference by file (symbol)', '']
    lines += [f'{archive}({member})\n                              x.obj (symbol)' for archive, member, _ in members]
    lines += ['', 'Discarded input sections', '', 'Memory Configuration', '', 'Linker script and memory map', '',
              f'LOAD {build}/app/main.cpp.obj',
              ' .text          0x0000000140001000       0x50 ' + f'{build}/app/CMakeFiles/main.cpp.obj',
              '                0x0000000140001000                main',
              ' *fill*         0x0000000140001050       0x10 ',
              # The build's own objects as ninja names them, from the build folder.
              ' .text          0x0000000140001060       0x20 resources/CMakeFiles/res.dir/./.rcc/qrc_fonts.cpp.obj']
    for n, (archive, member, size) in enumerate(members):
        # Every other one with its section name on a line of its own, as ld writes long names.
        numbers = f'0x{0x140002000 + n * 0x100:016x}{size:>#11x} {archive}({member})'
        lines += [f' .text$long_section_name_{n}', f'                {numbers}'] if n % 2 else [f' .text          {numbers}']
    return '\n'.join(lines) + '\n'


BASE = [(f'{PREFIX}/lib/libQt6Core.a', 'qcryptographichash.cpp.obj', 0x400),
        (f'{PREFIX}/lib/libQt6Core.a', 'qstring.cpp.obj', 0x800),
        (f'{PREFIX}/lib/libQt6Core.a', 'qsimd.cpp.obj', 0x100),
        (f'{PREFIX}/lib/libQt6BundledZLIB.a', 'adler32.c.obj', 0x40),
        (RUNTIME, 'libwinpthread_la-thread.o', 0x200)]


class NoticesTest(unittest.TestCase):
    def setUp(self):
        if not Path(RUNTIME).exists():
            self.fail(f'{RUNTIME} is missing: install mingw-w64-x86-64-dev (tools/install-deps.sh --windows)')
        self.dir = tempfile.TemporaryDirectory()
        self.root = Path(self.dir.name)
        self.qt = self.root / 'qt-source'
        for rel, text in QT_SOURCE.items():
            (self.qt / rel).parent.mkdir(parents=True, exist_ok=True)
            (self.qt / rel).write_text(text, encoding='utf-8')
        self.build = self.root / 'build'
        (self.build / 'resources' / '.rcc').mkdir(parents=True)
        (self.build / 'resources' / '.rcc' / 'fonts.qrc').write_text(
            '<RCC><qresource prefix="/fonts"><file alias="HelpArabic-Regular.ttf">'
            f'{SOURCE}/resources/fonts/HelpArabic-Regular.ttf</file></qresource></RCC>\n')
        (self.build / 'resources' / '.rcc' / 'pictures.qrc').write_text(
            '<RCC><qresource prefix="/pictures"><file>/x/HelpUI-Bold.ttf</file></qresource></RCC>\n')

    def tearDown(self):
        self.dir.cleanup()

    def run_generator(self, members, name):
        map_path = self.root / f'{name}.map'
        map_path.write_text(link_map(members, self.build))
        out = self.root / name
        args = ['--map', str(map_path), '--qt-prefix', PREFIX, '--qt-source', str(self.qt), '--qt-version',
                '6.4.2+dfsg-10', '--build', str(self.build), '--source-dir', str(SOURCE), '--out', str(out)]
        with contextlib.redirect_stdout(io.StringIO()):
            pieces = notices.write(notices.argparse.Namespace(**{
                a[2:].replace('-', '_'): v for a, v in zip(args[::2], args[1::2])}, product='zorvane-help',
                verbose=False))
        notice = (out / 'NOTICE').read_text(encoding='utf-8')
        licences = {p.name: p.read_text(encoding='utf-8') for p in (out / 'LICENSES').iterdir()}
        return pieces, notice, licences

    def test_named_pieces_are_those_linked(self):
        pieces, notice, licences = self.run_generator(BASE, 'base')
        origins = [p.origin for p in pieces]
        expected = [
            # (origin, licence, a holder, a text it must bring along)
            ('LICENSE', 'GPL-3.0-or-later', '2026 The Zorvane help authors', 'GNU GENERAL PUBLIC LICENSE'),
            ('the Qt source: debian/copyright (Files: *), LICENSES/LGPL-3.0-only.txt, LICENSES/GPL-3.0-only.txt',
             'LGPL-3.0-only',
             '2015 Someone Else', 'LGPL 3 text\n'),
            ('the Qt source: src/3rdparty/sha3/qt_attribution.json (sha3_endian)', 'BSD-2-Clause',
             'Copyright (c) 1998-2013, Brian Gladman', 'BSD 2 text, Gladman\n'),
            ('the Qt source: src/3rdparty/sha3/qt_attribution.json (sha3_keccak)', 'CC0-1.0', 'Joan Daemen',
             'CC0 text\n'),
            ('the Qt source: src/3rdparty/zlib/qt_attribution.json (zlib)', 'Zlib',
             '(C) 1995-2022 Jean-loup Gailly and Mark Adler', 'zlib licence text\n'),
            ('the Qt source: src/corelib/text/qt_attribution.json (ucd)', 'Unicode-DFS-2016',
             'Copyright (C) 1991-2021 Unicode, Inc.', 'Unicode licence text\n'),
            ('resources/fonts/COPYING.HelpArabic', 'GPL-2.0-or-later', '2004 Abbas Izad', 'Version 2, June 1991'),
            ('Debian: /usr/share/doc/mingw-w64-x86-64-dev/copyright', 'ZPL-2.1', '2009-2016 the mingw-w64 project',
             'Upstream-Name: mingw-w64'),
            ('Debian: the copyright file above, its stanza Files: mingw-w64-libraries/winpthreads/*', 'expat',
             '2011-2016 mingw-w64 project', 'Permission is hereby granted'),
        ]
        if not (SOURCE / 'LICENSE').exists():
            expected[0] = ('LICENSE is missing: Debian\'s common GPL-3 text',) + expected[0][1:]
        self.assertEqual(origins, [e[0] for e in expected])
        for piece, (origin, licence, holder, text) in zip(pieces, expected):
            with self.subTest(origin):
                self.assertTrue(piece.licence.startswith(licence), piece.licence)
                self.assertIn(holder, piece.copyright)
                self.assertTrue(any(text in licences[f] for f in piece.files), (piece.files, text))
                self.assertIn(holder, notice)
        for absent in ('libjpeg', 'HarfBuzz', 'Unused', 'HelpUI', 'HelpSans', 'Valgrind', 'MD4C', 'FreeType'):
            self.assertNotIn(absent, notice)
        self.assertNotIn('IJG text\n', licences.values())
        self.assertEqual(len(set(licences.values())), len(licences), 'one file per licence text')

    def test_a_piece_added_or_dropped_changes_the_notices(self):
        _, base_notice, base_licences = self.run_generator(BASE, 'base')
        cases = [
            ('harfbuzz linked', BASE + [(f'{PREFIX}/lib/libQt6BundledHarfbuzz.a', 'hb-blob.cc.obj', 0x100)],
             'HarfBuzz-NG', 'MIT text, Google\n', True),
            # Pulled in, but every section of it dropped by the link: not in the executable.
            ('zlib collected away', [m if 'ZLIB' not in m[0] else m[:2] + (0,) for m in BASE],
             '(C) 1995-2022 Jean-loup Gailly', 'zlib licence text\n', False),
        ]
        for name, members, holder, text, present in cases:
            with self.subTest(name):
                _, notice, licences = self.run_generator(members, name.replace(' ', '-'))
                self.assertNotEqual(notice, base_notice)
                self.assertEqual(holder in notice, present)
                self.assertEqual(text in licences.values(), present)
                self.assertEqual(holder in base_notice, not present)

    def test_a_library_built_from_its_debian_source_is_named_by_the_files_linked(self):
        tree = self.build / 'tiny-1.0'
        for rel, text in {
            'debian/changelog': 'tiny (1.0-2) unstable; urgency=medium\n',
            'debian/copyright': 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n\n'
                                'Files: *\nCopyright: 2020 Tiny Author\nLicense: BSD-2-clause\n\n'
                                'Files: programs/*\nCopyright: 2021 Tool Author\nLicense: GPL-2+\n\n'
                                'License: BSD-2-clause\n Tiny BSD text\n',
            'lib/tiny.c': '', 'programs/tool.c': ''}.items():
            (tree / rel).parent.mkdir(parents=True, exist_ok=True)
            (tree / rel).write_text(text, encoding='utf-8')
        archive = 'imaging/libzh_tiny.a'
        pieces, notice, licences = self.run_generator(BASE + [(archive, 'tiny.c.obj', 0x80)], 'tiny')
        piece = next(p for p in pieces if p.name.startswith('tiny '))
        self.assertEqual((piece.version, piece.licence, piece.copyright, piece.through),
                         ('1.0-2', 'BSD-2-clause', ['2020 Tiny Author'], ['lib/tiny.c']))
        self.assertIn('Tiny BSD text', licences[piece.files[0]])
        self.assertNotIn('Tool Author', notice)
        # Not linked: not named, though its source lies in the build folder.
        _, notice, _ = self.run_generator(BASE, 'tiny-unlinked')
        self.assertNotIn('Tiny Author', notice)

    def test_each_kind_of_piece_the_link_keeps_is_named(self):
        """What Qt's build makes from its source, what its sources include, the runtime's parts, the credit FreeType
        asks for and the face's change note: a case each, named only when the link keeps it."""
        made = {
            # A resource list compiled at Qt's build time (qrc_qpdf.cpp), its files in a CMake variable.
            'src/gui/CMakeLists.txt': 'set(qpdf_resource_files\n    "../3rdparty/icc/sRGB2014.icc"\n)\n'
                                      'qt_internal_add_resource(Gui "qpdf"\n    PREFIX\n        "/qpdf/"\n'
                                      '    FILES\n        ${qpdf_resource_files}\n)\n',
            'src/3rdparty/icc/sRGB2014.icc': 'icc',
            'src/3rdparty/icc/qt_attribution.json': '''{"Id": "icc", "Name": "sRGB color profile icc file",
              "Files": "sRGB2014.icc", "LicenseId": "ICC License", "LicenseFile": "LICENSE.txt",
              "Copyright": "Copyright International Color Consortium, 2015"}''',
            'src/3rdparty/icc/LICENSE.txt': 'ICC licence text\n',
            # A table generated at Qt's build time from data in the source (the MIME database).
            'src/corelib/mimetypes/qmimeprovider.cpp': '#include "qmimeprovider_database.cpp"\n',
            'src/corelib/CMakeLists.txt': 'if(QT_FEATURE_mimetype_database)\n'
                                          '    include(${CMAKE_CURRENT_SOURCE_DIR}/mimetypes/mimetypes_resources.cmake)\n'
                                          '    set(out "${CMAKE_CURRENT_BINARY_DIR}/.rcc/qmimeprovider_database.cpp")\n'
                                          '    list(APPEND args "${mime_dir}/generate.pl" '
                                          '"${corelib_mimetypes_resource_file}")\nendif()\n',
            'src/corelib/mimetypes/mimetypes_resources.cmake':
                'set(corelib_mimetypes_resource_file\n    "${CMAKE_CURRENT_LIST_DIR}/mime/packages/freedesktop.org.xml"\n)\n',
            'src/corelib/mimetypes/mime/packages/freedesktop.org.xml': '<mime-info/>\n',
            # Code included that a tool of the source generated from data whose attribution names only the data.
            'src/gui/painting/qbrush.cpp': '#include "webgradients.cpp"\n',
            'src/gui/painting/webgradients.cpp': '// This file is auto-generated by gradientgen. DO NOT EDIT!\n',
            'util/gradientgen/webgradients.css': '',
            'util/gradientgen/qt_attribution.json': '''{"Id": "webgradients", "Name": "WebGradients",
              "Files": "webgradients.css", "LicenseId": "MIT", "LicenseFile": "WEBGRADIENTS_LICENSE.txt",
              "Copyright": "Copyright (c) 2017 itmeo"}''',
            'util/gradientgen/WEBGRADIENTS_LICENSE.txt': 'MIT text, itmeo\n',
            'src/3rdparty/freetype/src/base/ftbase.c': '',
        }
        for rel, text in made.items():
            (self.qt / rel).parent.mkdir(parents=True, exist_ok=True)
            (self.qt / rel).write_text(text, encoding='utf-8')
        gpl2 = (SOURCE / 'LICENSES' / 'GPL-2.0-or-later.txt').read_text(encoding='utf-8')
        cases = [
            # (what, the member the link keeps, a line of the notice, a licence text it brings)
            ('ICC profile in a resource list', (f'{PREFIX}/lib/libQt6Gui.a', 'qrc_qpdf.cpp.obj', 0x100),
             'Copyright International Color Consortium, 2015', 'ICC licence text\n'),
            ('MIME database made at build time', (f'{PREFIX}/lib/libQt6Core.a', 'qmimeprovider.cpp.obj', 0x100),
             'The freedesktop.org shared MIME database', gpl2),
            ('WebGradients generated into an include', (f'{PREFIX}/lib/libQt6Gui.a', 'qbrush.cpp.obj', 0x100),
             'Copyright (c) 2017 itmeo', 'MIT text, itmeo\n'),
            ('gdtoa of the MinGW runtime', ('/usr/x86_64-w64-mingw32/lib/libmingwex.a', 'lib64_libmingwex_a-gdtoa.o',
                                            0x100), '1997-2001 Lucent Technologies', None),
            ('FreeType with its credit', (f'{PREFIX}/lib/libQt6BundledFreetype.a', 'ftbase.c.obj', 0x100),
             'This software is based in part on the work of the FreeType Team', 'FTL text\n'),
        ]
        _, base_notice, _ = self.run_generator(BASE, 'kinds-base')
        for what, member, line, text in cases:
            with self.subTest(what):
                self.assertNotIn(line, base_notice)
                _, notice, licences = self.run_generator(BASE + [member], what.replace(' ', '-'))
                self.assertIn(line, notice)
                if text is not None:
                    self.assertIn(text, licences.values())
        with self.subTest('the face: its name table\'s holder and a dated change note'):
            self.assertIn('Copyright: 2004 Abbas Izad', base_notice)
            self.assertRegex(base_notice, r'Changed:   Changed by The Zorvane help authors on \d{4}-\d\d-\d\d')
            self.assertNotIn('GNUIran', base_notice)

    def test_each_face_notice_names_the_holder_its_name_table_carries(self):
        """COPYING.<Name>'s holders against the copyright notice (name ID 0) of each face it covers."""
        faces = sorted((SOURCE / 'resources' / 'fonts').glob('*.ttf'))
        self.assertTrue(faces, 'no embedded face found')
        for face in faces:
            with self.subTest(face.name):
                notice = (face.parent / f'COPYING.{face.name.split("-")[0]}').read_text(encoding='utf-8')
                holders = notices.holders(notices.main_stanza(notice)['Copyright'])
                table = face_copyright(face.read_bytes())
                self.assertTrue(table, f'{face.name} carries no copyright notice in its name table')
                # The table's first statement, "Copyright (C) 2004  Abbas Izad": its years and holder.
                first = re.sub(r'\s+', ' ', table.splitlines()[0])
                m = re.search(r'(?:Copyright|\(c\)|©)\s*(?:\([cC]\)|©)?\s*((?:\d{4}[-, ]*)+)\s*(?:by\s+)?([^.,;]+)', first)
                self.assertTrue(m, first)
                year, holder = m.group(1).strip(' ,-')[:4], m.group(2).strip()
                self.assertTrue(any(year in h and holder.split()[0] in h for h in holders),
                                f'{face.name}: its name table says {first!r}; the notice says {holders}')

    def test_a_missing_licence_file_stops_it(self):
        (self.qt / 'src/3rdparty/zlib/LICENSE').unlink()
        with self.assertRaises(SystemExit) as stop:
            self.run_generator(BASE, 'missing')
        self.assertIn('src/3rdparty/zlib/LICENSE', str(stop.exception))


if __name__ == '__main__':
    unittest.main(verbosity=2)
