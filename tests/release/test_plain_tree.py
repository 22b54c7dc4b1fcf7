#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""A plain copy of the tree, as a tarball of it unpacks: no git, no SOURCE_DATE_EPOCH, no .source-date-epoch. A
developer's configure goes through and warns that there is no time stamp; packing it refuses, saying why, and makes
no package.

  test_plain_tree.py <source-dir>
"""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

source = Path(sys.argv[1]).resolve()
TOP_LEVEL_LEFT_OUT = ('.git', 'out', 'screenshots', '.source-date-epoch')


def leave_out(folder, names):
    if Path(folder).resolve() != source:
        return [n for n in names if n == '__pycache__']
    return [n for n in names if n in TOP_LEVEL_LEFT_OUT or n.startswith('build')]


def run(command, cwd, env):
    result = subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def fail(message, output):
    print(f'FAIL: {message}\n--- its output, last lines:')
    print('\n'.join(output.splitlines()[-40:]))
    sys.exit(1)


with tempfile.TemporaryDirectory(prefix='zorvane-plain-') as scratch:
    tree = Path(scratch) / 'zorvane-help'
    shutil.copytree(source, tree, ignore=leave_out, symlinks=True)
    env = {k: v for k, v in os.environ.items() if k not in ('SOURCE_DATE_EPOCH', 'GIT_DIR', 'GIT_WORK_TREE')}
    env.update(LC_ALL='C', GIT_CEILING_DIRECTORIES=scratch)
    build = Path(scratch) / 'build'
    code, out = run(['cmake', '-S', tree, '-B', build, '-DCMAKE_BUILD_TYPE=Release'], scratch, env)
    flat = ' '.join(out.split())
    if code:
        fail(f'configure failed (exit {code})', out)
    if 'No time stamp for the packages' not in flat:
        fail('configure said nothing of the missing time stamp', out)
    code, out = run(['cpack', '-G', 'DEB', '-B', Path(scratch) / 'package'], build, env)
    flat = ' '.join(out.split())
    if code == 0 or 'No time stamp for the package:' not in flat:
        fail(f'cpack (exit {code}) did not refuse for want of a time stamp', out)
    made = list((Path(scratch) / 'package').glob('*.deb')) if (Path(scratch) / 'package').exists() else []
    if made:
        fail(f'cpack refused, yet made {made}', out)
    print('a plain copy of the tree configures, warning of the missing time stamp; cpack refuses to pack it')
