# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's own checks on the package CPack makes: lintian, hardening-check, and the same bytes twice.

Run as `/usr/bin/python3 check_deb.py <lintian|hardening|reproducible|copyright> <build-dir> [<source-dir>]`
(the source folder for copyright). Each packs the build into a fresh folder of its own (so CPack stages from
scratch), and fails, printing what it found, on:
  lintian       any E: or W: line (its whole output is printed either way);
  hardening     any failed line of hardening-check on the packaged viewer (control-flow protection on x86,
                branch protection on AArch64), or an object of the viewer compiled without control-flow
                protection where the start files alone may leave the binary unmarked;
  copyright     a library the packaged viewer links (readelf's NEEDED) or an embedded face that its copyright
                file does not name, or a library it names that the viewer does not link;
  reproducible  two packages of one build that differ, with which members and files differ.
A missing program fails the check and names it.
"""

import difflib
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

NEEDS = {"lintian": ["cpack", "dpkg-deb", "lintian"],
         "hardening": ["cpack", "dpkg-deb", "hardening-check", "readelf"],
         "reproducible": ["cpack", "dpkg-deb", "ar"],
         "copyright": ["cpack", "dpkg-deb", "readelf"]}


def run(*argv, **kwargs):
    # In the C locale: what is read back (readelf's, lintian's lines) is then in the words looked for.
    result = subprocess.run(argv, capture_output=True, text=True, env={**os.environ, "LC_ALL": "C"}, **kwargs)
    return result.returncode, result.stdout + result.stderr


def pack(build_dir, into):
    code, out = run("cpack", "-G", "DEB", "-B", into, cwd=build_dir)
    debs = [f for f in os.listdir(into) if f.endswith(".deb")]
    if code or len(debs) != 1:
        sys.exit(f"cpack failed (exit {code}, packages {debs}):\n{out}")
    return os.path.join(into, debs[0])


def check_lintian(deb):
    # Pedantic and informational tags are shown too; only errors and warnings fail.
    code, out = run("lintian", "--pedantic", "--display-info", "--display-experimental", deb)
    print(out.strip() or "lintian: no tags")
    bad = [line for line in out.splitlines() if line.startswith(("E: ", "W: "))]
    if bad:
        print("\nlintian errors and warnings:\n" + "\n".join(bad))
    return not bad


CET = re.compile(r"^\s+Properties: x86 feature: IBT, SHSTK$", re.M)


def notes_by_file(path):
    """readelf's notes for an object, or for each member of an archive."""
    out = run("readelf", "-n", path)[1]
    if not path.endswith(".a"):
        return {path: out}
    parts = re.split(r"^File: (.*)$", out, flags=re.M)
    return dict(zip(parts[1::2], parts[2::2]))


def viewer_objects(build_dir):
    """The objects and archives of this build that the viewer's link took (CMake's link.txt)."""
    links = [os.path.join(d, f) for d, _, files in os.walk(build_dir) for f in files
             if f == "link.txt" and d.endswith(os.path.join("CMakeFiles", "zorvane-help.dir"))]
    if not links:
        sys.exit(f"no link.txt of the viewer in {build_dir}: is it a Makefiles build?")
    # The build's own viewer, not a copy some test builds deeper down.
    link = min(links, key=lambda p: p.count(os.sep))
    link_dir = os.path.abspath(os.path.dirname(os.path.dirname(os.path.dirname(link))))
    with open(link) as f:
        words = [w.strip('"') for w in f.read().split()]
    found = [os.path.normpath(os.path.join(link_dir, w)) for w in words if w.endswith((".o", ".a"))]
    found = [p for p in found if p.startswith(os.path.abspath(build_dir) + os.sep)]
    if not found:
        sys.exit(f"{link} names no object of the build")
    return found


def start_files(build_dir):
    """The C runtime's start files the compiler links into every program."""
    with open(os.path.join(build_dir, "CMakeCache.txt")) as f:
        compiler = re.search(r"^CMAKE_CXX_COMPILER:FILEPATH=(.*)$", f.read(), re.M).group(1)
    paths = [os.path.realpath(run(compiler, "-print-file-name=" + name)[1].strip())
             for name in ("Scrt1.o", "crti.o", "crtn.o")]
    if not all(os.path.isabs(p) and os.path.exists(p) for p in paths):
        sys.exit(f"{compiler} does not find its start files: {paths}")
    return paths


def control_flow(binary, build_dir):
    """Control-flow protection (-fcf-protection): whether hardening-check can require it of the binary. The linker
    marks a program only when every input is marked, and Debian's C library (12 and 13) does not mark its start
    files; so, unmarked, every object of the viewer must be, and the start files alone may lack it."""
    if CET.search(run("readelf", "-n", binary)[1]):
        return True
    unmarked = [name for path in viewer_objects(build_dir) for name, notes in notes_by_file(path).items()
                if not CET.search(notes)]
    if unmarked:
        print("compiled without control-flow protection (IBT, SHSTK):\n  " + "\n  ".join(unmarked))
        return None
    unmarked_start = [p for p in start_files(build_dir) if not CET.search(notes_by_file(p)[p])]
    if not unmarked_start:
        print("the binary is not marked for control-flow protection, though all it links is")
        return None
    print("control-flow protection: every object of the viewer carries IBT and SHSTK; the binary is left "
          "unmarked only by the C library's start files, which lack them: " + ", ".join(unmarked_start))
    return False


def check_hardening(deb, tmp, build_dir):
    root = os.path.join(tmp, "root")
    code, out = run("dpkg-deb", "-x", deb, root)
    if code:
        sys.exit(out)
    binary = os.path.join(root, "usr", "bin", "zorvane-help")
    # Control-flow protection is an x86 feature and branch protection an AArch64 one: each is required where the
    # binary's architecture has it. Debian 12's hardening-check knows no branch protection.
    machine = re.search(r"^\s*Machine:\s*(.*)$", run("readelf", "-h", binary)[1], re.M)
    if not machine:
        sys.exit(f"readelf -h {binary} names no machine")
    machine = machine.group(1).strip()
    options = []
    if "X86-64" in machine or "80386" in machine:
        marked = control_flow(binary, build_dir)
        if marked is None:
            return False
        if not marked:
            options.append("--nocfprotection")
    else:
        options.append("--nocfprotection")
    if "AArch64" not in machine and "--nobranchprotection" in run("hardening-check", "--help")[1]:
        options.append("--nobranchprotection")
    code, out = run("hardening-check", *options, binary)
    print(f"machine: {machine}; hardening-check {' '.join(options)}\n" + out.replace(root, "<package>"))
    return code == 0


def check_copyright(deb, tmp, source_dir):
    root = os.path.join(tmp, "root")
    code, out = run("dpkg-deb", "-x", deb, root)
    if code:
        sys.exit(out)
    with open(os.path.join(root, "usr", "share", "doc", "zorvane-help", "copyright"), encoding="utf-8") as f:
        text = f.read()
    named = [name for line in text.splitlines() if line.startswith("Files: ") for name in line.split()[1:]]
    linked = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]",
                        run("readelf", "-d", os.path.join(root, "usr", "bin", "zorvane-help"))[1])
    named_libraries = {os.path.basename(n) for n in named if "/lib/" in "/" + n}
    faces = {os.path.join("resources", "fonts", f) for f in os.listdir(os.path.join(source_dir, "resources", "fonts"))
             if f.endswith(".ttf")}
    problems = [f"linked, not named: {lib}" for lib in linked if lib not in named_libraries]
    problems += [f"named, not linked: {lib}" for lib in sorted(named_libraries - set(linked))]
    problems += [f"embedded face not named: {face}" for face in sorted(faces - set(named))]
    print("linked: " + ", ".join(linked) + "\nnamed in the copyright file: " + " ".join(named))
    print("\n".join(problems) or "every linked library and embedded face is named, and nothing else")
    return not problems


