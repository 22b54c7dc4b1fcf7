#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the Debian package's machine-readable copyright file from what the build really made.

Three kinds of pieces: the project's own files; each embedded face, from its notice in the fonts folder
(COPYING.<Name> covers <Name>-*.ttf); and each shared library the built viewer links (its NEEDED entries), found
with dpkg -S and described from that package's own /usr/share/doc/<package>/copyright. A library added or dropped
changes the file; nothing here names one.

Usage: make-copyright.py <viewer-binary> <fonts-dir> <holder> <contact> <output>
"""

import glob
import hashlib
import os
import re
import subprocess
import sys

from debian import deb822

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"


def run(*argv):
    return subprocess.run(argv, check=True, capture_output=True, text=True).stdout


def needed(binary):
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", run("readelf", "-d", binary))


def owner(soname, multiarch):
    """The package that installs the library the loader finds for soname, and its path."""
    lines = run("dpkg", "-S", f"*/{multiarch}/{soname}").splitlines()
    # dpkg may list a diversion or the same file under /lib and /usr/lib; the first owner will do.
    owners = sorted({tuple(part.strip() for part in line.split(": ", 1)) for line in lines if ": " in line})
    if not owners:
        raise SystemExit(f"make-copyright: no package installs {soname}")
    package, path = owners[0]
    return package.split(":")[0], path.lstrip("/")


def field(package, name):
    return run("dpkg-query", "-W", f"-f=${{{name}}}", package).strip()


def paragraphs(path):
    with open(path, encoding="utf-8") as f:
        return list(deb822.Deb822.iter_paragraphs(f))


def is_dep5(path):
    with open(path, encoding="utf-8") as f:
        return f.readline().startswith("Format:")


def first_line(value):
    return value.split("\n", 1)[0].strip()


def body(text):
    """Free text as a DEP-5 continuation: each line indented, blank lines as ' .'."""
    lines = [line.rstrip() for line in text.strip("\n").split("\n")]
    return "\n".join(" " + line if line.strip() else " ." for line in lines)


class Licences:
    """The stand-alone licence paragraphs, one per name; a name two sources define differently is told apart."""

    def __init__(self):
        self.texts = {}

    def add(self, name, text, source):
        if name not in self.texts or self.texts[name] == text:
            self.texts[name] = text
            return name
        other = f"{name}~{source}"
        self.texts[other] = text
        return other

    def paragraphs(self):
        return [f"License: {name}\n{text}" if text else f"License: {name}" for name, text in self.texts.items()]


def upstream_notice(path, source, licences):
    """Holders and licence of an upstream's main files, from a Debian copyright file.

    Machine-readable: its catch-all (Files: *) paragraph and the licence texts it names. Free-form: every
    copyright line, and the whole file as the licence text.
    """
    if is_dep5(path):
        paras = paragraphs(path)
        header = paras[0]
        standalone = {first_line(p["License"]): p["License"].partition("\n")[2] for p in paras
                      if "Files" not in p and "License" in p and "Format" not in p}
        main = [p for p in paras if "Files" in p and "*" in p["Files"].split()]
        if not main:
            raise SystemExit(f"make-copyright: {path} has no Files: * paragraph")
        holders, expressions = [], []
        for p in main:
            holders += [h.strip() for h in p.get("Copyright", "").split("\n") if h.strip()]
            expression = first_line(p["License"])
            inline = p["License"].partition("\n")[2]
            for name in re.split(r"\s+(?:or|and)\s+", expression):
                name = name.strip("(), ")
                if name and name in standalone:
                    renamed = licences.add(name, standalone[name], source)
                    expression = expression.replace(name, renamed) if renamed != name else expression
                elif name and inline:
                    renamed = licences.add(name, inline, source)
                    expression = expression.replace(name, renamed) if renamed != name else expression
            expressions.append(expression)
        upstream = header.get("Upstream-Name", source)
        return upstream, list(dict.fromkeys(holders)), " and ".join(dict.fromkeys(expressions))
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    # A holder's statement runs on while its line ends in a comma (a list of years).
    holders, lines = [], text.splitlines()
    for i, line in enumerate(lines):
        if re.search(r"Copyright\s*(\([cC]\)|©)?\s*\d{4}", line):
            statement = re.sub(r"^.*?Copyright\s*(?:\([cC]\)|©)?\s*", "", line).strip()
            while statement.endswith(",") and i + 1 < len(lines) and lines[i + 1].strip():
                i += 1
                statement += " " + lines[i].strip()
            holders.append(statement)
    name = licences.add(f"{source}-notice", body(text), source)
    return source, list(dict.fromkeys(holders)) or [f"the authors of {source}"], name


def main():
    binary, fonts_dir, holder, contact, output = sys.argv[1:6]
    licences = Licences()
    out = [f"Format: {FORMAT}\nUpstream-Name: zorvane-help\nUpstream-Contact: {contact}",
           f"Files: *\nCopyright: {holder}\nLicense: GPL-3+"]
    licences.add("GPL-3+", body(
        "This program is free software: you can redistribute it and/or modify it under the terms of the GNU "
        "General Public License as published by the Free Software Foundation, either version 3 of the License, "
        "or (at your option) any later version.\n\nOn Debian systems, the complete text of the GNU General "
        "Public License version 3 can be found in /usr/share/common-licenses/GPL-3."), "zorvane-help")

    # The faces: each notice's catch-all paragraph, for the files named after it.
    for notice in sorted(glob.glob(os.path.join(fonts_dir, "COPYING.*"))):
        name = os.path.basename(notice).split(".", 1)[1]
        faces = sorted(os.path.basename(f) for f in glob.glob(os.path.join(fonts_dir, f"{name}-*.ttf")))
        if not faces:
            raise SystemExit(f"make-copyright: {notice} covers no face")
        upstream, holders, expression = upstream_notice(notice, name, licences)
        out.append("Files: " + " ".join(f"resources/fonts/{f}" for f in faces)
                   + "\nCopyright: " + "\n ".join(holders) + f"\nLicense: {expression}"
                   + f"\nComment: Embedded in the viewer. Made from {upstream}: cut down to the characters the viewer"
                   + f" shows and renamed. Notice in the source: resources/fonts/{os.path.basename(notice)}.")

    # The libraries, grouped by the copyright file that describes them.
    multiarch = run("dpkg-architecture", "-qDEB_HOST_MULTIARCH").strip()
    groups = {}
    for soname in needed(binary):
        package, path = owner(soname, multiarch)
        notice = os.path.realpath(f"/usr/share/doc/{package}/copyright")
        if not os.path.exists(notice):
            raise SystemExit(f"make-copyright: {package} has no {notice}")
        with open(notice, "rb") as f:
            key = hashlib.sha256(f.read()).hexdigest()
        groups.setdefault(key, {"notice": notice, "libraries": [], "packages": []})
        groups[key]["libraries"].append(path)
        groups[key]["packages"].append(package)
    for group in sorted(groups.values(), key=lambda g: g["packages"][0]):
        packages = list(dict.fromkeys(group["packages"]))
        source = field(packages[0], "source:Package")
        upstream, holders, expression = upstream_notice(group["notice"], source, licences)
        versions = ", ".join(f"{p} {field(p, 'Version')}" for p in packages)
        out.append("Files: " + " ".join(sorted(group["libraries"]))
                   + "\nCopyright: " + "\n ".join(holders) + f"\nLicense: {expression}"
                   + f"\nComment: {upstream}, linked at run time from Debian's {versions} (not part of this package)."
                   + " Its other parts and their notices: "
                   + ", ".join(f"/usr/share/doc/{p}/copyright" for p in packages) + ".")

    with open(output, "w", encoding="utf-8") as f:
        f.write("\n\n".join(out + licences.paragraphs()) + "\n")


if __name__ == "__main__":
    main()
