#!/usr/bin/env python3
"""Draws every picture of the program's resource bundle, and the pictures of its Windows
installer, into ../../resources.

Gift pictures are composed from Noto Emoji (Apache-2.0, via the pinned npm
package @iconify-json/noto) and rasterised with rsvg-convert; the icon, the
title gradient, the callout panel, the cannon and the installer's pictures
(the icon on the gradient) are our own drawings.

    cd tools/artwork && npm ci && python3 generate.py
    python3 generate.py --installer    # the installer's pictures only

Needs python3 (standard library only), rsvg-convert (librsvg2-bin), zopflipng
(zopfli) and the fonts "Noto Sans CJK SC" and "DejaVu Sans"
(fonts-noto-cjk, fonts-dejavu-core).
"""

import colorsys
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.normpath(os.path.join(HERE, "..", "..", "resources"))
CATALOGUE = os.path.normpath(os.path.join(HERE, "..", "..", "src", "chooser",
                                          "giftcatalogue.cpp"))
NOTO = os.path.join(HERE, "node_modules", "@iconify-json", "noto", "icons.json")

SIZE = 150  # gift pictures are square
CJK_FONT = "Noto Sans CJK SC"
LATIN_FONT = "DejaVu Sans"


# ---------------------------------------------------------------- PNG / ICO I/O

def png_bytes(width, height, rows, colour_type):
    """Encodes rows of raw pixel bytes (RGB or RGBA, 8 bit) as a PNG."""
    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data
                + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def png_info(data):
    """(width, height, bit depth, colour type) from a PNG's IHDR."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
    return struct.unpack(">IIBB", data[16:26])


def read_rgba(data):
    """Decodes the 8-bit RGBA, non-interlaced PNGs that rsvg-convert writes."""
    w, h, depth, ctype = png_info(data)
    assert depth == 8 and ctype == 6 and data[28] == 0, "unexpected PNG layout"
    pos, idat = 8, b""
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        if tag == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw, bpp, stride = zlib.decompress(idat), 4, w * 4
    rows, prev = [], bytearray(stride)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return w, h, rows


def ico_bytes(w, h, rows):
    """A one-entry ICO holding a classic 32-bit BGRA DIB with an AND mask,
    which every Windows version and Qt's ico plug-in read."""
    xor = b"".join(bytes(px for i in range(0, w * 4, 4)
                         for px in (r[i + 2], r[i + 1], r[i], r[i + 3]))
                   for r in reversed(rows))
    mask_stride = ((w + 31) // 32) * 4
    mask = b""
    for r in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(w):
            if r[x * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    dib = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0,
                      len(xor) + len(mask), 0, 0, 0, 0) + xor + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32,
                        len(dib), 6 + 16)
    return header + entry + dib


def rasterise(svg, width, height):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.svg")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg)
        return subprocess.run(
            ["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png",
             src], check=True, capture_output=True).stdout


def zopfli(data, keep_colour_type):
    """Lossless recompression; falls back to the input if zopflipng would
    change the colour type (it likes turning small images into palettes)."""
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.png"), os.path.join(tmp, "out.png")
        with open(src, "wb") as f:
            f.write(data)
        subprocess.run(["zopflipng", "-m", "-y", src, dst], check=True,
                       capture_output=True)
        with open(dst, "rb") as f:
            out = f.read()
    if png_info(out)[3] != keep_colour_type or len(out) >= len(data):
        return data
    return out


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- own drawings

