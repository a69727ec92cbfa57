#!/bin/sh
# Checks the committed pictures against what the program relies on: sizes,
# colour types, the exact shape of the callout panel and a complete, distinct
# gift set. Needs only python3.
set -eu
cd "$(dirname "$0")/.."
exec python3 - <<'EOF'
import hashlib, os, re, struct, sys
sys.path.insert(0, "tools/artwork")
from generate import png_info, read_rgba

failures = []
def check(ok, what):
    if not ok:
        failures.append(what)

def load(path):
    with open(path, "rb") as f:
        return f.read()

# Icon: one 32x32 32-bit DIB entry.
ico = load("resources/1.ico")
reserved, kind, count = struct.unpack("<HHH", ico[:6])
w, h, _, _, planes, bpp, size, offset = struct.unpack("<BBBBHHII", ico[6:22])
dib_size, dib_w, dib_h, _, dib_bpp = struct.unpack("<IiiHH", ico[offset:offset + 16])
check((reserved, kind, count) == (0, 1, 1), "1.ico: not a one-image icon")
check((w, h, bpp) == (32, 32, 32), "1.ico: entry is not 32x32x32")
check((dib_size, dib_w, dib_h, dib_bpp) == (40, 32, 64, 32), "1.ico: DIB is not 32x32 BGRA")
check(offset + size == len(ico), "1.ico: size mismatch")

# Title strip: RGB without alpha.
check(png_info(load("resources/2.png")) == (410, 173, 8, 2), "2.png: not 410x173 RGB")

# Callout panel: every pixel is either opaque white or fully transparent.
panel = load("resources/11.png")
check(png_info(panel) == (169, 80, 8, 6), "11.png: not 169x80 RGBA")
_, _, rows = read_rgba(panel)
cut = {0: 2, 1: 1, 78: 1, 79: 2}
for y, row in enumerate(rows):
    first = 1 + max(38 - y, y - 41, 0) if 31 <= y <= 48 else 9 + cut.get(y, 0)
    last = 167 - cut.get(y, 0)
    for x in range(169):
        px = bytes(row[x * 4:x * 4 + 4])
        ok = px == b"\xff" * 4 if first <= x <= last else px[3] == 0
        check(ok, "11.png: pixel (%d,%d) is %s" % (x, y, px.hex()))

# Gifts: every file the bundle lists, 150x150 RGBA, not blank, all different.
qrc = open("resources/resources.qrc", encoding="utf-8").read()
names = re.findall(r"<file>(图片/[^<]+)</file>", qrc)
check(len(names) == 47, "resources.qrc lists %d gift pictures" % len(names))
seen = {}
for name in names:
    data = load("resources/" + name)
    check(png_info(data) == (150, 150, 8, 6), name + ": not 150x150 RGBA")
    _, _, rows = read_rgba(data)
    pixels = b"".join(rows)
    inked = sum(1 for a in pixels[3::4] if a > 128)
    check(inked > 150 * 150 // 10, name + ": nearly blank")
    digest = hashlib.sha256(pixels).hexdigest()
    check(digest not in seen, name + ": same as " + seen.get(digest, ""))
    seen[digest] = name
check(len(os.listdir("resources/图片")) == len(names), "resources/图片 holds unlisted files")

for f in failures[:20]:
    print("FAIL", f)
print("artwork: %s" % ("%d problems" % len(failures) if failures else "ok"))
sys.exit(1 if failures else 0)
EOF
