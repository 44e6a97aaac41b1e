#!/usr/bin/env python3
"""Draws the interface's pictures under assets/Resources/Ui/: panels, buttons in their pressed
looks, toggles, the coin, the cross, the pointing hand and the clouds, in the window icon's
palette. Shapes are distance fields, so edges are smooth at any size. Standard library only:
  /usr/bin/python3 assets/Authoring/make_ui_pictures.py"""

import math
import os
import struct
import zlib

# The window icon's colours, and a few to go with them.
SKY = (82, 170, 255)
DEEP = (46, 92, 204)
ORANGE = (255, 176, 59)
PINK = (255, 94, 125)
GREEN = (88, 204, 92)
CREAM = (255, 248, 236)
GOLD = (255, 200, 58)
WHITE = (255, 255, 255)
INK = (58, 52, 84)


def shade(color, factor):
    return tuple(max(0, min(255, round(c * factor))) for c in color)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def rounded_box(x, y, left, top, right, bottom, radius):
    """Signed distance to a rounded rectangle: negative inside."""
    cx = (left + right) / 2
    cy = (top + bottom) / 2
    qx = abs(x - cx) - ((right - left) / 2 - radius)
    qy = abs(y - cy) - ((bottom - top) / 2 - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def circle(x, y, cx, cy, radius):
    return math.hypot(x - cx, y - cy) - radius


def segment(x, y, ax, ay, bx, by, radius):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - dx * t, y - ay - dy * t) - radius


def coverage(distance):
    return max(0.0, min(1.0, 0.5 - distance))


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]

    def paint(self, field, color_at):
        """Blends, over what is there, every pixel the field covers; color_at(x, y) -> rgb."""
        for y in range(self.height):
            for x in range(self.width):
                alpha = coverage(field(x + 0.5, y + 0.5))
                if alpha <= 0.0:
                    continue
                self.blend(x, y, color_at(x, y), alpha)

    def blend(self, x, y, color, alpha):
        r, g, b, a = self.pixels[y][x]
        out = alpha + a * (1 - alpha)
        if out <= 0:
            return
        mixed = [(color[i] * alpha + (r, g, b)[i] * a * (1 - alpha)) / out for i in range(3)]
        self.pixels[y][x] = (mixed[0], mixed[1], mixed[2], out)

    def png(self):
        rows = []
        for row in self.pixels:
            line = b"".join(struct.pack("4B", *(round(min(255, max(0, c))) for c in p[:3]),
                                        round(p[3] * 255)) for p in row)
            rows.append(b"\x00" + line)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def flat(color):
    return lambda x, y: color


def vertical(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, (y - y0) / max(1, y1 - y0))


def sliced_vertical(top, bottom, y0, border):
    """A gradient that is done within the top border of a nine-sliced picture: the rows below it
    are one colour, so stretching the middle rows shows no band where the gradient bends."""
    return vertical(top, bottom, y0, border)


def panel():
    # 128 x 128, nine-sliced with 48-pixel borders: a cream card on a soft shadow.
    c = Canvas(128, 128)
    c.paint(lambda x, y: rounded_box(x, y, 4, 10, 124, 126, 40), flat(shade(DEEP, 0.6)))
    c.paint(lambda x, y: rounded_box(x, y, 4, 2, 124, 118, 40), sliced_vertical(WHITE, CREAM, 2, 48))
    c.paint(lambda x, y: abs(rounded_box(x, y, 10, 8, 118, 112, 34)) - 1.5,
            flat(mix(CREAM, ORANGE, 0.25)))
    return c


def header():
    # The title ribbon across a panel's top: 128 x 96, nine-sliced with 40-pixel borders.
    c = Canvas(128, 96)
    c.paint(lambda x, y: rounded_box(x, y, 2, 10, 126, 94, 36), flat(shade(PINK, 0.7)))
    c.paint(lambda x, y: rounded_box(x, y, 2, 2, 126, 84, 36), sliced_vertical(mix(PINK, WHITE, 0.2), PINK, 2, 40))
    c.paint(lambda x, y: rounded_box(x, y, 14, 8, 114, 28, 10), flat(mix(PINK, WHITE, 0.45)))
    return c


def button(color, pressed):
    # 128 x 128, nine-sliced with 44-pixel borders. A raised key with a darker lip; pressed, it
    # sinks onto the lip.
    c = Canvas(128, 128)
    sink = 10 if pressed else 0
    face = shade(color, 0.9) if pressed else color
    c.paint(lambda x, y: rounded_box(x, y, 2, 14, 126, 126, 38), flat(shade(color, 0.62)))
    c.paint(lambda x, y: rounded_box(x, y, 2, 2 + sink, 126, 114 + sink, 38),
            sliced_vertical(mix(face, WHITE, 0.28), face, 2 + sink, 44))
    c.paint(lambda x, y: rounded_box(x, y, 16, 9 + sink, 112, 34 + sink, 12),
            flat(mix(face, WHITE, 0.5)))
    return c


