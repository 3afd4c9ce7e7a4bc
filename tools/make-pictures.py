#!/usr/bin/env python3
"""Writes data/VASTARON.DAT, the game's picture sheet, from the pixel art below.

The sheet is 13 pixels wide and 41 high: five ship icons (13x3, 4 pods down
to none), the StarPort (13x13) and the planet, drawn as a star (13x13). It is
player 2's colouring; the game mirrors rows 1-28 for player 1 and turns the
greens 2 and 10 into light red 12, so the player's colour is drawn in 2 or 10.
Ships point left, nose first.

Usage:
  tools/make-pictures.py                 writes data/VASTARON.DAT
  tools/make-pictures.py --out FILE      writes FILE
  tools/make-pictures.py --png FILE      also renders the sheet, its mirror and
                                         the pictures on black into a PNG
"""

import argparse
import os
import struct
import sys
import zlib

# One character per pixel.
COLOURS = {
    '.': 0,   # black
    'b': 1,   # blue
    'g': 2,   # green (player colour)
    'c': 3,   # cyan
    'r': 4,   # red
    'm': 5,   # magenta
    'o': 6,   # brown
    'l': 7,   # light grey
    'd': 8,   # dark grey
    'B': 9,   # light blue
    'G': 10,  # light green (player colour)
    'C': 11,  # light cyan
    'R': 12,  # light red
    'M': 13,  # light magenta
    'y': 14,  # yellow
    'w': 15,  # white
}

# A hull with a white nose and dark fins at the engine; each pod is a block
# of the player's colour across the hull, filled from the front.
SHIP_4_PODS = [
    ".GG.GG.GG.GGd",
    "wGGlGGlGGlGGd",
    ".GG.GG.GG.GGd",
]
SHIP_3_PODS = [
    ".GG.GG.GG...d",
    "wGGlGGlGGllld",
    ".GG.GG.GG...d",
]
SHIP_2_PODS = [
    ".GG.GG......d",
    "wGGlGGlllllld",
    ".GG.GG......d",
]
SHIP_1_POD = [
    ".GG.........d",
    "wGGllllllllld",
    ".GG.........d",
]
SHIP_NO_PODS = [
    "............d",
    "wllllllllllld",
    "............d",
]

# A wheel station seen from the side, flattened so it looks round on the
# screen's tall pixels, with a docking mast and the player's lights.
STARPORT = [
    "......G......",
    "......l......",
    "....lllll....",
    "..ll.dld.ll..",
    ".l....l....l.",
    "ld...lCl...dl",
    "GllllCgCllllG",
    "ld...lCl...dl",
    ".l....l....l.",
    "..ll.dld.ll..",
    "....lllll....",
    "......l......",
    "......G......",
]

# A bright star with long rays across and short ones up and down.
PLANET = [
    ".............",
    "......o......",
    "......y......",
    "...o..y..o...",
    "....y.y.y....",
    ".....yyy.....",
    "oyyyyywyyyyyo",
    ".....yyy.....",
    "....y.y.y....",
    "...o..y..o...",
    "......y......",
    "......o......",
    ".............",
]

BLOCKS = [
    ("ship icon, 4 pods", SHIP_4_PODS, 3),
    ("ship icon, 3 pods", SHIP_3_PODS, 3),
    ("ship icon, 2 pods", SHIP_2_PODS, 3),
    ("ship icon, 1 pod", SHIP_1_POD, 3),
    ("ship icon, no pods", SHIP_NO_PODS, 3),
    ("StarPort", STARPORT, 13),
    ("planet", PLANET, 13),
]

WIDTH = 13
ROWS = 41

# The 16 colours as the screen shows them.
PALETTE = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
    (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
    (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]


def sheet_rows():
    rows = []
    for name, art, height in BLOCKS:
        if len(art) != height:
            sys.exit(f"{name}: {len(art)} rows, expected {height}")
        for line in art:
            if len(line) != WIDTH:
                sys.exit(f"{name}: row {line!r} is {len(line)} wide, expected {WIDTH}")
            try:
                rows.append([COLOURS[ch] for ch in line])
            except KeyError as e:
                sys.exit(f"{name}: unknown colour character {e}")
    assert len(rows) == ROWS
    return rows


def dat_text(rows):
    return "".join(",".join(str(v) for v in row) + "\r\n" for row in rows)


def player_one(rows):
    """Rows 1-28 mirrored, greens turned light red, as the game derives them."""
    out = []
    for r, row in enumerate(rows):
        if r >= 28:
            out.append(list(row))
            continue
        out.append([12 if v in (2, 10) else v for v in reversed(row)])
    return out


def write_png(path, pixels, scale_x, scale_y):
    h = len(pixels)
    w = len(pixels[0])
    raw = bytearray()
    for row in pixels:
        line = bytearray()
        for v in row:
            line += bytes(PALETTE[v]) * scale_x
        for _ in range(scale_y):
            raw += b"\0" + line
    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w * scale_x, h * scale_y, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def preview(rows):
    """The sheet and its mirror as the game draws them during loading, then the
    pictures spaced out on black, in a 640x350 layout shown at 4:3."""
    canvas = [[0] * 120 for _ in range(50)]
    mirrored = player_one(rows)
    for r in range(ROWS):
        for c in range(WIDTH):
            canvas[r + 1][c + 1] = rows[r][c]
            if r < 28:
                canvas[r + 1][30 - (c + 1)] = mirrored[r][WIDTH - 1 - c]
    # Ship icons of both players side by side, one per 14x14 map cell.
    for k, top in enumerate(range(0, 15, 3)):
        for p, src in ((2, rows), (1, mirrored)):
            ox = 40 + 16 * k
            oy = 2 if p == 2 else 18
            for r in range(3):
                for c in range(WIDTH):
                    canvas[oy + 5 + r][ox + c] = src[top + r][c]
    for i, (src, top) in enumerate(((rows, 15), (mirrored, 15), (rows, 28))):
        for r in range(13):
            for c in range(WIDTH):
                canvas[34 + r][40 + 16 * i + c] = src[top + r][c]
    return canvas


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(here, "..", "data", "VASTARON.DAT"))
    ap.add_argument("--png")
    args = ap.parse_args()
    rows = sheet_rows()
    with open(args.out, "w", newline="") as f:
        f.write(dat_text(rows))
    if args.png:
        # 8 wide by 11 tall approximates the 4:3 shape of a 640x350 screen.
        write_png(args.png, preview(rows), 8, 11)


if __name__ == "__main__":
    main()