ICON_SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <defs>
    <linearGradient id="gold" x1="0" x2="1" y1="0" y2="0">
      <stop offset="0" stop-color="#8a5a00"/><stop offset="0.45" stop-color="#ffd54a"/>
      <stop offset="1" stop-color="#b07800"/>
    </linearGradient>
    <radialGradient id="head" cx="0.38" cy="0.35" r="0.75">
      <stop offset="0" stop-color="#f2f2f2"/><stop offset="0.6" stop-color="#9a9a9a"/>
      <stop offset="1" stop-color="#4a4a4a"/>
    </radialGradient>
  </defs>
  <g transform="rotate(40 32 32)">
    <path d="M25 28 H39 L36 60 Q32 63 28 60 Z" fill="url(#gold)" stroke="#5c3b00" stroke-width="1.5"/>
    <rect x="23" y="24" width="18" height="6" rx="2" fill="#5f5f5f" stroke="#333" stroke-width="1.2"/>
    <circle cx="32" cy="14" r="12.5" fill="url(#head)" stroke="#3a3a3a" stroke-width="1.6"/>
    <path d="M21 10 H43 M20 15 H44 M21 20 H43 M27 3 V26 M32 2 V27 M37 3 V26"
          stroke="#555" stroke-width="1" opacity="0.55"/>
  </g>
</svg>"""


def gradient(w, h, vertical=False):
    """The scoreboard's colours, as RGB rows: dark purple to magenta-pink along the picture
    (left to right, or top to bottom when `vertical`), a little darker across it (towards the
    bottom, or the right)."""
    purple, pink = (0x3a, 0x10, 0x5c), (0xe8, 0x3c, 0x9c)
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            (i, n), (j, m) = ((y, h), (x, w)) if vertical else ((x, w), (y, h))
            shade = 1.0 - 0.22 * j / (m - 1)
            t = i / (n - 1)
            row += bytes(round((a + (b - a) * t) * shade) for a, b in zip(purple, pink))
        rows.append(row)
    return rows


def title_gradient():
    """Title strip of the scoreboard: the gradient from left to right."""
    return png_bytes(410, 173, gradient(410, 173), 2)


def bmp_bytes(w, h, rows):
    """A 24-bit BMP (BITMAPINFOHEADER, uncompressed, bottom-up, no palette, no alpha): the
    form Windows' LoadImage and so NSIS's pages take, from RGB rows."""
    stride = (w * 3 + 3) & ~3
    pixels = b"".join(bytes(c for i in range(0, w * 3, 3) for c in (r[i + 2], r[i + 1], r[i]))
                      + bytes(stride - w * 3) for r in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40) + info + pixels


def installer_picture(w, h, vertical, mic, centre):
    """The program's microphone (the icon, drawn `mic` pixels large) at `centre` on the
    scoreboard's gradient, in a soft light as on a stage."""
    rows = gradient(w, h, vertical)
    cx, cy = centre
    radius = mic * 0.75
    for y in range(h):
        for x in range(w):
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            light = 0.35 * max(0.0, 1 - d / radius) ** 2
            if light:
                rows[y][x * 3:x * 3 + 3] = bytes(round(c + (255 - c) * light)
                                                 for c in rows[y][x * 3:x * 3 + 3])
    mw, mh, icon = read_rgba(rasterise(ICON_SVG, mic, mic))
    left, top = round(cx - mw / 2), round(cy - mh / 2)
    for y in range(mh):
        for x in range(mw):
            r, g, b, a = icon[y][x * 4:x * 4 + 4]
            if a and 0 <= top + y < h and 0 <= left + x < w:
                at = (left + x) * 3
                back = rows[top + y][at:at + 3]
                rows[top + y][at:at + 3] = bytes(round((f * a + k * (255 - a)) / 255)
                                                 for f, k in zip((r, g, b), back))
    return bmp_bytes(w, h, rows)


def installer_pictures():
    """The pictures of the Windows installer's pages, by file name: the welcome and finish
    pages' strip (164 x 314, NSIS's MUI_WELCOMEFINISHPAGE_BITMAP) and the other pages' header
    (150 x 57, MUI_HEADERIMAGE_BITMAP)."""
    return {
        "welcome.bmp": installer_picture(164, 314, True, 128, (82, 112)),
        "header.bmp": installer_picture(150, 57, False, 50, (75, 28.5)),
    }


