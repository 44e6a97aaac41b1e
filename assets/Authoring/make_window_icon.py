#!/usr/bin/env python3
"""Draws the window icon, assets/Resources/Ui/WindowIcon.png: a figure of cubes cut in two along
a jagged line, its halves drawn apart, on a rounded tile. Standard library only, so the picture
can be rebuilt anywhere:  /usr/bin/python3 assets/Authoring/make_window_icon.py"""

import os
import struct
import zlib

SIZE = 128
TILE_RADIUS = 26
TOP = (82, 170, 255)
BOTTOM = (46, 92, 204)
LEFT_HALF = (255, 176, 59)
RIGHT_HALF = (255, 94, 125)

# A heart, 7 x 6 cells; 1 = left half, 2 = right half (the cut zigzags down the middle).
FIGURE = [
    "0110220",
    "1112222",
    "1112222",
    "0112220",
    "0011200",
    "0001000",
]
CELL = 13
GAP = 6  # how far apart the halves stand


def inside_rounded(x, y, size, radius):
    cx = min(max(x, radius), size - 1 - radius)
    cy = min(max(y, radius), size - 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def shade(color, factor):
    return tuple(max(0, min(255, round(c * factor))) for c in color)


def draw():
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if inside_rounded(x, y, SIZE, TILE_RADIUS):
                pixels[y][x] = mix(TOP, BOTTOM, y / (SIZE - 1)) + (255,)
    width = len(FIGURE[0]) * CELL + GAP
    left = (SIZE - width) // 2
    top = (SIZE - len(FIGURE) * CELL) // 2 + 4
    for row, line in enumerate(FIGURE):
        for column, cell in enumerate(line):
            if cell == "0":
                continue
            color = LEFT_HALF if cell == "1" else RIGHT_HALF
            x0 = left + column * CELL + (GAP if cell == "2" else 0)
            y0 = top + row * CELL
            draw_cube(pixels, x0, y0, color)
    return pixels


def draw_cube(pixels, x0, y0, color):
    # A bevelled square: lit top-left edge, shaded bottom-right edge, a dark seam around it.
    for dy in range(CELL):
        for dx in range(CELL):
            if dx == CELL - 1 or dy == CELL - 1:
                value = shade(color, 0.55)
            elif dx < 2 or dy < 2:
                value = shade(color, 1.18)
            elif dx > CELL - 4 or dy > CELL - 4:
                value = shade(color, 0.8)
            else:
                value = color
            pixels[y0 + dy][x0 + dx] = value + (255,)


def png(pixels):
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "Resources", "Ui", "WindowIcon.png")
    with open(out, "wb") as file:
        file.write(png(draw()))
    print("wrote", os.path.normpath(out))


if __name__ == "__main__":
    main()
