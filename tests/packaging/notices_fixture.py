#!/usr/bin/env python3
"""cmake/third_party_notices.py on a small stand-in for Qt's source package, without the Windows
Qt: bundled code that a linked file includes under an #if only the compiler could judge, or by a
bare name from another library's folder (tinycbor's <cborencoder.c>), has its notice; code no
linked file reaches has none; a linked member traced to no source lets every record stand for it.

    notices_fixture.py <source dir>
"""

import json
import os
import subprocess
import sys
import tarfile
import tempfile

VERSION = "5.15.8+fixture"

# The linked object's source: each bundled library it takes in, in a way that once lost its
# notice (an && before an ||, a line continued by "\", a bare name found only elsewhere).
QTHING = """\
#include <QtCore/private/qthing_p.h>
#if defined(Q_OS_LINUX) && QT_CONFIG(alpha) || defined(Q_OS_WIN)
#  include "../../3rdparty/alpha/alpha.c"
#endif
#if defined(Q_OS_MACOS) && \\
    QT_CONFIG(beta) || defined(Q_OS_WIN)
#  include "../../3rdparty/beta/beta.c"
#endif
#include <gamma.c>
"""

SOURCES = {
    "src/corelib/tools/qthing.cpp": QTHING,
    "src/corelib/tools/qthing_p.h": "#include <stddef.h>\n",
    "src/corelib/tools/qother.cpp": '#include "../../3rdparty/delta/delta.c"\n',
    "LICENSE.LGPL3": "GNU LESSER GENERAL PUBLIC LICENSE (stand-in)\n",
    "LICENSE.GPL3": "GNU GENERAL PUBLIC LICENSE Version 3 (stand-in)\n",
    "LICENSE.GPL2": "GNU GENERAL PUBLIC LICENSE Version 2 (stand-in)\n",
    "debian/source/format": "3.0 (native)\n",
    "debian/rules": "#!/usr/bin/make -f\n",
    "debian/control": "Source: qtbase-opensource-src\nMaintainer: Nobody <nobody@example.invalid>\n"
                      "Standards-Version: 4.6.2\n\nPackage: stand-in\nArchitecture: all\n"
                      "Description: stand-in\n stand-in\n",
    "debian/changelog": f"qtbase-opensource-src ({VERSION}) unstable; urgency=medium\n\n"
                        "  * Stand-in.\n\n -- Nobody <nobody@example.invalid>  "
                        "Thu, 01 Jan 2026 00:00:00 +0000\n",
}
for library in ("alpha", "beta", "gamma", "delta"):
    folder = f"src/3rdparty/{library}"
    SOURCES[f"{folder}/{library}.c"] = f"int {library};\n"
    SOURCES[f"{folder}/LICENSE"] = f"{library} licence text\n"
    SOURCES[f"{folder}/qt_attribution.json"] = json.dumps({
        "Id": library, "Name": library.title(), "License": "MIT License", "LicenseId": "MIT",
        "LicenseFile": "LICENSE", "Copyright": f"Copyright (C) The {library} authors"})

# (case, members of libQt5Core.a the map names, records the notices must name, must not name)
CASES = [
    ("traced", ["qthing.o"], {"alpha", "beta", "gamma"}, {"delta"}),
    ("untraced member", ["qthing.o", "qmystery.o"], {"alpha", "beta", "gamma", "delta"}, set()),
]


def source_package(work):
    """The kept source package as scripts/windows-qt.sh keeps it: a tar of the .dsc and its
    files."""
    tree = os.path.join(work, "qtbase")
    for name, text in SOURCES.items():
        os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
        with open(os.path.join(tree, name), "w", encoding="utf-8") as f:
            f.write(text)
    subprocess.run(["dpkg-source", "-b", "qtbase"], cwd=work, check=True,
                   stdout=subprocess.DEVNULL)
    kept = os.path.join(work, f"qtbase-opensource-src_{VERSION}.tar")
    with tarfile.open(kept, "w") as tar:
        for name in sorted(os.listdir(work)):
            if name.startswith("qtbase-opensource-src_") and not name.endswith(".tar"):
                tar.add(os.path.join(work, name), arcname=name)
    return kept


def main():
    source_dir = sys.argv[1]
    generator = os.path.join(source_dir, "cmake", "third_party_notices.py")
    faults = []
    with tempfile.TemporaryDirectory() as work:
        kept = source_package(work)
        prefix = os.path.join(work, "qt")
        for case, members, present, absent in CASES:
            link_map = os.path.join(work, "giftboard.map")
            with open(link_map, "w", encoding="utf-8") as f:
                for member in members:
                    f.write(f"{prefix}/lib/libQt5Core.a({member})\n"
                            "                              main.o (qt_thing)\n")
            notices = os.path.join(work, "notices.txt")
            components = os.path.join(work, "components.txt")
            subprocess.run([sys.executable, generator, "--map", link_map, "--qt-prefix", prefix,
                            "--qt-source", kept,
                            "--notice", os.path.join(source_dir, "NOTICE"),
                            "--artwork-licences",
                            os.path.join(source_dir, "data", "debian", "copyright"),
                            "--own", work + "/own", "--output", notices,
                            "--components", components], check=True)
            with open(components, encoding="utf-8") as f:
                named = {line.split("\t")[0].split(" ", 1)[1] for line in f
                         if line.startswith("qt ")}
            with open(notices, encoding="utf-8-sig") as f:
                text = f.read()
            for record in sorted(present - named):
                faults.append(f"{case}: no notice of {record}")
            for record in sorted(absent & named):
                faults.append(f"{case}: a notice of {record}, which nothing linked reaches")
            if text.count(os.path.basename(kept)) < 2:
                faults.append(f"{case}: the notices do not say where {os.path.basename(kept)} "
                              "is offered")
            print(f"{case}: {', '.join(sorted(named))}")
    for fault in faults:
        print("FAIL:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