def callout_panel():
    """White panel with a tip pointing left; hard edges on purpose so it can
    be scaled as a nine-patch without a grey fringe."""
    w, h = 169, 80
    left, right = 9, 167          # panel columns, inclusive
    tip_top, tip_bottom = 31, 48  # tip rows, widest at 38..41 reaching column 1
    corner_cut = {0: 2, 1: 1, h - 2: 1, h - 1: 2}
    rows = []
    for y in range(h):
        cut = corner_cut.get(y, 0)
        first, last = left + cut, right - cut
        if tip_top <= y <= tip_bottom:
            depth = max(38 - y, y - 41, 0)
            first = 1 + depth
        row = bytearray(w * 4)
        for x in range(first, last + 1):
            row[x * 4:x * 4 + 4] = b"\xff\xff\xff\xff"
        rows.append(row)
    return png_bytes(w, h, rows, 6)


CANNON = """
  <defs>
    <linearGradient id="barrel" x1="0" x2="0" y1="0" y2="1">
      <stop offset="0" stop-color="#8d99a6"/><stop offset="0.35" stop-color="#5d6975"/>
      <stop offset="1" stop-color="#262d33"/>
    </linearGradient>
    <radialGradient id="wood" cx="0.4" cy="0.4" r="0.7">
      <stop offset="0" stop-color="#c58a4a"/><stop offset="1" stop-color="#6d4220"/>
    </radialGradient>
  </defs>
  <g transform="translate(4 -6) scale(0.94)">
  <path d="M28 118 L86 118 L96 100 L40 96 Z" fill="#7a4b24" stroke="#3e240f" stroke-width="3" stroke-linejoin="round"/>
  <g transform="rotate(-28 62 92)">
    <rect x="22" y="76" width="108" height="34" rx="10" fill="url(#barrel)" stroke="#1d2227" stroke-width="3"/>
    <rect x="118" y="71" width="16" height="44" rx="5" fill="url(#barrel)" stroke="#1d2227" stroke-width="3"/>
    <rect x="48" y="73" width="10" height="40" rx="3" fill="#3b444c" stroke="#1d2227" stroke-width="2"/>
    <circle cx="20" cy="93" r="9" fill="#4a535b" stroke="#1d2227" stroke-width="3"/>
    <path d="M14 88 Q4 78 10 68" fill="none" stroke="#5b3a1a" stroke-width="3" stroke-linecap="round"/>
    <circle cx="10" cy="66" r="6" fill="#ff7043"/><circle cx="10" cy="66" r="3" fill="#fff59d"/>
  </g>
  <circle cx="62" cy="112" r="27" fill="url(#wood)" stroke="#3e240f" stroke-width="4"/>
  <g stroke="#3e240f" stroke-width="4" stroke-linecap="round">
    <path d="M62 88 V136 M38 112 H86 M45 95 L79 129 M79 95 L45 129"/>
  </g>
  <circle cx="62" cy="112" r="8" fill="#8d99a6" stroke="#262d33" stroke-width="3"/>
  <circle cx="112" cy="134" r="9" fill="#30373d"/><circle cx="128" cy="136" r="7" fill="#30373d"/>
  <circle cx="120" cy="121" r="7" fill="#30373d"/>
  </g>
"""


PLATE = """
  <ellipse cx="75" cy="124" rx="72" ry="22" fill="#cfd8dc" stroke="#90a4ae" stroke-width="3"/>
  <ellipse cx="75" cy="121" rx="54" ry="14" fill="#eceff1"/>
"""


# ---------------------------------------------------------------- composition helpers

_NOTO_ICONS = {}  # filled by main() from the npm package
_uses = [0]


def _recolour(body, fn):
    return re.sub(r"#[0-9a-fA-F]{6}\b|#[0-9a-fA-F]{3}\b",
                  lambda m: fn(m.group(0)), body)


def _rgb(hexcol):
    h = hexcol.lstrip("#")
    if len(h) == 3:
        h = "".join(c * 2 for c in h)
    return [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]


def _hex(rgb):
    return "#" + "".join("%02x" % round(max(0, min(1, c)) * 255) for c in rgb)


