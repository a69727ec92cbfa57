#!/usr/bin/env python3
"""Writes CHANGELOG.md's releases as a Debian changelog. The package's version has no Debian
revision, which makes it a native package, and Debian reads the changelog.gz of a native package
in its own format: one entry per release, newest first, each with the release's notes as written
(Chinese, then English) and its date. The unreleased section belongs to no package and is left
out. The text is taken as it is: backslashes, semicolons and brackets included.

    debian_changelog.py CHANGELOG.md OUTPUT "NAME <ADDRESS>"
"""

import datetime
import re
import sys

RELEASE = re.compile(r"## \[([0-9][^]]*)\] - ([0-9]{4})-([0-9]{2})-([0-9]{2})")
WEEKDAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def wrap(text, first, pad):
    """A paragraph as lines of at most 80 characters, broken at spaces, the first starting with
    `first`, the others with `pad`; a word longer than that keeps a line of its own."""
    lines, line, empty = [], first, True
    for word in text.split(" "):
        if not word:
            continue
        candidate = line + word if empty else f"{line} {word}"
        if len(candidate) > 80 and not empty:
            lines.append(line)
            candidate = pad + word
        line, empty = candidate, False
    lines.append(line)
    return "".join(f"{line}\n" for line in lines)


class Entry:
    """One release's notes: an English paragraph is wrapped again, a Chinese one kept as written
    (its lines, wrapped at 100 columns, hold far fewer than 80 characters)."""

    def __init__(self, version, date):
        self.version, self.date, self.text = version, date, ""
        self.english = False
        self.words = self.lines = ""
        self.first = self.pad = "  "

    def start(self, line, first, pad):
        self.flush()
        self.first, self.pad = first, pad
        self.words, self.lines = line, f"{first}{line}\n"

    def extend(self, line):
        self.words += " " + line
        self.lines += f"{self.pad}{line}\n"

    def flush(self):
        if self.words:
            self.text += wrap(self.words, self.first, self.pad) if self.english else self.lines
        self.words = self.lines = ""

    def add(self, line):
        heading = re.fullmatch(r"### (.*)", line)
        item = re.fullmatch(r"- (.*)", line)
        continued = re.fullmatch(r"  +(.*)", line)
        if heading:
            self.flush()
            self.text += f"  [ {heading.group(1)} ]\n"
            # The headings are Chinese or English, as the notes under them.
            self.english = re.fullmatch(r"[A-Za-z ]+", heading.group(1)) is not None
        elif item:
            self.start(item.group(1), "  * ", "    ")
        elif continued and self.words:
            self.extend(continued.group(1))
        elif not line:
            self.flush()
            if self.text and not self.text.endswith("\n\n"):
                self.text += "\n"
        elif self.words:
            self.extend(line)
        else:
            self.start(line, "  ", "  ")

    def close(self, maintainer):
        self.flush()
        text = re.sub(r"\n+\Z", "\n", self.text)
        return (f"giftboard ({self.version}) unstable; urgency=medium\n\n{text}\n"
                f" -- {maintainer}  {self.date}\n\n")


def date_line(year, month, day):
    weekday = WEEKDAYS[datetime.date(year, month, day).weekday()]
    return f"{weekday}, {day:02} {MONTHS[month - 1]} {year} 00:00:00 +0000"


def convert(markdown, maintainer):
    out, entry = "", None
    for line in markdown.split("\n"):
        release = RELEASE.fullmatch(line)
        if release or line.startswith("## "):
            if entry:
                out += entry.close(maintainer)
            entry = None
            if release:
                year, month, day = (int(g) for g in release.groups()[1:])
                entry = Entry(release.group(1), date_line(year, month, day))
        elif entry:
            entry.add(line)
    if entry:
        out += entry.close(maintainer)
    return re.sub(r"\n\n\Z", "\n", out)


def main():
    changelog, output, maintainer = sys.argv[1:]
    with open(changelog, encoding="utf-8") as f:
        out = convert(f.read(), maintainer)
    if not out:
        sys.exit(f"No release in {changelog}")
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(out)


if __name__ == "__main__":
    main()
