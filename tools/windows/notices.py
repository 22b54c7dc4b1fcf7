#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the notices of the Windows executable: a NOTICE naming each third-party piece linked into it, its
copyright holders and its licence, and a LICENSES folder with one text per licence.

What is in the executable comes from its link map (ld -Map), not from a list: the archive members and objects the
link kept are matched against Qt's attribution files in the source Qt was built from (a compiled file of a piece, or
a file such a compiled file includes), against the Debian packages of the MinGW runtime that the link pulled in
(their copyright files), and against the Debian source packages the build compiled itself (their debian/copyright).
The embedded faces come from the resource lists compiled in, the project's own licence from LICENSE.

  notices.py --map zorvane-help.map --qt-prefix PREFIX --qt-source SRC --build BUILD --source-dir . --out DIR
"""

import argparse
import fnmatch
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass, field
from pathlib import Path

from debian import deb822

COMPILED = ('.c', '.cc', '.cpp', '.cxx')
HERE = Path(__file__).resolve().parent
EXTRA_ATTRIBUTIONS = HERE / 'qt-attributions.json'
# Other programs' output is read in the C locale.
C_LOCALE = dict(os.environ, LC_ALL='C')
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
CONDITION = re.compile(r'^\s*#\s*(ifdef|ifndef|if|elif|else|endif)\b\s*(.*)')
# What the preprocessor knows of the target, for the includes a platform guards: Windows, and none of the others.
# Any other condition counts as true, so that a doubt names a piece rather than leaves it out.
TARGET_DEFINED = {'_WIN32', '_WIN64', 'Q_OS_WIN', 'Q_OS_WIN32', 'Q_OS_WIN64', '__MINGW32__', '__MINGW64__', 'Q_CC_MINGW'}
TARGET_UNDEFINED = {'Q_OS_LINUX', '__linux__', 'Q_OS_UNIX', 'Q_OS_DARWIN', 'Q_OS_MACOS', 'Q_OS_MAC', '__APPLE__',
                    'Q_OS_IOS', 'Q_OS_ANDROID', 'Q_OS_WASM', 'Q_OS_QNX', 'Q_OS_VXWORKS', 'Q_OS_INTEGRITY',
                    'Q_OS_FREEBSD', 'Q_OS_NETBSD', 'Q_OS_OPENBSD', 'Q_OS_HURD', 'Q_OS_SOLARIS', '__unix__'}
KNOWN_TEST = re.compile(r'^!?\s*defined\s*\(?\s*(\w+)\s*\)?$')
# Sections of the map: the kept input sections are listed in the memory map, one line each (or two, when a long
# section name pushes the numbers onto the next line).
KEPT_SECTION = re.compile(r'^\s+(?:\S+\s+)?0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$')
MEMBER = re.compile(r'^(.*\.a)\((.+)\)$')
# Debian's short licence names, as the SPDX identifiers the notices use.
DEBIAN_LICENCES = {'GPL-2+': 'GPL-2.0-or-later', 'GPL-3+': 'GPL-3.0-or-later', 'LGPL-2.1+': 'LGPL-2.1-or-later',
                   'SIL-OFL-1.1': 'OFL-1.1'}


@dataclass
class Piece:
    name: str
    copyright: list
    licence: str
    texts: list  # (name wanted in LICENSES/, text)
    origin: str  # where the notice came from
    through: list = field(default_factory=list)  # what of the executable brought it in
    version: str = ''
    note: str = ''  # a dated note of a change made to it


def linked_inputs(map_text):
    """The inputs the link kept something of: (archive, member) pairs, or (object, None) for plain objects."""
    inputs = set()
    in_memory_map = False
    for line in map_text.splitlines():
        if line.startswith('Linker script and memory map'):
            in_memory_map = True
            continue
        if not in_memory_map:
            continue
        m = KEPT_SECTION.match(line)
        # Only files, given from the root or from the build folder: the map also lists what the linker script
        # itself fills in (LONG 0x0, dll stuff).
        if m and int(m.group(1), 16) > 0 and '/' in m.group(2) and ' ' not in m.group(2).strip():
            path = m.group(2).strip()
            member = MEMBER.match(path)
            inputs.add((member.group(1), member.group(2)) if member else (path, None))
    return inputs


def same_library(candidates, archive):
    """Of source files with one name, those in a folder named like the archive (libQt6BundledZLIB.a: .../zlib/)."""
    key = re.sub(r'^(lib)?(qt6)?(bundled)?', '', Path(archive).stem.lower())
    keys = {key, key[1:] if key.startswith('q') else key}
    return [c for c in candidates if any(k and k in part.lower() for k in keys for part in c.parts[:-1])]


def unit_name(member):
    """The source file an object was compiled from, as CMake names objects (qstring.cpp.obj)."""
    for suffix in ('.obj', '.o'):
        if member.endswith(suffix):
            stem = member[:-len(suffix)]
            return stem if stem.endswith(COMPILED) else None
    return None


def is_header(path):
    return Path(path).suffix in ('.h', '.hh', '.hpp', '.hxx')


def read_attribution(path):
    """Qt's attribution files: one object or a list; strings may hold raw line breaks, and a repeated key's last
    value is the one that counts (the earlier ones are notes)."""
    data = json.loads(path.read_text(encoding='utf-8'), strict=False)
    return data if isinstance(data, list) else [data]


class QtSource:
    def __init__(self, root):
        self.root = Path(root)
        self.by_name = {}
        for dirpath, _, files in os.walk(self.root):
            for name in files:
                self.by_name.setdefault(name, []).append(Path(dirpath, name).relative_to(self.root))

    def text(self, rel):
        try:
            return (self.root / rel).read_text(encoding='utf-8', errors='replace')
        except OSError:
            return ''

    def resolve_include(self, including, spelled):
        here = (including.parent / spelled)
        normal = Path(os.path.normpath(here))
        if (self.root / normal).is_file():
            return normal
        candidates = [p for p in self.by_name.get(Path(spelled).name, [])
                      if ('/' + p.as_posix()).endswith('/' + spelled.lstrip('./'))]
        return candidates[0] if len(candidates) == 1 else None

    def closure(self, units):
        """Every file of the source that the given compiled files are, or include (quoted or bracketed includes
        that name a file of this source), to any depth."""
        seen = set(units)
        todo = list(units)
        self.parents = {}
        self.unresolved = set()
        while todo:
            rel = todo.pop()
            for spelled in self.target_includes(self.text(rel)):
                found = self.resolve_include(rel, spelled)
                if found is None and not is_header(spelled) and '/' not in spelled:
                    self.unresolved.add(spelled)  # made at Qt's build time, if by anything
                if found is not None:
                    self.parents.setdefault(found, set()).add(rel)
                    if found not in seen:
                        seen.add(found)
                        todo.append(found)
        return seen

    @staticmethod
    def target_includes(text):
        """The includes a Windows build reads: those under a guard that names another platform are skipped."""
        stack = []  # per open #if: (this branch taken, the condition was known)
        includes = []
        for line in text.splitlines():
            m = CONDITION.match(line)
            if m:
                word, rest = m.group(1), m.group(2).split('//')[0].split('/*')[0].strip()
                if word in ('ifdef', 'ifndef', 'if'):
                    name = rest if word != 'if' else (KNOWN_TEST.match(rest).group(1) if KNOWN_TEST.match(rest) else '')
                    negate = word == 'ifndef' or (word == 'if' and rest.startswith('!'))
                    if name in TARGET_DEFINED or name in TARGET_UNDEFINED:
                        stack.append(((name in TARGET_DEFINED) != negate, True))
                    else:
                        stack.append((True, False))
                elif word == 'else' and stack:
                    taken, known = stack.pop()
                    stack.append((not taken if known else True, known))
                elif word == 'elif' and stack:
                    stack[-1] = (True, False)
                elif word == 'endif' and stack:
                    stack.pop()
                continue
            if all(taken for taken, _ in stack):
                m = INCLUDE.match(line)
                if m:
                    includes.append(m.group(1))
        return includes


CMAKE_SET = re.compile(r'\bset\(\s*(\w+)((?:\s+"[^"]*"|\s+[^\s()"]+)*)\s*\)', re.S)
CMAKE_RESOURCE = re.compile(r'\bqt_internal_add_resource\(\s*\S+\s+"?([\w$]+)"?(.*?)\)', re.S)
SCRIPTS = ('.pl', '.bat', '.ps1', '.sh', '.py', '.cmake', '.txt', '.in')


def cmake_files(src):
    found = []
    for dirpath, _, names in os.walk(src.root):
        for name in names:
            if name == 'CMakeLists.txt' or name.endswith('.cmake'):
                path = Path(dirpath, name)
                found.append((path.relative_to(src.root), path.read_text(encoding='utf-8', errors='replace')))
    return found


def cmake_words(text):
    return [w.strip('"') for w in re.findall(r'"[^"]*"|[^\s()"]+', text)]


def made_at_build_time(src, generated_units, generated_includes):
    """Files of Qt's source that its build turns into code the executable holds: each resource list's files
    (qrc_<name>.cpp, from qt_internal_add_resource), and the data a generated include is made from (the files the
    CMake block that names it refers to). Variables are taken from every set() of the source's CMake files."""
    files = cmake_files(src)
    variables = {}
    for rel, text in files:
        for name, values in CMAKE_SET.findall(text):
            expanded = [v.replace('${CMAKE_CURRENT_LIST_DIR}', str(rel.parent))
                         .replace('${CMAKE_CURRENT_SOURCE_DIR}', str(rel.parent)) for v in cmake_words(values)]
            variables.setdefault(name, []).extend(expanded)

    def expand(word, folder):
        m = re.fullmatch(r'\$\{(\w+)\}', word)
        values = variables.get(m.group(1), []) if m else [word]
        out = []
        for value in values:
            if not value or len(value) > 240 or any(c.isspace() for c in value) or '$' in value:
                continue  # a message, a list or an unknown variable, not a file
            for base in (Path(), folder):
                path = Path(os.path.normpath(base / value))
                if not str(path).startswith('..') and (src.root / path).is_file():
                    out.append(path)
                    break
        return out

    made = set()
    wanted = {u[len('qrc_'):-len('.cpp')] for u in generated_units if u.startswith('qrc_') and u.endswith('.cpp')}
    for rel, text in files:
        for name, rest in CMAKE_RESOURCE.findall(text):
            if name in wanted and 'FILES' in rest:
                for word in cmake_words(rest.split('FILES', 1)[1]):
                    made.update(expand(word, rel.parent))
        lines = text.splitlines()
        for i, line in enumerate(lines):
            if not any(g in line for g in generated_includes):
                continue
            start = next((j for j in range(i, -1, -1) if re.match(r'^if\(', lines[j])), i)
            end = next((j for j in range(i, len(lines)) if re.match(r'^endif\(', lines[j])), i)
            for word in cmake_words('\n'.join(lines[start:end + 1])):
                made.update(p for p in expand(word, rel.parent) if p.suffix not in SCRIPTS)
    return made


