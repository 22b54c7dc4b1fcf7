#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the Debian package's machine-readable copyright file from the tree and the build: what the package holds.

What the package is made of comes from the build: the files its install steps copy (cmake_install.cmake; a file the
build configured is traced to its <name>.in in the tree) and the files the viewer embeds (its resource lists). Each
such file's holders and licence come from the tree: the stanza of .reuse/dep5 that covers it, else its SPDX lines;
an embedded face's from its notice in the fonts folder (COPYING.<Name> covers <Name>-*.ttf), with the note of its
change. Licence names are Debian's short names, one per licence; the texts come from LICENSES/ or, where Debian has
one, /usr/share/common-licenses. Nothing here names a file, a holder or a licence of the tree.

Usage: make-copyright.py <source-dir> <build-dir> <holder> <contact> <source-archive> <output>
"""

import fnmatch
import glob
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

from debian import deb822

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
# SPDX identifiers as Debian's short names; a name not here is used as it is.
DEBIAN_NAMES = {"GPL-2.0-or-later": "GPL-2+", "GPL-3.0-or-later": "GPL-3+", "SIL-OFL-1.1": "OFL-1.1",
                "GPL-2+": "GPL-2+", "GPL-3+": "GPL-3+"}
COMMON = {"GPL-2+": "GPL-2", "GPL-3+": "GPL-3", "CC0-1.0": "CC0-1.0"}
INSTALL = re.compile(r'file\(INSTALL DESTINATION "[^"]*" TYPE (\w+)(?: [A-Z_]+)* FILES((?: "[^"]+")+)')
SPDX_LICENCE = re.compile(r"SPDX-License-Identifier:\s*(\S+)")
SPDX_HOLDER = re.compile(r"SPDX-FileCopyrightText:\s*(.+?)\s*(?:-->)?$")


def fail(message):
    raise SystemExit(f"make-copyright: {message}")


def paragraphs(path):
    with open(path, encoding="utf-8") as f:
        return list(deb822.Deb822.iter_paragraphs(f))


def first_line(value):
    return value.split("\n", 1)[0].strip()


def body(text):
    """Free text as a DEP-5 continuation: each line indented, blank lines as ' .'."""
    lines = [line.rstrip() for line in text.strip("\n").split("\n")]
    return "\n".join(" " + line if line.strip() else " ." for line in lines)


def debian_name(spdx):
    return DEBIAN_NAMES.get(spdx, spdx)


def packaged_files(source_dir, build_dir):
    """The files of the tree the package is made of: installed as they are, configured from <name>.in, or embedded
    in the viewer."""
    source_dir, build_dir = os.path.realpath(source_dir), os.path.realpath(build_dir)
    tree = {}
    for dirpath, dirnames, names in os.walk(source_dir):
        dirnames[:] = [d for d in dirnames if not d.startswith((".git", "build")) and
                       os.path.realpath(os.path.join(dirpath, d)) != build_dir]
        for name in names:
            tree.setdefault(name, []).append(os.path.relpath(os.path.join(dirpath, name), source_dir))
    found = set()

    def add(path):
        path = os.path.realpath(path)
        if path.startswith(build_dir + os.sep):
            # Made by the build: from a file of the tree only when configured from its <name>.in.
            found.update(tree.get(os.path.basename(path) + ".in", [])[:1])
        elif path.startswith(source_dir + os.sep):
            found.add(os.path.relpath(path, source_dir))

    scripts = glob.glob(os.path.join(build_dir, "**", "cmake_install.cmake"), recursive=True)
    for script in scripts:
        with open(script, encoding="utf-8") as f:
            text = re.sub(r"\s+", " ", f.read())
        for kind, files in INSTALL.findall(text):
            for path in re.findall(r'"([^"]+)"', files):
                if kind == "DIRECTORY":
                    for dirpath, _, names in os.walk(path):
                        for name in names:
                            add(os.path.join(dirpath, name))
                else:
                    add(path)
    # The resource lists lie in hidden folders (.rcc), which glob passes over.
    qrcs = [os.path.join(d, n) for d, _, names in os.walk(build_dir) for n in names if n.endswith(".qrc")]
    for qrc in sorted(qrcs):
        for node in ElementTree.parse(qrc).getroot().iter("file"):
            if node.text:
                add(os.path.join(os.path.dirname(qrc), node.text))
    if not scripts or not found:
        fail(f"{build_dir} installs or embeds no file of {source_dir}: not a configured build folder?")
    return sorted(found)


def spdx_lines(path):
    try:
        with open(path, encoding="utf-8") as f:
            head = f.read(2000)
    except (OSError, UnicodeDecodeError):
        return [], None
    licence = SPDX_LICENCE.search(head)
    return SPDX_HOLDER.findall(head), licence.group(1) if licence else None


def covering(stanzas, rel):
    """The stanza of .reuse/dep5 that covers a file: the last whose Files patterns match it."""
    found = None
    for stanza in stanzas:
        if any(fnmatch.fnmatchcase(rel, pattern) for pattern in stanza.get("Files", "").split()):
            found = stanza
    return found


def licence_text(name, source_dir, notices):
    if name in COMMON:
        return body(f"On Debian systems, the complete text of this licence ({name}) can be found in "
                    f"/usr/share/common-licenses/{COMMON[name]}.")
    for spdx in [k for k, v in DEBIAN_NAMES.items() if v == name] + [name]:
        path = os.path.join(source_dir, "LICENSES", f"{spdx}.txt")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                return body(f.read())
    if name in notices:
        return notices[name]
    fail(f"no text for the licence {name}: neither LICENSES/ nor /usr/share/common-licenses has it")


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    source_dir, build_dir, holder, contact, source_archive, output = sys.argv[1:7]
    files = packaged_files(source_dir, build_dir)
    stanzas = paragraphs(os.path.join(source_dir, ".reuse", "dep5"))
    fonts_dir = os.path.join(source_dir, "resources", "fonts")

    project = ("Files: *", f"Copyright: {holder}", "License: GPL-3+")
    groups = {}  # (copyright, licence, comment) -> files
    used, notices = ["GPL-3+"], {}
    for rel in files:
        family = re.match(r"resources/fonts/([A-Za-z0-9]+)-[^/]*\.ttf$", rel)
        if family:
            notice = os.path.join(fonts_dir, f"COPYING.{family.group(1)}")
            if not os.path.exists(notice):
                fail(f"the embedded face {rel} has no notice {notice}")
            paras = paragraphs(notice)
            main_para = next((p for p in paras if p.get("Files", "").split() == ["*"]), None)
            if main_para is None:
                fail(f"{notice} has no Files: * paragraph")
            name = debian_name(first_line(main_para["License"]))
            inline = main_para["License"].partition("\n")[2]
            if inline and name not in COMMON:
                notices.setdefault(name, inline)
            holders = [h.strip() for h in main_para["Copyright"].split("\n") if h.strip()]
            upstream = paras[0].get("Upstream-Name", family.group(1))
            comment = (f"Embedded in the viewer. Made from {upstream}"
                       + (f" ({paras[0]['Source'].strip()})" if "Source" in paras[0] else "") + ". "
                       + " ".join(main_para.get("Comment", "").split())
                       + f" Notice in the source: resources/fonts/COPYING.{family.group(1)}.").replace(".  ", ". ")
            key = ("\n ".join(holders), name, comment)
        else:
            stanza = covering(stanzas, rel)
            if stanza:
                holders = [h.strip() for h in stanza["Copyright"].split("\n") if h.strip()]
                licence = first_line(stanza["License"])
            else:
                holders, licence = spdx_lines(os.path.join(source_dir, rel))
            if not licence:
                fail(f"{rel}, which the package holds, says no licence (.reuse/dep5 or SPDX lines)")
            name = debian_name(licence)
            key = ("\n ".join(holders) or holder, name, " ".join(stanza.get("Comment", "").split()) if stanza else "")
        if (key[0], key[1]) == (holder, "GPL-3+"):
            continue  # the catch-all says it
        groups.setdefault(key, []).append(rel)
        if key[1] not in used:
            used.append(key[1])

    out = [f"Format: {FORMAT}\nUpstream-Name: zorvane-help\nUpstream-Contact: {contact}\n"
           f"Source: the project's source archive, {source_archive}, from {contact}; it holds the faces' sources as"
           " this package has them (resources/fonts) and the tools that made them from Debian's font packages.",
           "\n".join(project)]
    for (holders, name, comment), members in sorted(groups.items(), key=lambda g: g[1]):
        out.append("Files: " + " ".join(members) + f"\nCopyright: {holders}\nLicense: {name}"
                   + (f"\nComment: {comment}" if comment else ""))
    for name in used:
        out.append(f"License: {name}\n{licence_text(name, source_dir, notices)}")
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n\n".join(out) + "\n")


if __name__ == "__main__":
    main()