def members(deb):
    """The ar table, each ar member's digest, and the listings and file digests of the two tar members."""
    table = run("ar", "tv", deb)[1]
    digests = {}
    with tempfile.TemporaryDirectory() as d:
        run("ar", "x", os.path.abspath(deb), cwd=d)
        for name in sorted(os.listdir(d)):
            with open(os.path.join(d, name), "rb") as f:
                digests[name] = hashlib.sha256(f.read()).hexdigest()
    listings = {
        "control.tar": run("sh", "-c", 'dpkg-deb --ctrl-tarfile "$1" | tar -tv --full-time', "sh", deb)[1],
        "data.tar": run("sh", "-c", 'dpkg-deb --fsys-tarfile "$1" | tar -tv --full-time', "sh", deb)[1],
        "md5sums": run("dpkg-deb", "-I", deb, "md5sums")[1],
    }
    return table, digests, listings


def check_reproducible(build_dir, tmp):
    first = pack(build_dir, os.path.join(tmp, "first"))
    second = pack(build_dir, os.path.join(tmp, "second"))
    with open(first, "rb") as a, open(second, "rb") as b:
        if a.read() == b.read():
            print(f"{os.path.basename(first)}: the same bytes twice")
            return True
    table_a, digests_a, listings_a = members(first)
    table_b, digests_b, listings_b = members(second)
    print("the two packages differ.\nar members, first:\n" + table_a + "second:\n" + table_b)
    for name in sorted(set(digests_a) | set(digests_b)):
        if digests_a.get(name) != digests_b.get(name):
            print(f"member {name} differs")
    for part in listings_a:
        diff = list(difflib.unified_diff(listings_a[part].splitlines(), listings_b[part].splitlines(),
                                         f"first {part}", f"second {part}", n=0, lineterm=""))
        print("\n".join(diff) if diff else f"{part}: the same")
    return False


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in NEEDS:
        sys.exit(__doc__)
    check, build_dir = sys.argv[1:3]
    missing = [p for p in NEEDS[check] if not shutil.which(p)]
    if missing:
        sys.exit("missing: " + ", ".join(missing))
    tmp = tempfile.mkdtemp(prefix="zorvane-deb-")
    try:
        if check == "reproducible":
            ok = check_reproducible(build_dir, tmp)
        else:
            deb = pack(build_dir, os.path.join(tmp, "package"))
            if check == "lintian":
                ok = check_lintian(deb)
            elif check == "hardening":
                ok = check_hardening(deb, tmp, build_dir)
            else:
                ok = check_copyright(deb, tmp, sys.argv[3])
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