GENERATED_BY = re.compile(r'(?:auto-)?generated by (\w+)', re.I)


def generated_from(src, reached):
    """A file that says a tool of the source generated it (\"auto-generated by gradientgen\") brings in that tool's
    folder: the data it was made from."""
    found = set()
    for rel in reached:
        head = '\n'.join(src.text(rel).splitlines()[:12])
        for tool in GENERATED_BY.findall(head):
            for name, paths in src.by_name.items():
                for path in paths:
                    if tool in path.parts[:-1]:
                        found.add(path)
    return found


def entry_files(src, json_dir, entry):
    """The files of the source an attribution entry speaks for."""
    base = json_dir / entry['Path'] if 'Path' in entry else json_dir
    if 'Files' in entry:
        names = entry['Files'].split()
        return {Path(os.path.normpath(d / n)) for n in names for d in {base, json_dir} if (src.root / d / n).exists()}
    if (src.root / base).is_file():
        return {base}
    files = set()
    for dirpath, _, names in os.walk(src.root / base):
        files.update(Path(dirpath, n).relative_to(src.root) for n in names)
    return files


def dep5_stanzas(text):
    """The stanzas of a DEP-5 copyright file, as Debian's own parser reads them."""
    return list(deb822.Deb822.iter_paragraphs(text.splitlines(keepends=True)))


