#!/usr/bin/env python3
"""cmake/release.py's Debian changelog on small changelogs: text as written (backslashes, semicolons,
brackets), English paragraphs wrapped again and Chinese ones kept, every release newest first
with its weekday, the unreleased section left out.

    debian_changelog.py <source dir>
"""

import os
import sys

# Nothing written into the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(sys.argv[1], "cmake"))
import release  # noqa: E402

MAINTAINER = "Someone <someone@example.invalid>"
SIGNED = f" -- {MAINTAINER}  "

# (case, CHANGELOG.md, the Debian changelog)
CASES = [
    ("a path and a list, wrapped again",
     "## [1.2.0] - 2027-03-01\n\n### Fixed\n\n"
     "- A path such as C:\\Users\\ and a list a; b [c; d] stay as written, even where the line\n"
     "  is wrapped again.\n",
     "giftboard (1.2.0) unstable; urgency=medium\n\n  [ Fixed ]\n\n"
     "  * A path such as C:\\Users\\ and a list a; b [c; d] stay as written, even where\n"
     "    the line is wrapped again.\n\n" + SIGNED + "Mon, 01 Mar 2027 00:00:00 +0000\n"),
    ("Chinese kept as written",
     "## [1.2.0] - 2027-03-01\n\n### 修正\n\n"
     "- 路径 C:\\Users\\ 和 a；b; c 照原样，\n  不重新折行。\n",
     "giftboard (1.2.0) unstable; urgency=medium\n\n  [ 修正 ]\n\n"
     "  * 路径 C:\\Users\\ 和 a；b; c 照原样，\n    不重新折行。\n\n"
     + SIGNED + "Mon, 01 Mar 2027 00:00:00 +0000\n"),
    ("two releases, the unreleased left out",
     "# Changelog\n\nIntro [link](x).\n\n## [Unreleased]\n\n### Added\n\n- Not yet.\n\n"
     "## [1.1.0] - 2028-02-29\n\n### Added\n\n- Second.\n\n"
     "## [1.0.0] - 2026-12-16\n\n### Added\n\n- First.\n",
     "giftboard (1.1.0) unstable; urgency=medium\n\n  [ Added ]\n\n  * Second.\n\n"
     + SIGNED + "Tue, 29 Feb 2028 00:00:00 +0000\n\n"
     "giftboard (1.0.0) unstable; urgency=medium\n\n  [ Added ]\n\n  * First.\n\n"
     + SIGNED + "Wed, 16 Dec 2026 00:00:00 +0000\n"),
]


def main():
    faults = 0
    for case, markdown, expected in CASES:
        got = release.debian_changelog(markdown, MAINTAINER)
        if got == expected:
            print(f"PASS: {case}")
        else:
            faults += 1
            print(f"FAIL: {case}\n--- expected\n{expected}--- got\n{got}---")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
