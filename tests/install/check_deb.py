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
  copyright     a copyright file Debian's DEP-5 parser refuses, without a Source: field, with a licence under two
                names, naming what is not in the tree, or leaving out an embedded face or the AppStream data
                (or giving it another licence than the tree's .reuse/dep5);
  reproducible  two packages that differ, built from two copies of the tree by two builders (folders, umask,
                language, time zone, home and, as root, user), with diffoscope's report.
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
         "reproducible": ["cpack", "dpkg-deb", "ar", "git", "diffoscope"],
         "copyright": ["cpack", "dpkg-deb"]}


def run(*argv, **kwargs):
    # What is read of another program's output is read in the C locale; a build may be given its own.
    kwargs.setdefault("env", dict(os.environ, LC_ALL="C"))
    result = subprocess.run(argv, capture_output=True, text=True, **kwargs)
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
    """The package's copyright file, read with Debian's DEP-5 parser, against the tree: it names each file of the
    tree the package is made of that is not the project's own (the embedded faces, the AppStream data), under the
    licence the tree gives it, and nothing that is not in the tree; it has a Source: field and one name per licence."""
    from debian import copyright as dep5
    root = os.path.join(tmp, "root")
    code, out = run("dpkg-deb", "-x", deb, root)
    if code:
        sys.exit(out)
    with open(os.path.join(root, "usr", "share", "doc", "zorvane-help", "copyright"), encoding="utf-8") as f:
        text = f.read()
    problems = []
    try:
        parsed = dep5.Copyright(text.splitlines(keepends=True), strict=True)
    except (ValueError, dep5.Error) as e:
        print(text)
        print(f"not a DEP-5 file: {e}")
        return False
    if not parsed.header.source:
        problems.append("no Source: field")
    named = {}
    for paragraph in parsed.all_files_paragraphs():
        for pattern in paragraph.files:
            named[pattern] = paragraph.license.synopsis
    used = {p.license.synopsis for p in parsed.all_files_paragraphs()}
    defined = [p.license.synopsis for p in parsed.all_license_paragraphs()]
    problems += [f"licence text given twice: {n}" for n in sorted({n for n in defined if defined.count(n) > 1})]
    problems += [f"licence used without its text: {n}" for n in sorted(used - set(defined))]
    # One licence, one name: SIL-OFL-1.1 and OFL-1.1, say.
    short = {}
    for name in used | set(defined):
        short.setdefault(re.sub(r"^(sil-)", "", name.lower()), set()).add(name)
    problems += [f"one licence under two names: {' and '.join(sorted(v))}" for v in short.values() if len(v) > 1]
    problems += [f"names what is not in the tree: {p}" for p in sorted(named)
                 if p != "*" and not os.path.exists(os.path.join(source_dir, p))]
    # What the tree says of the files the package holds that are not the project's own: .reuse/dep5.
    with open(os.path.join(source_dir, ".reuse", "dep5"), encoding="utf-8") as f:
        tree = dep5.Copyright(f)
    spdx = {"GPL-2.0-or-later": "GPL-2+", "GPL-3.0-or-later": "GPL-3+"}
    faces = [os.path.join("resources", "fonts", f) for f in os.listdir(os.path.join(source_dir, "resources", "fonts"))
             if f.endswith(".ttf")]
    metainfo = [os.path.join("resources", "platform", "linux", f)
                for f in os.listdir(os.path.join(source_dir, "resources", "platform", "linux"))
                if f.endswith(".metainfo.xml.in")]
    if not faces or not metainfo:
        problems.append(f"the tree {source_dir} has no faces or no AppStream data: not the source folder?")
    for path in sorted(faces + metainfo):
        stanza = tree.find_files_paragraph(path)
        want = spdx.get(stanza.license.synopsis, stanza.license.synopsis) if stanza else None
        if path not in named:
            problems.append(f"not named: {path}")
        elif want and named[path] != want:
            problems.append(f"{path}: {named[path]}, though the tree says {want}")
    print("named in the copyright file: " + ", ".join(f"{p} ({l})" for p, l in named.items()))
    print("\n".join(problems) or "every face and the AppStream data named, under the tree's licence; nothing else")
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


def cache_value(build_dir, name):
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.rstrip("\n").split("=", 1)[1]
    return ""


# The two builders: another folder, umask, language, time zone, home and (as root) user each.
BUILDERS = [
    {"umask": 0o022, "LANG": "C.UTF-8", "TZ": "UTC", "user": None},
    {"umask": 0o002, "LANG": "fr_FR.UTF-8", "TZ": "Asia/Tehran", "user": "nobody"},
]


