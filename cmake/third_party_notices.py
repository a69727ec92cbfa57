#!/usr/bin/env python3
"""Writes the third-party notices of the Windows program from what its link really took in.

The linker map of giftboard.exe names every archive member and object file it linked. Members of
the static Qt's archives are traced back to their sources in Qt's kept source package, and from
there through all their #include lines, whatever #if they stand under (Qt compiles several
bundled libraries by including their sources), and every attribution record of Qt
(qt_attribution.json) whose files are reached is listed with its licence files; a member traced
to no source lets every record stand for it. Files of the MinGW-w64 runtime bring the copyright
file of the Debian package that owns them. Qt's own licence (LGPLv3, with the GPL texts it refers
to), the credits of NOTICE and every licence text these name follow. The output is the same for
the same inputs: sorted, with nothing of the machine that built it.

    third_party_notices.py --map MAP --qt-prefix DIR --qt-source TAR --notice NOTICE
        --artwork-licences FILE --own DIR... --output FILE [--components FILE]
"""

import argparse
import glob
import json
import os
import re
import subprocess
import sys
import tarfile
import tempfile

SOURCE_EXTENSIONS = (".c", ".cpp", ".cc", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
RULE = "=" * 78


def parse_map(path):
    """The files the link loaded, and the members it took from each archive. The map's headings
    follow the linker's locale: only the lines' forms count. An archive member starts a line of
    its own in the first part ("archive(member)"), a loaded file a LOAD line."""
    loaded, members = [], {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("LOAD "):
                loaded.append(line[5:].strip())
                continue
            m = re.match(r"^(\S.*\.a)\(([^()]+)\)", line)
            if m:
                members.setdefault(os.path.normpath(m.group(1)), set()).add(m.group(2))
    # An object file given on its own is linked whole; an archive only for its members.
    linked = {os.path.normpath(p) for p in loaded if not p.endswith(".a")}
    linked |= set(members)
    return linked, members


def under(path, folder):
    path, folder = os.path.realpath(path), os.path.realpath(folder)
    return path == folder or path.startswith(folder + os.sep)


def read_records(src):
    records = []
    for path in sorted(glob.glob(os.path.join(src, "**", "qt_attribution.json"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            data = json.loads(f.read(), strict=False)
        for record in data if isinstance(data, list) else [data]:
            record["_dir"] = os.path.dirname(path)
            records.append(record)
    return records


def record_scope(record):
    """The files a record covers: its Files, its Path, or its whole folder."""
    folder = record["_dir"]
    root = os.path.normpath(os.path.join(folder, record.get("Path") or "."))
    names = record.get("Files")
    if isinstance(names, list):
        names = " ".join(names)
    if names:
        files = [os.path.join(root, n) for n in re.split(r"[,\s]+", names) if n]
    elif os.path.isfile(root):
        files = [root]
    else:
        return {os.path.join(d, n) for d, _, ns in os.walk(root) for n in ns}
    # Files made from a listed one keep its stem (webgradients.css, webgradients.binaryjson).
    scope = set()
    for f in files:
        scope.add(f)
        stem = os.path.splitext(os.path.basename(f))[0]
        scope.update(glob.glob(os.path.join(glob.escape(os.path.dirname(f)), stem + ".*")))
    return scope


class Tree:
    """Qt's sources, indexed by file name, for following #include lines. Every #include counts,
    whatever #if it stands under: a notice too many does no harm, a missing one does, and only
    the compiler could tell which branch it took."""

    def __init__(self, src):
        self.src = os.path.join(src, "src")
        self.by_name = {}
        for d, _, names in os.walk(self.src):
            for n in names:
                self.by_name.setdefault(n, []).append(os.path.join(d, n))

    def sources_of(self, archive, member):
        """The sources an archive member may come from: those of its name outside tests and
        examples; of several (a plug-in's main.cpp), those in a folder the archive is named by
        (libqgif.a, src/plugins/imageformats/gif)."""
        stem, _ = os.path.splitext(member)
        if stem.startswith("qrc_qmake_"):
            # A resource qmake made from "<name>.files = …" in a project file.
            found = self.qmake_resource(stem[len("qrc_qmake_"):])
        elif stem.startswith("qrc_"):
            found = self.by_name.get(stem[4:] + ".qrc", [])
        elif stem.endswith("_plugin_resources"):
            # qmake's call of a static plug-in's resource initialisers (resources_functions.prf):
            # it includes qglobal.h only, its resources are qrc_ members of their own.
            found = self.by_name.get("qglobal.h", [])
        elif stem.startswith("moc_"):
            # moc's output for a header: the header, and what it includes.
            found = self.by_name.get(stem[4:] + ".h", [])
        else:
            found = [p for ext in SOURCE_EXTENSIONS for p in self.by_name.get(stem + ext, [])]
        found = [p for p in found if not re.search(r"/(tests?|examples)/", p[len(self.src):])]
        if len(found) > 1:
            library = os.path.splitext(os.path.basename(archive))[0].lower()
            named = [p for p in found if os.path.basename(os.path.dirname(p)).lower() in library]
            found = named or found
        return found

    def qmake_resource(self, name):
        found = []
        pattern = re.compile(r"^\s*" + re.escape(name) + r"\.files\s*\+?=(.*)$", re.M)
        for ext in (".pro", ".pri"):
            for project in (p for n, ps in self.by_name.items() if n.endswith(ext) for p in ps):
                with open(project, encoding="utf-8", errors="replace") as f:
                    for files in pattern.findall(f.read()):
                        for entry in files.split():
                            found += self.by_name.get(os.path.basename(entry), [])
        return found

    def resolve(self, includer, name):
        """The files an #include may mean: the one beside the includer, or else every file of
        Qt's of that name, as the include paths qmake gave (<cborencoder.c>, <zlib.h>) are not
        known here."""
        local = os.path.normpath(os.path.join(os.path.dirname(includer), name))
        if os.path.isfile(local):
            return [local]
        # <QtCore/qstring.h>, <private/qfoo_p.h>: the module forwarding headers are not
        # generated here, so the header is found by its name.
        parts = [p for p in name.split("/") if not re.match(r"^(Qt\w+|private|qpa|\.\.?)$", p)]
        if not parts:
            return []
        candidates = self.by_name.get(parts[-1], [])
        tail = "/" + "/".join(parts)
        return [c for c in candidates if c.endswith(tail)] or candidates

    def reached(self, starts):
        seen, todo = set(), list(starts)
        while todo:
            path = todo.pop()
            if path in seen:
                continue
            seen.add(path)
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
            except OSError:
                continue
            if path.endswith(".qrc"):
                for name in re.findall(r"<file[^>]*>([^<]+)</file>", text):
                    todo.append(os.path.normpath(os.path.join(os.path.dirname(path),
                                                              name.strip())))
                continue
            for name in INCLUDE.findall(text):
                todo.extend(self.resolve(path, name))
        return seen


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read().replace("\r\n", "\n").rstrip("\n") + "\n"


def licence_files(record):
    """The record's licence files, and the files they name beside them (FreeType's FTL.TXT)."""
    names = record.get("LicenseFiles") or ([record["LicenseFile"]] if record.get("LicenseFile")
                                            else [])
    files = []
    for name in names:
        path = os.path.normpath(os.path.join(record["_dir"], name))
        if os.path.isfile(path) and path not in files:
            files.append(path)
    for path in list(files):
        for name in sorted(set(re.findall(r"`?([A-Za-z0-9_-]+\.(?:TXT|txt))'?", read_text(path)))):
            for d, _, ns in sorted(os.walk(os.path.dirname(path))):
                if name in ns and os.path.join(d, name) not in files:
                    files.append(os.path.join(d, name))
                    break
    return files


def owner_package(path):
    for candidate in (os.path.realpath(path), os.path.normpath(path)):
        r = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True)
        if r.returncode == 0:
            return r.stdout.split(":")[0].split(",")[0].strip()
    return None


def common_licences(texts):
    """The texts of /usr/share/common-licenses that the given texts refer to, by file."""
    found = {}
    for text in texts:
        for name in re.findall(r"/usr/share/common-licenses/([A-Za-z0-9.+-]*[A-Za-z0-9+])", text):
            path = os.path.join("/usr/share/common-licenses", name)
            if os.path.isfile(path):
                found.setdefault(os.path.realpath(path), name)
    return found


def row(name, licence):
    """A line of the contents: the name, and its licence in a column of its own."""
    if len(name) < 43:
        return name.ljust(44) + licence + "\n"
    return name + "\n" + " " * 44 + licence + "\n"


def section(title, body=""):
    return f"\n{RULE}\n{title}\n{RULE}\n\n{body}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--map", required=True)
    ap.add_argument("--qt-prefix", required=True)
    ap.add_argument("--qt-source", required=True)
    ap.add_argument("--notice", required=True)
    ap.add_argument("--own", action="append", default=[])
    ap.add_argument("--artwork-licences", required=True)
    ap.add_argument("--output", required=True)
    ap.add_argument("--components")
    args = ap.parse_args()

    linked, members = parse_map(args.map)
    qt_files = sorted(p for p in linked if under(p, args.qt_prefix))
    if not qt_files:
        sys.exit(f"{args.map} names no member of Qt's archives in {args.qt_prefix}")
    runtime_files = sorted(p for p in linked if not under(p, args.qt_prefix)
                           and not any(under(p, o) for o in args.own))

    with tempfile.TemporaryDirectory() as tmp:
        # The kept source package: plain files, checked by scripts/windows-qt.sh.
        with tarfile.open(args.qt_source) as tar:
            names = tar.getnames()
            if any("/" in n or not tar.getmember(n).isfile() for n in names):
                sys.exit(f"{args.qt_source} is not a kept source package (plain files only)")
            tar.extractall(tmp)
        dsc = [n for n in names if n.endswith(".dsc")][0]
        version = dsc[len("qtbase-opensource-src_"):-len(".dsc")]
        subprocess.run(["dpkg-source", "--no-check", "-x", dsc, "src"], cwd=tmp, check=True,
                       stdout=subprocess.DEVNULL)
        src = os.path.join(tmp, "src")
        tree = Tree(src)
        starts, untraced = set(), []
        for archive in qt_files:
            for member in sorted(members.get(archive, ())):
                sources = tree.sources_of(archive, member)
                starts.update(sources)
                if not sources:
                    untraced.append(f"{os.path.basename(archive)}({member})")
        reached = tree.reached(starts)
        records = read_records(src)
        if untraced:
            # What they hold is not known here: every record of Qt's stands for it.
            print("third_party_notices.py: no source found for " + ", ".join(untraced)
                  + ": the notices name every component of Qt's source", file=sys.stderr)
        else:
            records = [r for r in records if record_scope(r) & reached]
        records.sort(key=lambda r: (r.get("Name") or r["Id"]).lower())

        out = []
        out.append(HEADER.format(qt_source=os.path.basename(args.qt_source)))
        out.append(section("Contents / 目录"))
        out.append(row("Qt 5.15.8 (qtbase)", "LGPL-3.0-only (or GPL-2.0, GPL-3.0)"))
        for r in records:
            out.append(row(f"{r.get('Name', r['Id'])} {r.get('Version', '')}".strip(),
                           r.get("LicenseId") or r.get("License", "")))
        packages = {}
        for path in runtime_files:
            package = owner_package(path)
            if package is None:
                sys.exit(f"no Debian package owns {path}, which giftboard.exe links")
            packages.setdefault(package, []).append(os.path.basename(path))
        for package in sorted(packages):
            out.append(row(f"{package} (MinGW-w64 runtime)", "see its copyright below"))
        out.append(row("Artwork (NOTICE)", "Apache-2.0, OFL-1.1, Bitstream Vera"))

        out.append(section("Qt 5.15.8 (qtbase " + version + ")", QT_TEXT))
        for r in records:
            lines = [f"{r.get('Name', r['Id'])}"]
            for field in ("Description", "QtUsage", "Version", "Homepage", "License",
                          "LicenseId", "Copyright"):
                if r.get(field):
                    value = str(r[field]).strip().replace("\n", "\n    ")
                    lines.append(f"  {field}: {value}")
            files = licence_files(r)
            body = "\n".join(lines) + "\n"
            if any("The FreeType Project LICENSE" in read_text(f) for f in files):
                years = re.findall(r"\b(?:19|20)\d\d\b", str(r.get("Copyright", "")))
                body += ("\n  Portions of this software are copyright (C) "
                         f"{max(years) if years else ''} The FreeType Project "
                         "(www.freetype.org).  All rights reserved.\n"
                         "  本程序的部分内容版权归 FreeType 项目所有（www.freetype.org）。\n")
            for f in files:
                body += f"\n--- {os.path.relpath(f, src)} ---\n\n" + read_text(f)
            out.append(section(f"Bundled in Qt: {r.get('Name', r['Id'])} [{r['Id']}]", body))

        texts = []
        copyrights = {}
        for package in sorted(packages):
            path = os.path.realpath(f"/usr/share/doc/{package}/copyright")
            copyrights.setdefault(path, []).append(package)
        for path, owners in sorted(copyrights.items(), key=lambda kv: kv[1]):
            files = sorted({f for p in owners for f in packages[p]})
            text = read_text(path)
            texts.append(text)
            out.append(section(
                "MinGW-w64 runtime: " + ", ".join(owners),
                "Linked into giftboard.exe: " + ", ".join(files) + "\n\n" + text))

        out.append(section("Artwork / 图片 (NOTICE)", read_text(args.notice)))
        text = read_text(args.artwork_licences)
        texts.append(text)
        out.append(section("Licences of the artwork / 图片的许可证", text))
        # Qt's texts of the licences it is offered under.
        licences = [
            ("GNU Lesser General Public License version 3 (Qt)", "LICENSE.LGPL3"),
            ("GNU General Public License version 3 (Qt)", "LICENSE.GPL3"),
            ("GNU General Public License version 2 (Qt)", "LICENSE.GPL2"),
        ]
        given = []
        for title, name in licences:
            text = read_text(os.path.join(src, name))
            given.append(" ".join(text.split()))
            out.append(section(title, text))
        # Debian's copy of a text already given above (the GPLv3, the GPLv2) is not repeated.
        shown = set()
        for path in sorted(common_licences(texts)):
            text = read_text(path)
            if path not in shown and not any(" ".join(text.split()) in g for g in given):
                shown.add(path)
                out.append(section(f"{os.path.basename(path)} ({path})", text))

    text = "".join(out)
    # Notepad before Windows 10 wants the byte-order mark and CRLF.
    with open(args.output, "w", encoding="utf-8-sig", newline="\r\n") as f:
        f.write(text)
    if args.components:
        with open(args.components, "w", encoding="utf-8") as f:
            for r in records:
                f.write(f"qt {r['Id']}\t{r.get('LicenseId') or r.get('License', '')}\n")
            for package in sorted(packages):
                f.write(f"package {package}\t{' '.join(sorted(packages[package]))}\n")


HEADER = """\
青禾陌陌主播计数器（giftboard.exe）所含第三方软件的声明与许可
Third-party notices of giftboard.exe

本文件在构建时根据 giftboard.exe 实际链接的内容生成：它列出程序内含的每个第三方组件、
其版权声明和许可证全文。程序自身的代码按 MIT 许可证发布（见 LICENSE）。

源代码：构建本程序所用的 Qt 5.15.8（qtbase，按 LGPLv3 使用）的源码，与构建时所用的完全相同，
同本程序在同一处免费提供下载；只要本程序还在那里提供，它也一直在那里提供。文件名为：
  {qt_source}
它是 Debian 的源码包：.dsc 文件及其列出的全部文件。

This file is made when the program is built, from what the linker put into giftboard.exe:
every third-party component in it, with its notices and the full text of its licences. The
program's own code is under the MIT licence (LICENSE).

Source code: the exact source of the Qt the program was built with (Qt 5.15.8, qtbase, used
under the LGPLv3) is offered at the same place as the program, at no charge, for as long as
the program is offered there, under this file name:
  {qt_source}
It is Debian's source package: the .dsc file and every file it lists.
"""

QT_TEXT = """\
本程序静态链接了 Qt 5.15.8（qtbase 模块，Debian 源码包 qtbase-opensource-src），按 GNU 宽通用
公共许可证第 3 版（LGPLv3）使用。构建所用的 Qt 源码与本程序在同一处提供（文件名见本文件开头）。
您可以修改 Qt 后重新构建本程序：在 Debian 12 上取得本程序对应版本的源码，把 GIFTBOARD_QT_SOURCE
设为（修改后的）Qt 源码包，把它的 .dsc 的校验值写进 scripts/source-packages.sha256，运行
scripts/windows-qt.sh 构建 Qt，再运行 scripts/windows.sh 构建程序（见源码中的 docs/windows.md）。

The program links Qt 5.15.8 (qtbase, from Debian's source package qtbase-opensource-src)
statically and uses it under the GNU Lesser General Public License version 3; Qt is also
offered under the GPL versions 2 and 3, whose texts follow below. The exact Qt source the
program was built from is offered at the same place as the program (its file name is at the
top of this file). To rebuild the program with a changed Qt: take the program's source of the
same version, on Debian 12 pin the (changed) source package's .dsc in
scripts/source-packages.sha256, run scripts/windows-qt.sh with GIFTBOARD_QT_SOURCE naming it,
then scripts/windows.sh (docs/windows.md).

  The Qt Toolkit is Copyright (C) 2015 The Qt Company Ltd. and other contributors.
  Contact: https://www.qt.io/licensing/
"""

if __name__ == "__main__":
    main()
