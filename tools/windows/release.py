#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the Windows release archive, zorvane-help-<version>-windows.zip, from a Windows build folder: the
executable, its notices (NOTICE, LICENSES/), a README.txt in Arabic and English, and the project's source archive
from CPack's source generator. The same build gives the same bytes: names sorted, one time stamp
(SOURCE_DATE_EPOCH as the build chose it), no owner, no extra fields.

  release.py BUILD [--out DIR]              # the zip, into DIR (default: BUILD)
  release.py BUILD --source-only --out DIR  # only the source archive (any build folder, Linux's too)
"""

import argparse
import datetime
import io
import json
import lzma
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import notices  # noqa: E402


def cmake_cache(build, name):
    for line in (build / 'CMakeCache.txt').read_text(encoding='utf-8').splitlines():
        if line.startswith(name + ':'):
            return line.split('=', 1)[1]
    raise SystemExit(f'release.py: {build} has no {name} in its CMakeCache.txt: not a configured build folder')


def fixed_tar(folder, members, epoch, transform=None):
    """GNU tar's archive of `members` (paths below `folder`) in a fixed form: members in name order, one time stamp,
    no owner, plain modes (folders and executables 0755, the rest 0644)."""
    argv = ['tar', '--create', '--file=-', '--format=gnu', '--sort=name', f'--mtime=@{epoch}', '--owner=0',
            '--group=0', '--numeric-owner', '--mode=u=rwX,go=rX', f'--directory={folder}']
    if transform:
        argv.append(f'--transform={transform}')
    run = subprocess.run([*argv, '--', *members], capture_output=True, env=dict(os.environ, LC_ALL='C'))
    if run.returncode != 0 or not run.stdout:
        raise SystemExit(f'release.py: tar made no archive of {folder}:\n{run.stderr.decode(errors="replace")}')
    return run.stdout


def normalised_tar(raw, epoch):
    """CPack's archive again, in a fixed form, xz-compressed."""
    with tempfile.TemporaryDirectory() as scratch:
        run = subprocess.run(['tar', '--extract', '--xz', '--file=-', f'--directory={scratch}'], input=raw,
                             capture_output=True, env=dict(os.environ, LC_ALL='C'))
        if run.returncode != 0:
            raise SystemExit(f'release.py: tar could not unpack CPack\'s archive:\n{run.stderr.decode(errors="replace")}')
        data = fixed_tar(scratch, sorted(p.name for p in Path(scratch).iterdir()), epoch)
    return lzma.compress(data, format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC64, preset=9)


def source_archive(build, out):
    """The project's source archive, made by CPack's source generator from this build's configuration."""
    with tempfile.TemporaryDirectory() as scratch:
        run = subprocess.run(['cpack', '--config', str(build / 'CPackSourceConfig.cmake'), '-B', scratch],
                             capture_output=True, text=True)
        made = sorted(Path(scratch).glob('*.tar.xz'))
        if run.returncode != 0 or len(made) != 1:
            raise SystemExit(f'release.py: cpack made no source archive:\n{run.stdout}{run.stderr}')
        raw = made[0].read_bytes()
        with tarfile.open(fileobj=io.BytesIO(raw), mode='r:xz') as tar:
            stamp = next(m for m in tar.getmembers() if m.name.endswith('/.source-date-epoch'))
            epoch = int(tar.extractfile(stamp).read())
        target = out / made[0].name
        target.write_bytes(normalised_tar(raw, epoch))
    return target, epoch


def qt_source(build, prefix):
    """The source Qt for Windows was built from, as build-qt.sh kept it beside Qt, unpacked once per version."""
    records = sorted((prefix / 'source').glob('qt6-base_*.dsc'))
    if len(records) != 1:
        raise SystemExit(f'release.py: {prefix}/source holds {len(records)} qt6-base .dsc files, not one: the notices '
                         'are read from the source Qt was built from (tools/windows/build-qt.sh keeps it there)')
    dsc = records[0]
    version = next(line.split(':', 1)[1].strip() for line in dsc.read_text().splitlines()
                   if line.startswith('Version:'))
    unpacked = build / 'qt-source' / version
    if not (unpacked / '.complete').exists():
        shutil.rmtree(unpacked, ignore_errors=True)
        unpacked.parent.mkdir(parents=True, exist_ok=True)
        run = subprocess.run(['dpkg-source', '--no-check', '-x', str(dsc), str(unpacked)], capture_output=True,
                             text=True)
        if run.returncode != 0:
            raise SystemExit(f'release.py: dpkg-source could not unpack {dsc}:\n{run.stdout}{run.stderr}')
        (unpacked / '.complete').touch()
    return unpacked, version