def tint(hue, sat, lift=0.0, keep=()):
    """Recolour to one hue, keeping each colour's lightness (optionally
    lifted towards white); colours in `keep` stay as they are."""
    keep = {k.lower() for k in keep}

    def fn(hexcol):
        if hexcol.lower() in keep:
            return hexcol
        _, l, _ = colorsys.rgb_to_hls(*_rgb(hexcol))
        return _hex(colorsys.hls_to_rgb(hue / 360, lift + (1 - lift) * l, sat))
    return fn


def swap(table, default=None):
    """Recolour by an explicit table; others go through `default` if given."""
    table = {k.lower(): v for k, v in table.items()}

    def fn(hexcol):
        if hexcol.lower() in table:
            return table[hexcol.lower()]
        return default(hexcol) if default else hexcol
    return fn


def emoji(name, x=0, y=0, size=SIZE, rotate=0, flip=False, colours=None):
    """A Noto emoji scaled into the box (x, y, size)."""
    body = _NOTO_ICONS[name]["body"]
    if colours:
        body = _recolour(body, colours)
    # Gradient ids must stay unique when one emoji is used twice in a picture.
    _uses[0] += 1
    prefix = "u%d" % _uses[0]
    body = re.sub(r'id="([^"]+)"', r'id="%s\1"' % prefix, body)
    body = re.sub(r'url\(#([^)]+)\)', r'url(#%s\1)' % prefix, body)
    body = re.sub(r'href="#([^"]+)"', r'href="#%s\1"' % prefix, body)
    s = size / 128
    return ('<g transform="translate(%g %g) rotate(%g) scale(%g %g) '
            'translate(-64 -64)">%s</g>'
            % (x + size / 2, y + size / 2, rotate, -s if flip else s, s, body))


def badge(name, corner="br", size=62, disc=False, **kw):
    """A small emoji in a corner, over the main one; `disc` puts a white
    round behind it, for dark badges that would vanish on a dark list."""
    x = SIZE - size if corner[1] == "r" else 0
    y = SIZE - size if corner[0] == "b" else 0
    back = ('<circle cx="%g" cy="%g" r="%g" fill="#ffffff" stroke="#9e9e9e" '
            'stroke-width="2"/>' % (x + size / 2, y + size / 2, size * 0.48)
            if disc else "")
    return back + emoji(name, x + size * 0.15 if disc else x,
                        y + size * 0.15 if disc else y,
                        size * 0.7 if disc else size, **kw)


def main_emoji(name, **kw):
    """The main emoji, pushed away from the badge corner to leave it room."""
    return emoji(name, 2, 2, 124, **kw)


def text(s, y, size, colours, font=LATIN_FONT, outline="#ffffff", x=SIZE / 2,
         spacing=0):
    """Bold text with a vertical gradient and an outline that keeps it
    readable on light and dark list backgrounds."""
    _uses[0] += 1
    gid = "t%d" % _uses[0]
    stops = "".join('<stop offset="%g" stop-color="%s"/>' % (i / (len(colours) - 1), c)
                    for i, c in enumerate(colours))
    attrs = ('x="%g" y="%g" font-family="%s" font-weight="bold" font-size="%g" '
             'text-anchor="middle" letter-spacing="%g"' % (x, y, font, size, spacing))
    return ('<defs><linearGradient id="%s" x1="0" x2="0" y1="%g" y2="%g" '
            'gradientUnits="userSpaceOnUse">%s</linearGradient></defs>'
            '<text %s fill="none" stroke="%s" stroke-width="%g" '
            'stroke-linejoin="round">%s</text><text %s fill="url(#%s)">%s</text>'
            % (gid, y - size * 0.8, y, stops, attrs, outline, size * 0.16, s,
               attrs, gid, s))


def string(x1, y1, x2, y2, colour="#6d4c41"):
    """A balloon string."""
    mx, my = (x1 + x2) / 2 + 6, (y1 + y2) / 2
    return ('<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" '
            'stroke-width="3" stroke-linecap="round"/>'
            % (x1, y1, mx, my, x2, y2, colour))