def main_stanza(text):
    """The stanza of a DEP-5 copyright file that covers everything else (Files: *)."""
    for stanza in dep5_stanzas(text):
        if stanza.get('Files', '').split() == ['*']:
            return stanza
    return None


def holders(field_text):
    return [line.strip() for line in field_text.splitlines() if line.strip() and line.strip() != '.']


def first_line(value):
    return value.split('\n', 1)[0].strip()


def spdx(debian_name):
    first = debian_name.split('\n')[0].strip()
    return DEBIAN_LICENCES.get(first, first)


def qt_pieces(src, inputs, qt_prefix, qt_version):
    """Qt itself and the third-party pieces of its source that the executable holds."""
    prefix = os.path.normpath(qt_prefix) + os.sep
    qt_inputs = [(a, m) for a, m in inputs if os.path.normpath(a).startswith(prefix)]
    units, unresolved = {}, []
    for archive, member in qt_inputs:
        name = unit_name(member if member else os.path.basename(archive))
        if name is None:
            continue
        found = src.by_name.get(name, [])
        if len(found) > 1:
            found = same_library(found, archive) or found
        if not found:
            unresolved.append(name)  # generated at Qt's build time (resources, moc), not in the source
        for rel in found:
            units.setdefault(rel, os.path.basename(archive) + (f'({member})' if member else ''))
    compiled = set(units)
    reached = src.closure(compiled)
    # What Qt's build made from its source (resource lists, generated tables) and compiled into what was kept.
    made = made_at_build_time(src, unresolved, src.unresolved)
    reached |= made
    reached |= generated_from(src, reached)

    pieces = []
    debian_copyright = src.text(Path('debian/copyright'))
    stanza = main_stanza(debian_copyright) if debian_copyright else None
    # Qt's licence texts, in the REUSE folder of its source: the LGPL, and the GPL it adds its permissions to.
    texts = [(name, src.text(Path('LICENSES', f'{name}.txt'))) for name in ('LGPL-3.0-only', 'GPL-3.0-only')]
    missing = [name for name, text in texts if not text]
    archives = sorted({os.path.basename(a) for a, _ in qt_inputs if a.endswith('.a')})
    if qt_inputs:
        if missing or not stanza:
            raise SystemExit(f'notices.py: the Qt source {src.root} lacks ' +
                             ', '.join([f'LICENSES/{m}.txt' for m in missing] + ([] if stanza else
                                       ['a debian/copyright with a "Files: *" stanza'])))
        offered = stanza['License'].split('\n')[0]
        pieces.append(Piece(
            name='Qt (qtbase)',
            version=qt_version,
            copyright=holders(stanza['Copyright']),
            licence=f'LGPL-3.0-only, taken here from the choice its source offers ({offered})',
            texts=texts,
            origin='the Qt source: debian/copyright (Files: *), LICENSES/LGPL-3.0-only.txt, LICENSES/GPL-3.0-only.txt',
            through=archives))

    # Qt's own attribution files, and ours for what its source holds without one (paths from the source's root).
    attributions = [(p, p.parent.relative_to(src.root), p.relative_to(src.root))
                    for p in sorted(src.root.rglob('qt_attribution.json'))]
    attributions.append((EXTRA_ATTRIBUTIONS, Path(), Path('tools/windows', EXTRA_ATTRIBUTIONS.name)))
    for json_path, json_dir, shown in attributions:
        for entry in read_attribution(json_path):
            files = entry_files(src, json_dir, entry)
            hit_compiled = sorted(str(f) for f in files & compiled)
            # Included code counts; a header only when the entry names it (a data table, say) and a source file,
            # not another header, includes it: declarations alone put nothing into the executable.
            named = {f for f in files if 'Files' in entry or 'Path' in entry}
            hit_included = sorted(str(f) for f in (files & reached) - compiled
                                  if not is_header(f) or (f in named and any(
                                      not is_header(p) for p in src.parents.get(f, ()))))
            if not hit_compiled and not hit_included:
                continue
            texts = []
            if 'ProjectLicenseFile' in entry:
                texts.append((entry['LicenseId'], (HERE.parent.parent / entry['ProjectLicenseFile']).read_text(
                    encoding='utf-8')))
            if 'LicenseFile' in entry:
                licence_file = json_dir / entry['LicenseFile']
                text = src.text(Path(os.path.normpath(licence_file)))
                if not text:
                    raise SystemExit(f'notices.py: {json_path}: the licence file {licence_file} of '
                                     f'{entry["Id"]} is missing from the Qt source')
                texts.append((entry.get('LicenseId', entry['Id']), text))
            through = [units[Path(f)] for f in hit_compiled]
            if hit_included:
                through.append('included by Qt: ' + ', '.join(hit_included))
            pieces.append(Piece(
                name=entry.get('Name', entry['Id']), version=entry.get('Version', ''),
                copyright=holders(entry.get('Copyright', '')),
                licence=entry.get('LicenseId', entry.get('License', '')) or entry.get('License', ''),
                texts=texts, origin=(f'the Qt source: {shown} ({entry["Id"]})' if json_dir != Path() or
                                     json_path != EXTRA_ATTRIBUTIONS else f'{shown} ({entry["Id"]})'),
                through=through))
    return pieces, sorted(set(unresolved))