def qt_source_archive(prefix, version, out, epoch):
    """Qt's corresponding source, beside the zip: the Debian source package Qt for Windows was built from and the
    record of its configuration, as build-qt.sh kept them beside Qt. An uncompressed tar (the tarballs are xz)."""
    top = f'zorvane-help-{version}-windows-qt-source'
    wanted = sorted((prefix / 'source').glob('qt6-base_*')) + [
        prefix / 'build-record' / n for n in ('config.summary', 'configure-options.txt', 'source-tree.sha256')]
    missing = [str(p) for p in wanted if not p.is_file()]
    if missing or len(wanted) < 6:
        raise SystemExit(f'release.py: {prefix} lacks what Qt\'s source archive is made of: {", ".join(missing)} '
                         '(tools/windows/build-qt.sh keeps the source package and the build record there)')
    target = out / f'{top}.tar'
    target.write_bytes(fixed_tar(prefix, [str(p.relative_to(prefix)) for p in wanted], epoch,
                                 transform=f's,^,{top}/,'))
    return target


def readme(version, source_name, qt_version, qt_archive=''):
    lines = [line for line in (HERE / 'README.txt.in').read_text(encoding='utf-8').splitlines()
             if not line.startswith('# ')]
    text = '\r\n'.join(lines) + '\r\n'
    text = text.replace('@VERSION@', version).replace('@SOURCE@', source_name).replace('@QT@', qt_version)
    text = text.replace('@QTSOURCE@', qt_archive)
    # The byte order mark tells older Notepads the text is UTF-8, not the system's code page.
    return '\ufeff'.encode('utf-8') + text.encode('utf-8')


def write_zip(path, files, epoch):
    """files: {name in the archive: bytes}. Stored in name order, each with the same time and plain permissions."""
    when = datetime.datetime.fromtimestamp(max(epoch, 315532800), datetime.timezone.utc).timetuple()[:6]
    with zipfile.ZipFile(path, 'w') as archive:
        for name in sorted(files):
            info = zipfile.ZipInfo(name, date_time=when)
            info.create_system = 3  # Unix, so that the permissions below are read
            info.external_attr = (0o755 if name.endswith('.exe') else 0o644) << 16
            # The source archive is compressed already.
            info.compress_type = zipfile.ZIP_STORED if name.endswith('.xz') else zipfile.ZIP_DEFLATED
            archive.writestr(info, files[name], compresslevel=9)


def release(build, out):
    info = json.loads((build / 'zorvane-release.json').read_text(encoding='utf-8'))
    version, prefix = info['version'], Path(info['qt_prefix'])
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        source, epoch = source_archive(build, scratch)
        qt_src, qt_version = qt_source(build, prefix)
        notices.write(argparse.Namespace(
            map=info['map'], qt_prefix=str(prefix), qt_source=str(qt_src),
            qt_version=f'{qt_version.split("+")[0].split("-")[0]} (Debian\'s qt6-base source {qt_version})',
            build=str(build), source_dir=info['source_dir'], product=f'zorvane-help {version} for Windows',
            out=str(scratch / 'notices'), verbose=False))
        top = f'zorvane-help-{version}'
        qt_archive = qt_source_archive(prefix, version, out, epoch)
        notice = (scratch / 'notices' / 'NOTICE').read_bytes() + (
            f'\nQt\'s source: {qt_archive.name}, beside zorvane-help-{version}-windows.zip, holds the Debian source '
            f'package\nqt6-base {qt_version} that the Qt in zorvane-help.exe was built from, and the record of its '
            'configuration.\n').encode('utf-8')
        files = {f'{top}/zorvane-help.exe': Path(info['exe']).read_bytes(),
                 f'{top}/{source.name}': source.read_bytes(),
                 f'{top}/README.txt': readme(version, source.name, qt_version, qt_archive.name),
                 f'{top}/NOTICE': notice}
        for licence in (scratch / 'notices' / 'LICENSES').iterdir():
            files[f'{top}/LICENSES/{licence.name}'] = licence.read_bytes()
        zip_path = out / f'zorvane-help-{version}-windows.zip'
        write_zip(zip_path, files, epoch)
    return zip_path


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('build', type=Path, help='the build folder')
    parser.add_argument('--out', type=Path, help='where the archive goes (default: the build folder)')
    parser.add_argument('--source-only', action='store_true', help='only the source archive')
    args = parser.parse_args()
    build = args.build.resolve()
    out = (args.out or build).resolve()
    out.mkdir(parents=True, exist_ok=True)
    made = source_archive(build, out)[0] if args.source_only else release(build, out)
    print(made)


if __name__ == '__main__':
    sys.exit(main())
