#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The project's source archive, as the Windows release archive carries it, unpacked into an empty folder with no
git: it holds no build, cache or git folder, carries its time stamp, passes reuse lint, and configures and builds
the viewer.

  test_source_archive.py <source-dir> <build-dir>
"""

import os
import re
import subprocess
import sys
import tarfile
import tempfile
from pathlib import Path

source, build = (Path(a).resolve() for a in sys.argv[1:3])


def run(command, log, env=None):
    with open(log, 'a') as out:
        out.write(f'$ {" ".join(map(str, command))}\n')
        out.flush()
        return subprocess.run(command, stdout=out, stderr=subprocess.STDOUT, env=env).returncode == 0


def fail(message, log=None):
    print(f'FAIL: {message}')
    if log and Path(log).exists():
        print(f'--- the last lines of {log}:')
        print(''.join(Path(log).read_text(errors='replace').splitlines(keepends=True)[-40:]))
    sys.exit(1)


with tempfile.TemporaryDirectory(prefix='zorvane-source-') as scratch:
    scratch = Path(scratch)
    log = scratch / 'log.txt'
    if not run(['/usr/bin/python3', source / 'tools/windows/release.py', build, '--source-only', '--out', scratch],
               log):
        fail('release.py made no source archive', log)
    archive = next(scratch.glob('*-source.tar.xz'))
    with tarfile.open(archive) as tar:
        members = tar.getmembers()
        top = members[0].name.split('/')[0]
        names = [m.name[len(top) + 1:] for m in members]
        epoch_text = tar.extractfile(f'{top}/.source-date-epoch').read().decode()
        unwanted = [n for n in names if re.match(r'(build[^/]*|out|screenshots|\.git)(/|$)', n) or '__pycache__' in n]
        if unwanted:
            fail(f'the archive holds what is not source: {unwanted[:10]}')
        for needed in ('CMakeLists.txt', 'WINDOWS.txt', 'tools/windows/build-qt.sh', 'tools/windows/build.sh'):
            if needed not in names:
                fail(f'the archive lacks {needed}')
        if not re.fullmatch(r'[0-9]+\n', epoch_text):
            fail(f'.source-date-epoch holds {epoch_text!r}, not a time stamp')
        epoch = int(epoch_text)
        stamps = {m.mtime for m in members}
        if stamps != {epoch} or {(m.uid, m.gid, m.uname, m.gname) for m in members} != {(0, 0, '', '')}:
            fail(f'members carry time stamps {sorted(stamps)[:5]} or owners, not only {epoch} and root')
        if names != sorted(names):
            fail('members are not in name order')
        tar.extractall(scratch / 'unpacked')
    tree = scratch / 'unpacked' / top
    # Every file says its licence, those CPack adds (.source-date-epoch, WINDOWS.txt) too.
    lint = subprocess.run(['reuse', '--root', str(tree), 'lint'], capture_output=True, text=True,
                          env=dict(os.environ, LC_ALL='C.UTF-8'))
    if lint.returncode != 0:
        fail(f'reuse lint fails on the unpacked archive:\n{lint.stdout[-4000:]}{lint.stderr[-2000:]}')
    # Nothing of the machine's own: no SOURCE_DATE_EPOCH, and no git above the unpacked tree.
    env = {k: v for k, v in os.environ.items() if k not in ('SOURCE_DATE_EPOCH', 'GIT_DIR', 'GIT_WORK_TREE')}
    env['GIT_CEILING_DIRECTORIES'] = str(scratch)
    if not run(['cmake', '-S', tree, '-B', scratch / 'build', '-DCMAKE_BUILD_TYPE=Release',
                '-DZORVANE_BUILD_TESTS=OFF'], log, env):
        fail('the unpacked source does not configure', log)
    if not run(['cmake', '--build', scratch / 'build', '--target', 'zorvane-help', '-j2'], log, env):
        fail('the unpacked source does not build the viewer', log)
    viewer = scratch / 'build' / 'app' / 'zorvane-help'
    if not os.access(viewer, os.X_OK):
        fail(f'the build made no {viewer}', log)
    # A package made from it takes the archive's time stamp.
    config = (scratch / 'build' / 'CPackSourceConfig.cmake').read_text()
    if f'set(CPACK_ZORVANE_SOURCE_DATE_EPOCH "{epoch}")' not in config:
        fail(f'a build from the archive does not take its time stamp {epoch}: '
             f'{re.findall(r"CPACK_ZORVANE_SOURCE_DATE_EPOCH.*", config)}')
    print(f'{archive.name}: {archive.stat().st_size} bytes, {len(members)} members, time stamp {epoch}; '
          f'unpacked, configured and built {viewer.relative_to(scratch)}')