def owning_package(path):
    for candidate in (os.path.normpath(path), os.path.realpath(path)):
        run = subprocess.run(['dpkg-query', '-S', candidate], capture_output=True, text=True, env=C_LOCALE)
        if run.returncode == 0:
            return run.stdout.split(':', 1)[0].split(',')[0].strip()
    return None


def runtime_pieces(inputs, qt_prefix, build_dir):
    """What the toolchain linked in: each Debian package owning an archive or object the link kept."""
    prefix = os.path.normpath(qt_prefix) + os.sep
    build = os.path.realpath(build_dir) + os.sep
    by_package = {}
    for archive in sorted({a for a, _ in inputs}):
        normal = os.path.normpath(archive)
        if normal.startswith(prefix) or os.path.realpath(normal).startswith(build) or not os.path.isabs(normal):
            continue
        package = owning_package(normal)
        if package is None:
            raise SystemExit(f'notices.py: no Debian package owns {normal}, which the executable links')
        by_package.setdefault(package, set()).add(os.path.basename(normal))
    pieces = []
    for package, files in sorted(by_package.items()):
        doc = Path('/usr/share/doc', package).resolve()
        text = (doc / 'copyright').read_text(encoding='utf-8')
        stanza = main_stanza(text)
        parts = []
        if stanza:
            copyright_lines = holders(stanza['Copyright'])
            licence = spdx(stanza['License'])
            # The parts of the runtime the link kept that the copyright file gives a licence of their own.
            parts = runtime_parts(dep5_stanzas(text), files, members_of(inputs, package))
        else:
            # Not machine-readable (GCC's): its opening statement, "X is Copyright (C) years holder".
            m = re.search(r'\bis Copyright \(C\) ((?:\d{4},?\s+)+)(.+)', text)
            years = re.findall(r'\d{4}', m.group(1)) if m else []
            copyright_lines = [f'{years[0]}-{years[-1]} {m.group(2).strip()}'] if m else []
            licence = ('GPL-3.0-or-later WITH GCC-exception-3.1' if 'GCC RUNTIME LIBRARY EXCEPTION' in text
                       else 'see the copyright file')
        version = subprocess.run(['dpkg-query', '-W', '-f=${Version}', package], capture_output=True,
                                 text=True, env=C_LOCALE).stdout.strip()
        pieces.append(Piece(name=f'{package} (MinGW-w64 toolchain, linked in statically)', version=version,
                            copyright=copyright_lines + ['and others: see the copyright file'], licence=licence,
                            texts=[(f'{doc.name}.copyright', text)],
                            origin=f'Debian: /usr/share/doc/{package}/copyright', through=sorted(files)))
        pieces += parts
    return pieces