def build_twice(source_dir, build_dir, tmp, make):
    """Builds the tree twice from copies in two folders, as two builders; make(folder, env, as_user) runs one build
    and returns the artefact's path. Returns both paths."""
    code, epoch = run("git", "-C", source_dir, "log", "-1", "--format=%ct")
    if code:
        sys.exit(f"{source_dir} is no git checkout: {epoch}")
    os.chmod(tmp, 0o755)  # the second builder reads and writes in it
    files = run("git", "-C", source_dir, "ls-files", "-z", "--cached", "--others", "--exclude-standard")[1]
    made = []
    for n, builder in enumerate(BUILDERS):
        folder = os.path.join(tmp, f"builder{n + 1}")
        tree = os.path.join(folder, "zorvane-help")
        for rel in filter(None, files.split("\0")):
            if os.path.isfile(os.path.join(source_dir, rel)) and not rel.startswith("build"):
                os.makedirs(os.path.dirname(os.path.join(tree, rel)), exist_ok=True)
                # Times of the copy, not the tree's: each builder's checkout has its own.
                shutil.copy(os.path.join(source_dir, rel), os.path.join(tree, rel))
        # No git in the copies: the time stamp comes as a source archive's does.
        with open(os.path.join(tree, ".source-date-epoch"), "w") as f:
            f.write(epoch.strip() + "\n")
        home = os.path.join(folder, "home")
        os.makedirs(home)
        env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "SOURCE_DATE_EPOCH"))}
        env.update(LANG=builder["LANG"], LC_ALL=builder["LANG"], TZ=builder["TZ"], HOME=home)
        as_user = []
        if builder["user"] and os.geteuid() == 0 and shutil.which("setpriv"):
            run("chown", "-R", builder["user"], folder)
            as_user = ["setpriv", f"--reuid={builder['user']}", "--regid=nogroup", "--clear-groups", "--"]
        old = os.umask(builder["umask"])
        try:
            made.append(make(tree, env, as_user))
        finally:
            os.umask(old)
    return made


def diffoscope(first, second):
    if not shutil.which("diffoscope"):
        return "diffoscope is not installed (tools/install-deps.sh installs it)"
    return run("diffoscope", "--no-progress", "--text", "-", first, second)[1]


def check_reproducible(build_dir, tmp, source_dir):
    missing = [b["LANG"] for b in BUILDERS if run("sh", "-c", f'LC_ALL={b["LANG"]} locale 2>&1 >/dev/null')[1]]
    if missing:
        sys.exit("missing locale: " + ", ".join(missing) + " (tools/install-deps.sh generates it)")

    def make(tree, env, as_user):
        build = os.path.join(os.path.dirname(tree), "build")
        for argv in (["cmake", "-S", tree, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DZORVANE_BUILD_TESTS=OFF",
                      "-DZORVANE_CONTACT_ADDRESS=" + cache_value(build_dir, "ZORVANE_CONTACT_ADDRESS")],
                     ["cmake", "--build", build, "-j4"], ["cpack", "-G", "DEB", "-B", os.path.join(build, "out")]):
            code, out = run(*as_user, *argv, env=env, cwd=build if argv[0] == "cpack" else tree)
            if code:
                sys.exit(f"{' '.join(argv)} failed (exit {code}):\n{out[-6000:]}")
        debs = [f for f in os.listdir(os.path.join(build, "out")) if f.endswith(".deb")]
        return os.path.join(build, "out", debs[0])

    first, second = build_twice(source_dir, build_dir, tmp, make)
    with open(first, "rb") as a, open(second, "rb") as b:
        if a.read() == b.read():
            print(f"{os.path.basename(first)}: the same bytes from two builds (" +
                  "; ".join(f"umask {b['umask']:03o}, {b['LANG']}, TZ {b['TZ']}, user {b['user'] or 'the caller'}"
                            for b in BUILDERS) + ")")
            return True
    table_a, digests_a, listings_a = members(first)
    table_b, digests_b, listings_b = members(second)
    print("the two packages differ.\nar members, first:\n" + table_a + "second:\n" + table_b)
    for part in listings_a:
        diff = list(difflib.unified_diff(listings_a[part].splitlines(), listings_b[part].splitlines(),
                                         f"first {part}", f"second {part}", n=0, lineterm=""))
        print("\n".join(diff) if diff else f"{part}: the same")
    print("diffoscope:\n" + diffoscope(first, second))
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
            ok = check_reproducible(build_dir, tmp, sys.argv[3])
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
