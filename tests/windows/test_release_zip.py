#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows release archive: made twice more from the same build, and built again by a second builder from the
source archive it carries (another folder, Qt copied elsewhere, umask, language, time zone, home and user), it is the
same bytes as the one tools/windows/build.sh made, and so is the executable (diffoscope's report if not); it holds
the executable that was built, its notices, README.txt and the source archive, every entry with one time stamp and no
extra field. Prints its files with their sizes.

  test_release_zip.py <source-dir> <windows-build-dir>
"""

import io
import json
import os
import re
import shutil
import subprocess
import sys
import tarfile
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



def diffoscope(first, second):
    if not shutil.which('diffoscope'):
        return 'diffoscope is not installed (tools/install-deps.sh installs it)'
    run = subprocess.run(['diffoscope', '--no-progress', '--text', '-', str(first), str(second)],
                         capture_output=True, text=True)
    return (run.stdout + run.stderr)[-20000:]


def second_builder():
    """Another builder follows the zip's own rebuild instructions: the source archive out of the zip, unpacked in
    another folder with Qt copied elsewhere, built at another umask, language, time zone and home (and, as root, as
    nobody) with ZORVANE_WINDOWS_QT. The zip and the executable must be the same bytes."""
    scratch = Path(tempfile.mkdtemp(prefix='zorvane-windows-twice-'))
    try:
        os.chmod(scratch, 0o755)
        with zipfile.ZipFile(built) as z:
            inner = next(n for n in z.namelist() if n.endswith('-source.tar.xz'))
            with tarfile.open(fileobj=io.BytesIO(z.read(inner)), mode='r:xz') as tar:
                tar.extractall(scratch / 'src')
        tree = next((scratch / 'src').iterdir())
        qt = scratch / 'qt'
        shutil.copytree(info['qt_prefix'], qt, symlinks=True)
        (scratch / 'home').mkdir()
        env = {k: v for k, v in os.environ.items() if not k.startswith(('LC_', 'SOURCE_DATE_EPOCH'))}
        env.update(LANG='fr_FR.UTF-8', LC_ALL='fr_FR.UTF-8', TZ='Asia/Tehran', HOME=str(scratch / 'home'),
                   ZORVANE_WINDOWS_QT=str(qt))
        as_user = []
        if os.geteuid() == 0 and shutil.which('setpriv'):
            subprocess.run(['chown', '-R', 'nobody', str(scratch)], check=True)
            as_user = ['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups', '--']
        other = scratch / 'build-other'
        old = os.umask(0o002)
        try:
            run = subprocess.run(as_user + ['bash', 'tools/windows/build.sh', str(other)], cwd=tree, env=env,
                                 capture_output=True, text=True)
        finally:
            os.umask(old)
        if run.returncode != 0:
            return [f'the second build failed (exit {run.returncode}):\n{(run.stdout + run.stderr)[-6000:]}']
        problems = []
        for mine, theirs in ((built, other / name), (Path(info['exe']), other / 'zorvane-help.exe')):
            if mine.read_bytes() != theirs.read_bytes():
                problems.append(f'{mine.name} of a second builder differs; diffoscope:\n{diffoscope(mine, theirs)}')
            else:
                print(f'{mine.name}: the same bytes from a second builder (another folder and Qt folder, umask 002, '
                      f'fr_FR.UTF-8, Asia/Tehran, {"nobody" if as_user else "the same user"})')
        return problems
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if 'fr_FR.utf8' not in subprocess.run(['locale', '-a'], capture_output=True, text=True).stdout.split():
    failures.append('missing locale fr_FR.UTF-8 for the second builder (tools/install-deps.sh generates it)')
else:
    failures += second_builder()

for failure in failures:
    print('FAIL:', failure)
sys.exit(1 if failures else 0)
