#!/usr/bin/env python3
"""Fails the build on a Qt .ts message left untranslated, or whose mnemonic is not "(&X)".

    check_translation.py FILE.ts
"""

import re
import sys
import xml.etree.ElementTree as ET

# "&X" marks a mnemonic; "&&" is a plain ampersand.
MNEMONIC = re.compile(r"(?<!&)&([^&])")


def problems(path):
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            where = f"{name}: {source!r}"
            translation = message.find("translation")
            if translation is None or translation.get("type") or not (translation.text or ""):
                state = "none" if translation is None else translation.get("type") or "empty"
                yield f"{where} is not translated ({state})"
                continue
            text = translation.text
            # As Chinese Windows writes it: the letter, upper case, in brackets at the end.
            marks = MNEMONIC.findall(text)
            if marks and not re.search(r"\(&[A-Z]\)$", text) or len(marks) > 1:
                yield f"{where}: the mnemonic of {text!r} is not one \"(&X)\" at the end"
            wanted = MNEMONIC.findall(source)
            if wanted and [m.upper() for m in wanted] != marks:
                yield f"{where}: {text!r} has not the mnemonic {wanted[0].upper()!r}"


def main():
    found = list(problems(sys.argv[1]))
    for problem in found:
        print(f"{sys.argv[1]}: {problem}", file=sys.stderr)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