def svg(*layers):
    return ('<svg xmlns="http://www.w3.org/2000/svg" '
            'xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d" '
            'viewBox="0 0 %d %d">%s</svg>'
            % (SIZE, SIZE, SIZE, SIZE, "".join(layers)))


GOLD = tint(44, 0.9, lift=0.15)
ICE = tint(196, 0.75, lift=0.35)
FIRE = ["#fff176", "#ffb300", "#f4511e"]
PINK = ["#ff9ee0", "#ff4fa3", "#c2187a"]
# Mallard to rubber duck: body, head and wing all yellow, beak orange.
RUBBER_DUCK = swap({"#ffbf18": "#ff8f00", "#ff5d10": "#ff8f00",
                    "#2d2b33": "#2d2b33", "#73df86": "#ffffff"},
                   default=tint(48, 1.0, lift=0.45))


# ---------------------------------------------------------------- the gifts

def catalogue_names():
    """The gift names in the program's catalogue, in its order: the pictures to draw."""
    with open(CATALOGUE, encoding="utf-8") as f:
        return re.findall(r'\{":/图片/([^"]+)\.png", \d+\}', f.read())


def gifts():
    """The composition of each gift's picture, by gift name."""
    return dict([
        ("玫瑰", [emoji("rose")]),
        ("棒棒糖", [emoji("lollipop")]),
        ("金话筒", [main_emoji("microphone", colours=GOLD), badge("sparkles", "tr", 56)]),
        ("暖暖", [main_emoji("hot-beverage"), badge("red-heart", "br", 58)]),
        ("告白气球", [string(44, 84, 72, 146), string(104, 74, 76, 146),
                     emoji("pink-heart", 50, 0, 96, rotate=12),
                     emoji("red-heart", 4, 18, 96, rotate=-10)]),
        ("跑车", [emoji("racing-car")]),
        ("游艇", [emoji("motor-boat")]),
        ("爱心火箭", [main_emoji("rocket"), badge("red-heart", "br", 64)]),
        ("黑桃酒", [main_emoji("bottle-with-popping-cork"), badge("spade-suit", "br", 60, disc=True)]),
        ("眼镜", [emoji("glasses")]),
        ("干杯", [emoji("clinking-glasses")]),
        ("闪耀灯球", [main_emoji("mirror-ball"), badge("sparkles", "tr", 60)]),
        ("掌声", [emoji("clapping-hands")]),
        ("666", [text("666", 100, 68, FIRE, outline="#6a1b00", spacing=-2)]),
        ("么么哒", [emoji("face-blowing-a-kiss")]),
        ("猪猪喷雾", [main_emoji("pig-face"), badge("sweat-droplets", "tr", 62)]),
        ("FreeStyle", [text("Free", 68, 46, PINK, outline="#3a0a2a"),
                       text("Style", 120, 46, PINK, outline="#3a0a2a")]),
        ("冰雪皇冠", [main_emoji("crown", colours=ICE), badge("snowflake", "tr", 56)]),
        ("雪人", [emoji("snowman")]),
        ("带你去滑雪", [emoji("skier")]),
        ("打企鹅", [emoji("penguin", 6, 44, 106), emoji("hammer", 30, -8, 80, rotate=-75),
                   emoji("dizzy", 0, 24, 40)]),
        ("打企鹅10连击", [emoji("penguin", 22, 26, 84), emoji("hammer", 40, -8, 60, rotate=-65),
                      emoji("collision", 16, 12, 32),
                      text("10连击", 142, 40, FIRE, font=CJK_FONT, outline="#6a1b00")]),
        ("小黄鸭", [emoji("duck", colours=RUBBER_DUCK)]),
        ("机器人", [emoji("robot")]),
        ("饭团", [emoji("rice-ball")]),
        ("爱心煎蛋", [main_emoji("cooking"), badge("red-heart", "br", 58)]),
        ("回转寿司", [main_emoji("sushi"), badge("counterclockwise-arrows-button", "br", 56)]),
        ("海鲜盛宴", [PLATE, emoji("lobster", 25, -4, 100), emoji("crab", 0, 62, 80),
                     emoji("shrimp", 70, 66, 80)]),
        ("爱心接力", [emoji("revolving-hearts")]),
        ("接水挑战", [emoji("bucket", 0, 26, 124), emoji("droplet", 96, 0, 54),
                     emoji("droplet", 100, 60, 40)]),
        ("告白口令", [emoji("speech-balloon"), emoji("red-heart", 40, 26, 70)]),
        ("爱神比心", [main_emoji("heart-hands"), badge("heart-with-arrow", "tr", 62)]),
        ("去污皂", [main_emoji("soap"), badge("bubbles", "tr", 62)]),
        ("玉米", [emoji("ear-of-corn")]),
        ("瞌睡虫", [main_emoji("bug"), badge("zzz", "tr", 62)]),
        ("我爱你", [emoji("love-letter")]),
        ("守护之心", [emoji("shield"), emoji("red-heart", 43, 40, 64)]),
        ("奖杯", [emoji("trophy")]),
        ("拿去花吧", [emoji("money-with-wings")]),
        ("排面", [emoji("smiling-face-with-sunglasses", 10, 26, 124), emoji("crown", 38, 0, 74, rotate=8)]),
        ("幸运草", [emoji("four-leaf-clover")]),
        ("戳戳脸", [emoji("flushed-face", 0, 6, 124),
                   emoji("backhand-index-pointing-left", 78, 62, 76)]),
        ("入团卡", [emoji("identification-card")]),
        ("补给包", [emoji("package")]),
        ("大炮", [CANNON]),
        ("战斗口粮", [main_emoji("canned-food"), badge("military-helmet", "br", 62)]),
        ("火药", [emoji("firecracker")]),
    ])


