#!/usr/bin/env python3
"""Writes a ZIP again so that its bytes depend on its members' names, contents and modes only
(docs/releases.md, "Reproducible").

    normalise_zip.py <epoch> <file.zip>...
"""
import os
import sys
import time
import zipfile


def normalise(path, epoch):
    date_time = time.gmtime(epoch)[:6]
    with zipfile.ZipFile(path) as source:
        members = [(info, source.read(info)) for info in source.infolist()]
    members.sort(key=lambda member: member[0].filename)
    temporary = path + ".normalising"
    with zipfile.ZipFile(temporary, "w") as target:
        for info, data in members:
            entry = zipfile.ZipInfo(info.filename, date_time)
            entry.external_attr = info.external_attr
            entry.create_system = 3
            entry.compress_type = zipfile.ZIP_STORED if info.is_dir() else zipfile.ZIP_DEFLATED
            target.writestr(entry, data, compresslevel=9)
    os.replace(temporary, path)


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    epoch = int(sys.argv[1])
    for path in sys.argv[2:]:
        normalise(path, epoch)
    return 0


if __name__ == "__main__":
    sys.exit(main())
