#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows release archive: made twice more from the same build, it is the same bytes as the one
tools/windows/build.sh made; it holds the executable that was built, its notices, README.txt and the source archive,
every entry with one time stamp and no extra field. Prints its files with their sizes.

  test_release_zip.py <source-dir> <windows-build-dir>
"""

import json
import re
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

source, build = (Path(a).resolve() for a in sys.argv[1:3])
info = json.loads((build / 'zorvane-release.json').read_text())
version = info['version']
name = f'zorvane-help-{version}-windows.zip'
built = build / name
if not built.exists():
    print(f'FAIL: {built} is missing: tools/windows/build.sh makes it')
    sys.exit(1)

failures = []
with tempfile.TemporaryDirectory() as scratch:
    made = []
    for n in (1, 2):
        out = Path(scratch) / str(n)
        run = subprocess.run(['/usr/bin/python3', source / 'tools/windows/release.py', build, '--out', out],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(f'FAIL: release.py failed:\n{run.stdout}{run.stderr}')
            sys.exit(1)
        made.append((out / name).read_bytes())
    reference = built.read_bytes()
    for n, data in enumerate(made, 1):
        if data != reference:
            differing = sum(a != b for a, b in zip(data, reference)) + abs(len(data) - len(reference))
            failures.append(f'run {n} differs from {built.name} in {differing} bytes '
                            f'({len(data)} against {len(reference)} bytes)')

with zipfile.ZipFile(built) as archive:
    entries = archive.infolist()
    top = f'zorvane-help-{version}/'
    names = [e.filename for e in entries]
    print(f'{built.name}: {len(reference)} bytes')
    for e in entries:
        print(f'{e.file_size:>10} {e.compress_size:>10}  {e.filename}')
    if names != sorted(names):
        failures.append('entries are not in name order')
    if len({e.date_time for e in entries}) != 1 or any(e.extra for e in entries):
        failures.append(f'time stamps {sorted({e.date_time for e in entries})} or extra fields vary')
    for needed in ('zorvane-help.exe', 'README.txt', 'NOTICE', 'LICENSES/GPL-3.0-or-later.txt',
                   'LICENSES/LGPL-3.0-only.txt', f'zorvane-help-{version}-source.tar.xz'):
        if top + needed not in names:
            failures.append(f'{needed} is missing')
    if top + 'zorvane-help.exe' in names and archive.read(top + 'zorvane-help.exe') != Path(info['exe']).read_bytes():
        failures.append('the executable in the archive is not the one built')
    readme = archive.read(top + 'README.txt').decode('utf-8-sig') if top + 'README.txt' in names else ''
    for needed in (version, 'مساعدة زورفان', 'needs nothing installed', f'zorvane-help-{version}-source.tar.xz'):
        if needed not in readme:
            failures.append(f'README.txt does not say {needed!r}')
    notice = archive.read(top + 'NOTICE').decode() if top + 'NOTICE' in names else ''
    for licence in sorted(set(re.findall(r'LICENSES/([^\s,]+)', notice))):
        if top + 'LICENSES/' + licence not in names:
            failures.append(f'NOTICE names LICENSES/{licence}, which is missing')

for failure in failures:
    print('FAIL:', failure)
sys.exit(1 if failures else 0)
