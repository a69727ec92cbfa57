#!/usr/bin/env python3
"""Holds THIRD-PARTY-NOTICES.txt against what giftboard.exe was linked from, independently of how
the notices were made: every archive and object file the linker's map names, the bundled
libraries Qt's configuration says it compiled in, and the texts the licences ask for must each
have their notice. Then it damages copies of the notices, one way a case, and expects each to be
caught, so that a check that passes everything cannot pass unseen.

    check_notices.py <giftboard.map> <Qt prefix> <THIRD-PARTY-NOTICES.txt> <own dir>...
"""

import glob
import os
import re
import subprocess
import sys

# Qt's bundled libraries: the archive Qt builds each into, the configure feature that compiles it
# in (with system-<feature> off), the module that then holds it, and its attribution record.
BUNDLED = [
    # (archive, feature, module, record id)
    ("libqtfreetype.a", "freetype", "gui", "freetype"),
    ("libqtharfbuzz.a", "harfbuzz", "gui", "harfbuzz-ng"),
    ("libqtlibpng.a", "png", "gui", "libpng"),
    ("libqtpcre2.a", "pcre2", "core", "pcre2"),
    ("libqtlibjpeg.a", "jpeg", None, "libjpeg"),
    (None, "zlib", "core", "zlib"),
    (None, "doubleconversion", "core", "doubleconversion"),
    (None, "textmarkdownreader", "gui", "md4c"),
]
# Objects of bundled libraries that Qt compiles into its modules rather than into archives of
# their own.
MEMBERS = {
    "adler32.o": "zlib", "deflate.o": "zlib", "inflate.o": "zlib",
    "bignum-dtoa.o": "doubleconversion", "double-to-string.o": "doubleconversion",
    "strtod.o": "doubleconversion", "md4c.o": "md4c",
    # Qt Core compiles tinycbor's sources by including them (<cborencoder.c>).
    "qcborcommon.o": "tinycbor", "qcborstreamreader.o": "tinycbor",
    "qcborstreamwriter.o": "tinycbor",
    "qrc_qmake_webgradients.o": "webgradients",
}
# Texts the notices must hold whatever is linked: Qt's licence in full, the GPL texts it refers
# to, the FreeType credit its licence asks for, and where Qt's source is.
TEXTS = {
    "LGPLv3": ["GNU LESSER GENERAL PUBLIC LICENSE", "Version 3, 29 June 2007",
               "6. Revised Versions of the GNU Lesser General Public License."],
    "GPLv3": ["GNU GENERAL PUBLIC LICENSE\n                       Version 3, 29 June 2007",
              "How to Apply These Terms to Your New Programs"],
    "GPLv2": ["Version 2, June 1991", "END OF TERMS AND CONDITIONS"],
    "FreeType credit": ["Portions of this software are copyright (C)",
                        "The FreeType Project (www.freetype.org).  All rights reserved."],
    "FreeType licence": ["The FreeType Project LICENSE"],
    "Qt's source": ["scripts/windows-qt.sh", "GIFTBOARD_QT_SOURCE"],
    "the source's place": ["offered at the same place as the program"],
}


def parse_map(path):
    members, loaded = {}, set()
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.match(r"^(\S.*\.a)\(([^()]+)\)", line)
            if m:
                members.setdefault(os.path.normpath(m.group(1)), set()).add(m.group(2))
            elif line.startswith("LOAD ") and not line.rstrip().endswith(".a"):
                loaded.add(os.path.normpath(line[5:].strip()))
    return members, loaded


def under(path, folder):
    path, folder = os.path.realpath(path), os.path.realpath(folder)
    return path.startswith(folder + os.sep)


def enabled_features(prefix):
    """Qt's configure result, as its module files record it."""
    features = {}
    for path in glob.glob(os.path.join(prefix, "mkspecs", "modules", "qt_lib_*_private.pri")):
        with open(path, encoding="utf-8") as f:
            for line in f:
                m = re.match(r"QT\.(\w+)_private\.enabled_features\s*=(.*)", line)
                if m:
                    features[m.group(1)] = set(m.group(2).split())
    return features


def package_of(path):
    for candidate in (os.path.realpath(path), path):
        r = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True)
        if r.returncode == 0:
            return r.stdout.split(":")[0].split(",")[0].strip()
    return None