def members_of(inputs, package):
    return {m for a, m in inputs if m and owning_package_cached(a) == package}


_owners = {}


def owning_package_cached(path):
    normal = os.path.normpath(path)
    if normal not in _owners:
        _owners[normal] = owning_package(normal) if os.path.isabs(normal) else None
    return _owners[normal]


def runtime_parts(stanzas, archives, members):
    """Stanzas of a runtime's DEP-5 copyright file for a part the link kept: a folder's stanza (.../winpthreads/*)
    when an archive or member is named after that folder, a file's stanza when a member is compiled from it. Each
    folder's main stanza (the one whose patterns are all folder/*) stands for it; the Files: * stanza is the whole."""
    standalone = {first_line(p['License']): p['License'].partition('\n')[2] for p in stanzas
                  if 'Files' not in p and 'License' in p}
    names = {Path(a).stem.lower().removeprefix('lib') for a in archives}
    stems = {re.sub(r'^.*[-_]', '', Path(m).stem).lower() for m in members}
    whole_members = {Path(m).stem.lower() for m in members}
    parts = []
    for stanza in stanzas:
        patterns = stanza.get('Files', '').split()
        if not patterns or patterns == ['*'] or 'License' not in stanza:
            continue
        kept = []
        for pattern in patterns:
            folder, _, leaf = pattern.rpartition('/')
            last = folder.rsplit('/', 1)[-1].lower()
            if leaf == '*' and last:
                key = last.rstrip('s')
                if any(key in n for n in names) or any(key in m for m in whole_members):
                    kept.append(pattern)
            elif leaf.endswith('.c') and Path(leaf).stem.lower() in stems:
                kept.append(pattern)
        if kept:
            licence = spdx(stanza['License'])
            text = stanza['License'].partition('\n')[2] or standalone.get(first_line(stanza['License']), '')
            parts.append(Piece(
                name=f'{", ".join(kept)} (a part of the MinGW-w64 runtime above, linked in statically)',
                copyright=holders(stanza.get('Copyright', '')), licence=licence,
                texts=[(licence, text)] if text.strip() else [],
                origin=f'Debian: the copyright file above, its stanza Files: {" ".join(patterns[:3])}'
                       + (' ...' if len(patterns) > 3 else '')))
    return parts