def toggle(on):
    # 160 x 96: a pill track with a round knob, right and coloured when on.
    c = Canvas(160, 96)
    track = GREEN if on else (196, 204, 222)
    c.paint(lambda x, y: rounded_box(x, y, 4, 12, 156, 92, 40), flat(shade(track, 0.7)))
    c.paint(lambda x, y: rounded_box(x, y, 4, 6, 156, 86, 40), vertical(shade(track, 0.85), track, 6, 86))
    knob = 110 if on else 50
    c.paint(lambda x, y: circle(x, y, knob, 52, 36), flat(shade(track, 0.55)))
    c.paint(lambda x, y: circle(x, y, knob, 46, 36), vertical(WHITE, (226, 232, 244), 10, 82))
    return c


def check():
    # 96 x 96: the tick a toggle or a done task shows.
    c = Canvas(96, 96)
    tick = lambda x, y: min(segment(x, y, 20, 50, 40, 70, 9), segment(x, y, 40, 70, 78, 26, 9))
    c.paint(lambda x, y: tick(x, y - 4), flat(shade(GREEN, 0.6)))
    c.paint(tick, flat(GREEN))
    return c


def coin():
    # 96 x 96: a gold coin with a rim, a raised star and a glint.
    c = Canvas(96, 96)
    c.paint(lambda x, y: circle(x, y, 48, 51, 44), flat(shade(GOLD, 0.62)))
    c.paint(lambda x, y: circle(x, y, 48, 46, 44), vertical(mix(GOLD, WHITE, 0.3), shade(GOLD, 0.9), 2, 90))
    c.paint(lambda x, y: abs(circle(x, y, 48, 46, 33)) - 2.5, flat(shade(GOLD, 0.72)))

    def star(x, y):
        angle = math.atan2(y - 48, x - 48)
        radius = 20 * (0.62 + 0.38 * math.cos(5 * (angle + math.pi / 2)))
        return math.hypot(x - 48, y - 48) - radius

    c.paint(lambda x, y: star(x, y - 1), flat(shade(GOLD, 0.7)))
    c.paint(star, flat(mix(GOLD, WHITE, 0.35)))
    c.paint(lambda x, y: segment(x, y, 24, 30, 32, 20, 4), flat(WHITE))
    return c


def cross():
    # 96 x 96: a used try, a chunky pink cross with a dark edge.
    c = Canvas(96, 96)
    shape = lambda x, y: min(segment(x, y, 24, 24, 72, 72, 12), segment(x, y, 72, 24, 24, 72, 12))
    c.paint(lambda x, y: shape(x, y - 4) - 3, flat(shade(PINK, 0.5)))
    c.paint(lambda x, y: shape(x, y) - 3, flat(WHITE))
    c.paint(shape, vertical(mix(PINK, WHITE, 0.2), PINK, 12, 84))
    return c


def hand():
    # 128 x 128: a pointing hand, the finger's tip at the top middle, for the tutorial.
    c = Canvas(128, 128)
    skin = (255, 214, 170)
    outline = shade((232, 150, 102), 0.85)

    def shape(x, y):
        finger = segment(x, y, 56, 16, 56, 70, 12)
        palm = rounded_box(x, y, 40, 58, 104, 120, 22)
        knuckles = min(circle(x, y, 76, 66, 12), circle(x, y, 94, 72, 11))
        thumb = segment(x, y, 40, 92, 26, 72, 11)
        return min(finger, palm, knuckles, thumb)

    c.paint(lambda x, y: shape(x, y) - 4, flat(outline))
    c.paint(shape, vertical(mix(skin, WHITE, 0.25), skin, 8, 120))
    c.paint(lambda x, y: segment(x, y, 52, 20, 52, 30, 3), flat(WHITE))
    return c


def cloud():
    # 256 x 160: a puffy cloud for the screen transition, shaded underneath.
    c = Canvas(256, 160)
    puffs = [(70, 96, 48), (124, 70, 60), (186, 92, 50), (226, 114, 30), (34, 118, 30)]
    shape = lambda x, y: min(min(circle(x, y, px, py, r) for px, py, r in puffs),
                             rounded_box(x, y, 20, 96, 246, 150, 26))
    c.paint(lambda x, y: shape(x, y - 8), flat(mix(SKY, WHITE, 0.55)))
    c.paint(shape, vertical(WHITE, (236, 244, 255), 10, 150))
    return c


PICTURES = {
    "Panel": panel,
    "Header": header,
    "ButtonGreen": lambda: button(GREEN, False),
    "ButtonGreenPressed": lambda: button(GREEN, True),
    "ButtonOrange": lambda: button(ORANGE, False),
    "ButtonOrangePressed": lambda: button(ORANGE, True),
    "ButtonBlue": lambda: button(SKY, False),
    "ButtonBluePressed": lambda: button(SKY, True),
    "ToggleOn": lambda: toggle(True),
    "ToggleOff": lambda: toggle(False),
    "Check": check,
    "Icons/Coin": coin,
    "Cross": cross,
    "Hand": hand,
    "Cloud": cloud,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.normpath(os.path.join(here, "..", "Resources", "Ui"))
    for name, draw in PICTURES.items():
        out = os.path.join(folder, name + ".png")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "wb") as file:
            file.write(draw().png())
        print("wrote", os.path.relpath(out, os.path.join(here, "..", "..")))


if __name__ == "__main__":
    main()
