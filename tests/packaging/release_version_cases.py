#!/usr/bin/env python3
"""cmake/release.py version and notes on small trees: the version is CMakeLists.txt's once
CHANGELOG.md's newest release and the metainfo's are that version of one date; any other tree
fails, naming what disagrees.

    release_version_cases.py <source dir>
"""

import pathlib
import subprocess
import sys
import tempfile

SCRIPT = pathlib.Path(sys.argv[1], "cmake", "release.py")
CHANGELOG = "# Changelog\n\n## [Unreleased]\n\n- Later.\n\n## [{}] - {}\n\n### Added\n\n- First.\n"
METAINFO = '<component>\n  <release version="{}" date="{}"/>\n</component>\n'

# (case, project version, CHANGELOG.md's newest, metainfo's newest, expected output or error)
CASES = [
    ("all agree", "1.2.3", ("1.2.3", "2027-03-01"), ("1.2.3", "2027-03-01"), "1.2.3 2027-03-01\n"),
    ("CHANGELOG.md behind", "1.2.4", ("1.2.3", "2027-03-01"), ("1.2.4", "2027-03-01"),
     "CHANGELOG.md's newest section is not"),
    ("the metainfo behind", "1.2.3", ("1.2.3", "2027-03-01"), ("1.2.2", "2027-03-01"),
     "the metainfo's newest release is not 1.2.3"),
    ("another date", "1.2.3", ("1.2.3", "2027-03-01"), ("1.2.3", "2027-03-02"),
     "the metainfo's newest release is not 1.2.3 of 2027-03-01"),
]


def run(root, command):
    return subprocess.run([sys.executable, SCRIPT, command, root], capture_output=True,
                          text=True, check=False)


def main():
    faults = 0
    for case, project, changelog, metainfo, expected in CASES:
        with tempfile.TemporaryDirectory() as root:
            tree = pathlib.Path(root)
            (tree / "data").mkdir()
            (tree / "CMakeLists.txt").write_text(f"project(giftboard\n    VERSION {project}\n)\n")
            (tree / "CHANGELOG.md").write_text(CHANGELOG.format(*changelog))
            (tree / "data" / "a.metainfo.xml").write_text(METAINFO.format(*metainfo))
            version, notes = run(root, "version"), run(root, "notes")
        if expected.endswith("\n"):
            good = (version.returncode == 0 and version.stdout == expected
                    and notes.stdout == "### Added\n\n- First.\n")
        else:
            good = version.returncode != 0 and expected in version.stderr and not version.stdout
        faults += not good
        print(f"{'PASS' if good else 'FAIL'}: {case}"
              + ("" if good else f": {version.stdout!r} {version.stderr!r} {notes.stdout!r}"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