def covering_stanza(stanzas, rel):
    """The DEP-5 stanza that covers a file: the last whose Files patterns match it."""
    found = None
    for stanza in stanzas:
        if any(fnmatch.fnmatchcase(rel, pattern) for pattern in stanza.get('Files', '').split()):
            found = stanza
    return found


def source_package_pieces(inputs, build_dir):
    """Libraries the build compiled itself from Debian source packages unpacked in the build folder (a folder with
    debian/copyright): each object the link kept from the build's own archives, found there by its source file."""
    trees = sorted(d for d in Path(build_dir).iterdir() if (d / 'debian' / 'copyright').is_file())
    used = {}
    for archive, member in inputs:
        unit = unit_name(member) if member else None
        path = archive if os.path.isabs(archive) else os.path.join(build_dir, archive)
        if not unit or not os.path.realpath(path).startswith(os.path.realpath(build_dir) + os.sep):
            continue
        for tree in trees:
            matches = sorted(p for p in tree.rglob(unit) if 'debian' not in p.relative_to(tree).parts)
            if matches:
                used.setdefault(tree, set()).add(matches[0].relative_to(tree).as_posix())
                break
    pieces = []
    for tree, files in sorted(used.items()):
        text = (tree / 'debian' / 'copyright').read_text(encoding='utf-8')
        stanzas = dep5_stanzas(text)
        covering = [covering_stanza(stanzas, f) for f in sorted(files)]
        if any(stanza is None for stanza in covering):
            raise SystemExit(f'notices.py: {tree}/debian/copyright covers not every file the executable holds')
        copyright_lines, licences = [], []
        for stanza in covering:
            copyright_lines += [h for h in holders(stanza['Copyright']) if h not in copyright_lines]
            licences += [spdx(stanza['License'])] if spdx(stanza['License']) not in licences else []
        head = (tree / 'debian' / 'changelog').read_text(encoding='utf-8').splitlines()[0]
        name, version = re.match(r'(\S+) \(([^)]+)\)', head).groups()
        pieces.append(Piece(name=f'{name} (built from its Debian source, linked in statically)', version=version,
                            copyright=copyright_lines, licence=' AND '.join(licences),
                            texts=[(f'{name}.copyright', text)],
                            origin=f'Debian source package {name} {version}: debian/copyright',
                            through=sorted(files)))
    return pieces