# ---------------------------------------------------------------- main

def draw_installer_pictures():
    for name, data in installer_pictures().items():
        write(os.path.join(RES, "installer", name), data)
        print("wrote installer/" + name)


def main():
    # The installer's pictures alone need neither the emoji nor zopflipng.
    if sys.argv[1:] == ["--installer"]:
        if not shutil.which("rsvg-convert"):
            sys.exit("rsvg-convert is needed (Debian: librsvg2-bin)")
        draw_installer_pictures()
        return
    if sys.argv[1:]:
        sys.exit("usage: generate.py [--installer]")
    if not os.path.exists(NOTO):
        sys.exit("%s is missing: run `npm ci` in %s first" % (NOTO, HERE))
    with open(NOTO, encoding="utf-8") as f:
        _NOTO_ICONS.update(json.load(f)["icons"])
    for tool in ("rsvg-convert", "zopflipng"):
        if not shutil.which(tool):
            sys.exit("%s is needed (Debian: librsvg2-bin, zopfli)" % tool)
    # A picture for every gift of the catalogue, and none for a gift it does not have.
    table = gifts()
    names = catalogue_names()
    if not names or len(set(names)) != len(names) or set(names) != set(table):
        sys.exit("the compositions do not match the catalogue's gifts: missing %s, unused %s"
                 % (sorted(set(names) - set(table)), sorted(set(table) - set(names))))

    w, h, rows = read_rgba(rasterise(ICON_SVG, 32, 32))
    write(os.path.join(RES, "1.ico"), ico_bytes(w, h, rows))
    write(os.path.join(RES, "2.png"), zopfli(title_gradient(), 2))
    # Never optimise the panel: optimisers turn it into a palette image.
    write(os.path.join(RES, "11.png"), callout_panel())

    out_dir = os.path.join(RES, "图片")
    for name in names:
        data = zopfli(rasterise(svg(*table[name]), SIZE, SIZE), 6)
        assert png_info(data)[:2] == (SIZE, SIZE)
        write(os.path.join(out_dir, name + ".png"), data)
        print("wrote", name)
    draw_installer_pictures()


if __name__ == "__main__":
    main()