def required(map_path, prefix, own):
    """What the notices must hold, as (what, why) pairs: a record id in a "Bundled in Qt" heading
    [id], a package in a "MinGW-w64 runtime" heading, or a text."""
    members, loaded = parse_map(map_path)
    needs = []
    linked_modules = set()
    for archive, taken in sorted(members.items()):
        name = os.path.basename(archive)
        if any(under(archive, o) for o in own):
            continue
        if under(archive, prefix):
            m = re.match(r"libQt5(\w+)\.a$", name)
            if m:
                linked_modules.add(m.group(1).lower())
                needs.append(("text:LGPLv3", f"{name} is Qt"))
                for member in sorted(taken & set(MEMBERS)):
                    needs.append((f"id:{MEMBERS[member]}", f"{name}({member}) is linked"))
                continue
            rule = [r for r in BUNDLED if r[0] == name]
            if rule:
                needs.append((f"id:{rule[0][3]}", f"{name} is linked"))
            elif "/plugins/" in archive:
                needs.append(("text:LGPLv3", f"{name} is a Qt plug-in"))
            else:
                needs.append(("unknown", f"{name} from Qt has no rule here: which library?"))
        else:
            needs.append((f"package:{package_of(archive)}", f"{name} is linked"))
    for path in sorted(loaded):
        if not any(under(path, o) for o in own) and not under(path, prefix):
            needs.append((f"package:{package_of(path)}", f"{os.path.basename(path)} is linked"))
    features = enabled_features(prefix)
    for _, feature, module, record in BUNDLED:
        if module and module in linked_modules:
            enabled = features.get(module, set())
            if feature in enabled and f"system-{feature}" not in enabled:
                needs.append((f"id:{record}", f"Qt {module} is configured with {feature}"))
    for name in TEXTS:
        needs.append((f"text:{name}", "always"))
    return needs


def missing(needs, notices):
    headings = re.findall(r"^(Bundled in Qt: .*|MinGW-w64 runtime: .*)$", notices, re.M)
    ids = {i for h in headings for i in re.findall(r"\[([\w.-]+)\]$", h)}
    packages = {p.strip() for h in headings if h.startswith("MinGW")
                for p in h.split(":", 1)[1].split(",")}
    faults = []
    for what, why in needs:
        kind, _, name = what.partition(":")
        if kind == "id" and name not in ids:
            faults.append(f"no notice of {name} ({why})")
        elif kind == "package" and name not in packages:
            faults.append(f"no copyright of package {name} ({why})")
        elif kind == "text" and not all(t in notices for t in TEXTS[name]):
            faults.append(f"no {name} text ({why})")
        elif kind == "unknown":
            faults.append(why)
    return faults


def without_section(notices, heading_pattern):
    parts = re.split(r"(?m)^(?==+\n)", notices)
    kept = [p for p in parts if not re.search(heading_pattern, p.split("\n")[1] if "\n" in p
                                              else "")]
    return "".join(kept)


def main():
    map_path, prefix, notices_path, *own = sys.argv[1:]
    with open(notices_path, encoding="utf-8-sig") as f:
        notices = f.read().replace("\r\n", "\n")
    needs = required(map_path, prefix, own)
    print(f"{len(needs)} requirements from {map_path} and Qt's configuration")
    for what, why in needs:
        print(f"  {what:40} {why}")
    faults = missing(needs, notices)
    for fault in faults:
        print("FAIL:", fault)
    if faults:
        return 1

    # Damaged notices, one requirement taken out a case, each of which the check must catch.
    damaged = {}
    for what, _ in needs:
        kind, _, name = what.partition(":")
        if kind == "id":
            damaged[what] = without_section(notices, r"\[" + re.escape(name) + r"\]$")
        elif kind == "package":
            damaged[what] = without_section(notices, r"^MinGW-w64 runtime: .*\b"
                                            + re.escape(name) + r"\b")
        elif kind == "text":
            damaged[what] = notices.replace(TEXTS[name][-1], "")
    uncaught = [case for case, text in damaged.items() if not missing(needs, text)]
    for case in uncaught:
        print("FAIL: the check passes notices without", case)
    if uncaught:
        return 1
    print(f"PASS: every linked component has its notice; {len(damaged)} damaged copies caught")
    return 0


if __name__ == "__main__":
    sys.exit(main())