def face_pieces(build_dir, fonts_dir, inputs):
    """The faces the executable embeds: the font files of the resource lists whose compiled form it links."""
    linked = {unit_name(m if m else os.path.basename(a)) for a, m in inputs}
    faces = []
    for qrc in sorted(Path(build_dir).rglob('*.qrc')):
        if f'qrc_{qrc.stem}.cpp' not in linked:
            continue
        for node in ElementTree.parse(qrc).getroot().iter('file'):
            if node.text and node.text.endswith(('.ttf', '.otf')):
                faces.append(Path(node.text).name)
    pieces = []
    families = {}
    for face in sorted(set(faces)):
        families.setdefault(face.split('-')[0].rsplit('.', 1)[0], []).append(face)
    for family, files in sorted(families.items()):
        copying = Path(fonts_dir) / f'COPYING.{family}'
        text = copying.read_text(encoding='utf-8')
        stanza = main_stanza(text)
        licence = spdx(stanza['License'])
        texts = [(copying.name, text)]
        if licence.startswith('GPL-2.0'):
            texts.append(('GPL-2.0-or-later', (Path(fonts_dir) / 'GPL-2.txt').read_text(encoding='utf-8')))
        pieces.append(Piece(name=f'The embedded face {family}', copyright=holders(stanza['Copyright']),
                            licence=licence, texts=texts, origin=f'resources/fonts/{copying.name}', through=files,
                            note=' '.join(stanza.get('Comment', '').split())))
    return pieces


def licence_files(pieces):
    """One file per distinct text, named after its licence; a second text under the same name gets its own."""
    by_text, names = {}, {}
    for piece in pieces:
        piece.files = []
        for wanted, text in piece.texts:
            if text not in by_text:
                base = re.sub(r'[^A-Za-z0-9.+-]+', '_', wanted)
                name = f'{base}.txt' if not base.endswith('.txt') else base
                n = 2
                while name in names:
                    name = f'{base}-{n}.txt'
                    n += 1
                by_text[text] = name
                names[name] = text
            piece.files.append(by_text[text])
    return names


