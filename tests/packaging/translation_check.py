#!/usr/bin/env python3
"""The build's check of translations/qt_zh_CN.ts passes it as it is and fails a copy with one
message spoiled: left unfinished, emptied, or with a mnemonic not as "(&X)" at the end.

    translation_check.py SOURCE_DIR
"""

import os
import subprocess
import sys
import tempfile

# What each spoiled copy puts in place of the first translation of 剪切(&T) (QLineEdit's Cu&t).
CASES = {
    "as it is": None,
    "unfinished": '<translation type="unfinished">剪切(&amp;T)</translation>',
    "empty": "<translation></translation>",
    "another mnemonic": "<translation>剪切(&amp;X)</translation>",
    "mnemonic inside": "<translation>剪(&amp;T)切</translation>",
}


def main():
    source = sys.argv[1]
    checker = os.path.join(source, "cmake", "check_translation.py")
    with open(os.path.join(source, "translations", "qt_zh_CN.ts"), encoding="utf-8") as f:
        text = f.read()
    original = "<translation>剪切(&amp;T)</translation>"
    if original not in text:
        sys.exit(f"FAIL: no {original} to spoil")
    faults = 0
    with tempfile.TemporaryDirectory() as work:
        for case, spoiled in CASES.items():
            path = os.path.join(work, "qt_zh_CN.ts")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text if spoiled is None else text.replace(original, spoiled, 1))
            run = subprocess.run([sys.executable, checker, path], capture_output=True, text=True)
            good = (run.returncode == 0) == (spoiled is None)
            if spoiled is not None:
                good = good and "Cu&t" in run.stderr
            print(("PASS: " if good else "FAIL: ") + case + ": " + run.stderr.strip())
            faults += not good
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
