#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Gives every member of a .deb's ar archive the mode 0644, owner 0 and group 0, in place.

CPack copies each member's mode from the file it wrote, so the packer's umask (002: 0664) would reach the package.

Usage: fix-deb-modes.py PACKAGE.deb...
"""

import sys

MAGIC = b'!<arch>\n'
HEADER = 60  # name 16, time 12, owner 6, group 6, mode 8, size 10, end 2


def fix(path):
    with open(path, 'r+b') as f:
        data = bytearray(f.read())
        if not data.startswith(MAGIC):
            raise SystemExit(f'fix-deb-modes.py: {path} is not an ar archive')
        at, members = len(MAGIC), 0
        while at < len(data):
            header = data[at:at + HEADER]
            if len(header) < HEADER or header[58:60] != b'`\n':
                raise SystemExit(f'fix-deb-modes.py: {path}: no member header at byte {at}')
            header[28:34] = b'0'.ljust(6)
            header[34:40] = b'0'.ljust(6)
            header[40:48] = b'100644'.ljust(8)
            data[at:at + HEADER] = header
            size = int(header[48:58])
            at += HEADER + size + (size & 1)
            members += 1
        if members == 0:
            raise SystemExit(f'fix-deb-modes.py: {path} has no member')
        f.seek(0)
        f.write(data)


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for package in sys.argv[1:]:
        fix(package)