def notice_text(product, pieces):
    lines = [f'{product}: notices', '',
             'Made by tools/windows/notices.py from the link map of zorvane-help.exe: every piece named here is',
             'in the executable. The licence texts are in the folder LICENSES.', '']
    for piece in pieces:
        lines.append(piece.name + (f', version {piece.version}' if piece.version else ''))
        for i, holder in enumerate(piece.copyright):
            lines.append(('  Copyright: ' if i == 0 else '             ') + holder)
        lines.append(f'  Licence:   {piece.licence}' + (
            ': ' + ', '.join(f'LICENSES/{f}' for f in piece.files) if piece.files else ''))
        if piece.through:
            shown = piece.through[:6] + ([f'... ({len(piece.through)} in all)'] if len(piece.through) > 6 else [])
            lines.append('  Linked:    ' + '; '.join(shown))
        lines.append(f'  From:      {piece.origin}')
        if piece.note:
            lines.append(f'  Changed:   {piece.note}')
        if re.search(r'\bFTL\b', piece.licence):
            # The credit the FreeType licence asks of a binary's documentation, in its own words.
            years = re.findall(r'\b(?:19|20)\d\d\b', ' '.join(piece.copyright))
            lines.append('  Credit:    This software is based in part on the work of the FreeType Team. Portions of')
            lines.append(f'             this software are copyright © {max(years) + " " if years else ""}The FreeType'
                         ' Project (www.freetype.org). All rights reserved.')
        lines.append('')
    return '\n'.join(lines)


def project_piece(source_dir):
    licence = Path(source_dir) / 'LICENSE'
    stand_in = Path('/usr/share/common-licenses/GPL-3')
    text = licence.read_text(encoding='utf-8') if licence.exists() else stand_in.read_text(encoding='utf-8')
    return Piece(name='zorvane-help', copyright=['2026 The Zorvane help authors'], licence='GPL-3.0-or-later',
                 texts=[('GPL-3.0-or-later', text)],
                 origin='LICENSE' if licence.exists() else 'LICENSE is missing: Debian\'s common GPL-3 text')


def write(args):
    inputs = linked_inputs(Path(args.map).read_text(encoding='utf-8', errors='replace'))
    if not inputs:
        raise SystemExit(f'notices.py: {args.map} lists no linked input: not a link map?')
    pieces = [project_piece(args.source_dir)]
    src = QtSource(args.qt_source)
    qt, unresolved = qt_pieces(src, inputs, args.qt_prefix, args.qt_version)
    pieces += qt
    pieces += face_pieces(args.build, Path(args.source_dir) / 'resources' / 'fonts', inputs)
    pieces += runtime_pieces(inputs, args.qt_prefix, args.build)
    pieces += source_package_pieces(inputs, args.build)
    names = licence_files(pieces)
    out = Path(args.out)
    (out / 'LICENSES').mkdir(parents=True, exist_ok=True)
    for name, text in sorted(names.items()):
        (out / 'LICENSES' / name).write_text(text, encoding='utf-8')
    (out / 'NOTICE').write_text(notice_text(args.product, pieces), encoding='utf-8')
    if args.verbose:
        for piece in pieces:
            print(f'{piece.name}: {piece.licence} <- {piece.origin}')
        print(f'{len(unresolved)} Qt objects made at Qt\'s build time, not in its source: {", ".join(unresolved)}')
    return pieces


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--map', required=True, help='the link map of the executable')
    parser.add_argument('--qt-prefix', required=True, help='the folder Qt for Windows is installed in')
    parser.add_argument('--qt-source', required=True, help='the unpacked source Qt was built from')
    parser.add_argument('--qt-version', default='', help='that source\'s version')
    parser.add_argument('--build', required=True, help='the build folder (its resource lists)')
    parser.add_argument('--source-dir', required=True, help='the project\'s source folder')
    parser.add_argument('--product', default='zorvane-help')
    parser.add_argument('--out', required=True, help='the folder that gets NOTICE and LICENSES/')
    parser.add_argument('--verbose', action='store_true')
    write(parser.parse_args())


if __name__ == '__main__':
    sys.exit(main())
