#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Qt's source beside the Windows release zip: the archive holds a Debian source package that dpkg-source -x
unpacks into the very tree tools/windows/build-qt.sh built (file by file, the digests it recorded), the record of
the configuration, and README.txt, NOTICE and WINDOWS.txt name it.

  test_qt_source.py <windows-build-dir>
"""

import hashlib
import io
import json
import os
import subprocess
import sys
import tarfile
import tempfile
import zipfile
from pathlib import Path

build = Path(sys.argv[1]).resolve()
info = json.loads((build / 'zorvane-release.json').read_text())
version, prefix = info['version'], Path(info['qt_prefix'])
archive = build / f'zorvane-help-{version}-windows-qt-source.tar'
if not archive.exists():
    sys.exit(f'FAIL: {archive} is missing: tools/windows/release.py makes it beside the zip')
print(f'{archive.name}: {archive.stat().st_size} bytes')
failures = []


def tree_digests(root):
    """As build-qt.sh lists the tree it builds: sha256sum of every file, sorted by name in the C locale."""
    lines = []
    for dirpath, _, names in os.walk(root):
        for name in names:
            path = Path(dirpath, name)
            if path.is_file() and not path.is_symlink() or path.is_symlink() and path.resolve().is_file():
                lines.append(('./' + path.relative_to(root).as_posix(),
                              hashlib.sha256(path.read_bytes()).hexdigest()))
    return [f'{digest}  {name}' for name, digest in sorted(lines, key=lambda x: x[0].encode())]


with tempfile.TemporaryDirectory() as scratch:
    with tarfile.open(archive) as tar:
        tar.extractall(scratch)
    top = Path(scratch) / archive.stem
    dscs = sorted((top / 'source').glob('qt6-base_*.dsc'))
    if len(dscs) != 1:
        sys.exit(f'FAIL: the archive holds {len(dscs)} .dsc files, not one: {sorted(os.listdir(top))}')
    run = subprocess.run(['dpkg-source', '--no-check', '-x', str(dscs[0]), str(Path(scratch) / 'src')],
                         capture_output=True, text=True, env=dict(os.environ, LC_ALL='C'))
    if run.returncode:
        sys.exit(f'FAIL: dpkg-source -x {dscs[0].name} failed:\n{run.stdout}{run.stderr}')
    unpacked = tree_digests(Path(scratch) / 'src')
    recorded = (prefix / 'build-record' / 'source-tree.sha256').read_text().splitlines()
    carried = (top / 'build-record' / 'source-tree.sha256').read_text().splitlines()
    if not recorded:
        failures.append('build-qt.sh recorded no file of the tree it built')
    if carried != recorded:
        failures.append('the archive\'s record of the tree is not the one build-qt.sh kept beside Qt')
    if unpacked != recorded:
        extra = sorted(set(unpacked) - set(recorded))[:10]
        lost = sorted(set(recorded) - set(unpacked))[:10]
        failures.append(f'the unpacked tree is not the one build-qt.sh built ({len(unpacked)} files against '
                        f'{len(recorded)}): not built: {extra}; built, not unpacked: {lost}')
    else:
        print(f'dpkg-source -x {dscs[0].name}: the {len(unpacked)} files build-qt.sh built')
    for record in ('config.summary', 'configure-options.txt'):
        if not (top / 'build-record' / record).read_text().strip():
            failures.append(f'the configuration record {record} is empty')

with zipfile.ZipFile(build / f'zorvane-help-{version}-windows.zip') as z:
    names = z.namelist()
    for inner in ('README.txt', 'NOTICE'):
        text = z.read(next(n for n in names if n.endswith('/' + inner))).decode('utf-8')
        if archive.name not in text:
            failures.append(f'{inner} does not name {archive.name}')
    source = next(n for n in names if n.endswith('-source.tar.xz'))
    with tarfile.open(fileobj=io.BytesIO(z.read(source)), mode='r:xz') as tar:
        windows = tar.extractfile(next(m for m in tar.getmembers() if m.name.endswith('/WINDOWS.txt'))).read()
    if archive.name.encode() not in windows:
        failures.append(f'WINDOWS.txt does not name {archive.name}')

for failure in failures:
    print('FAIL: ' + failure)
sys.exit(1 if failures else 0)
