#!/usr/bin/env python3
"""What a release reads from the tree and from Debian's control files, read here alone
(docs/releases.md). ROOT is a source tree.

    release.py version ROOT | notes ROOT | debian-changelog CHANGELOG.md OUTPUT "NAME <ADDRESS>"
    release.py field FILE NAME | dsc-files DSC
"""

import datetime
import email.utils
import pathlib
import re
import sys
import textwrap

RELEASE = re.compile(r"## \[([0-9]+\.[0-9]+\.[0-9]+)\] - ([0-9]{4})-([0-9]{2})-([0-9]{2})")


def releases(markdown):
    """CHANGELOG.md's releases, newest first: (version, date, lines of its section)."""
    found, lines = [], None
    for line in markdown.split("\n"):
        if line.startswith("## "):
            release = RELEASE.fullmatch(line)
            lines = [] if release else None
            if release:
                found.append((release.group(1), datetime.date(*map(int, release.groups()[1:])),
                              lines))
        elif lines is not None:
            lines.append(line)
    return found


def newest(root):
    """The project's version (CMakeLists.txt, the one place it is written), its date and notes,
    once CHANGELOG.md's newest release and the metainfo's are that version of one date."""
    root = pathlib.Path(root)
    project = re.search(r"^project\(giftboard\s+VERSION ([0-9]+\.[0-9]+\.[0-9]+)\s",
                        (root / "CMakeLists.txt").read_text(encoding="utf-8"), re.M)
    if not project:
        sys.exit("release: no project version in CMakeLists.txt")
    version = project.group(1)
    found = releases((root / "CHANGELOG.md").read_text(encoding="utf-8"))
    if not found or found[0][0] != version:
        sys.exit(f'release: CHANGELOG.md\'s newest section is not "## [{version}] - <date>"')
    date = found[0][1].isoformat()
    metainfos = sorted((root / "data").glob("*.metainfo.xml"))
    for metainfo in metainfos or [root / "data" / "*.metainfo.xml"]:
        release = metainfo.is_file() and re.search(r'<release version="([^"]*)" date="([^"]*)"',
                                                   metainfo.read_text(encoding="utf-8"))
        if not release or release.groups() != (version, date):
            sys.exit(f"release: the metainfo's newest release is not {version} of {date}, as "
                     "CHANGELOG.md has it")
    return version, date, "\n".join(found[0][2]).strip("\n")


def wrapper(first, pad):
    """Lines of at most 80 characters, broken at spaces only; a long word keeps a line of its
    own."""
    wrapper = textwrap.TextWrapper(80, initial_indent=first, subsequent_indent=pad,
                                   expand_tabs=False, replace_whitespace=False,
                                   break_long_words=False, break_on_hyphens=False)
    wrapper.wordsep_simple_re = re.compile(r"( +)")
    return wrapper


def debian_changelog(markdown, maintainer):
    """CHANGELOG.md's releases as a Debian changelog: the version has no Debian revision, so it
    is a native package's, read in Debian's own format. An English paragraph is wrapped again at
    80 columns, a Chinese one kept as written; the text is taken as it is."""
    entries = []
    for version, date, lines in releases(markdown):
        text, paragraph, english = [], None, False

        def flush():
            nonlocal paragraph
            if paragraph:
                first, pad, words = paragraph
                if english:
                    words = " ".join(w for w in " ".join(words).split(" ") if w)
                    text.extend(wrapper(first, pad).wrap(words))
                else:
                    text.extend([first + words[0]] + [pad + w for w in words[1:]])
            paragraph = None

        for line in lines:
            heading, item = re.fullmatch(r"### (.*)", line), re.fullmatch(r"- (.*)", line)
            continued = re.fullmatch(r"  +(.*)", line)
            if heading:
                flush()
                text.append(f"  [ {heading.group(1)} ]")
                english = re.fullmatch(r"[A-Za-z ]+", heading.group(1)) is not None
            elif item:
                flush()
                paragraph = ("  * ", "    ", [item.group(1)]) if item.group(1) else None
            elif line and paragraph:
                paragraph[2].append(continued.group(1) if continued else line)
            elif line:
                paragraph = ("  ", "  ", [line])
            else:
                flush()
                if text and text[-1]:
                    text.append("")
        flush()
        while text and not text[-1]:
            text.pop()
        stamp = email.utils.format_datetime(
            datetime.datetime.combine(date, datetime.time(), datetime.timezone.utc))
        entries.append(f"giftboard ({version}) unstable; urgency=medium\n\n"
                       + "".join(f"{line}\n" for line in text)
                       + f"\n -- {maintainer}  {stamp}\n")
    return "\n".join(entries)


def control(path, kind="Deb822"):
    """The first paragraph of a Debian control file (.buildinfo, .dsc; signed or not), read by
    python3-debian's class of that name; only the control commands need the package."""
    from debian import deb822
    with open(path, encoding="utf-8", errors="replace") as f:
        return getattr(deb822, kind)(f)


def main(command, *args):
    if command in ("version", "notes") and len(args) == 1:
        version, date, notes = newest(args[0])
        print(f"{version} {date}" if command == "version" else notes)
    elif command == "debian-changelog" and len(args) == 3:
        text = debian_changelog(pathlib.Path(args[0]).read_text(encoding="utf-8"), args[2])
        if not text:
            sys.exit(f"release: no release in {args[0]}")
        pathlib.Path(args[1]).write_text(text, encoding="utf-8", newline="\n")
    elif command == "field" and len(args) == 2:
        # A multi-line field one entry a line, without the separating commas.
        value = control(args[0]).get(args[1], "")
        lines = value.split("\n")
        print("\n".join(line.strip().removesuffix(",") for line in lines if line.strip()))
    elif command == "dsc-files" and len(args) == 1:
        for entry in control(args[0], "Dsc").get("Checksums-Sha256", []):
            print(entry["sha256"], entry["size"], entry["name"])
    else:
        sys.exit(__doc__.strip())


if __name__ == "__main__":
    main(*sys.argv[1:] or ["help"])
