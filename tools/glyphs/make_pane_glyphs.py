#!/usr/bin/env python3
"""Draws the 31 pane glyphs (0-14 normal, 15-29 grey, 30 the mark) from simple shapes in a 16-unit
square, at 16 and at 32 pixels, into karvo/panes/win/pane_glyphs16.bmp and pane_glyphs32.bmp: one strip
each, magenta where the cell is transparent. Shapes sit on whole units so both sizes stay crisp.
Run from the repository root; the bitmaps are committed."""
import math
import struct
import sys

KEY = (255, 0, 255)
INK = (64, 64, 64)
PAPER = (255, 255, 255)
LINE = (140, 140, 140)


class Glyph:
    def __init__(self):
        self.shapes = []

    def rect(self, x0, y0, x1, y1, fill):
        self.shapes.append(("rect", (x0, y0, x1, y1), fill))
        return self

    def frame(self, x0, y0, x1, y1, fill, edge):
        self.rect(x0, y0, x1, y1, edge)
        return self.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)

    def line(self, x0, y0, x1, y1, colour, width=1.0):
        self.shapes.append(("line", (x0, y0, x1, y1, width), colour))
        return self

    def poly(self, points, colour):
        self.shapes.append(("poly", points, colour))
        return self

    def disc(self, cx, cy, r, colour):
        self.shapes.append(("disc", (cx, cy, r), colour))
        return self

    def colour_at(self, u, v):
        found = None
        for kind, geometry, colour in self.shapes:
            if inside(kind, geometry, u, v):
                found = colour
        return found


def inside(kind, g, u, v):
    if kind == "rect":
        x0, y0, x1, y1 = g
        return x0 <= u < x1 and y0 <= v < y1
    if kind == "disc":
        cx, cy, r = g
        return (u - cx) ** 2 + (v - cy) ** 2 <= r * r
    if kind == "line":
        x0, y0, x1, y1, width = g
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy
        t = 0 if length2 == 0 else max(0.0, min(1.0, ((u - x0) * dx + (v - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (u - px) ** 2 + (v - py) ** 2 <= (width / 2) ** 2
    if kind == "poly":
        hit = False
        n = len(g)
        for i in range(n):
            (xa, ya), (xb, yb) = g[i], g[(i + 1) % n]
            if (ya > v) != (yb > v) and u < (xb - xa) * (v - ya) / (yb - ya) + xa:
                hit = not hit
        return hit
    return False


def page(fill=PAPER):
    """A sheet with its top-right corner folded."""
    g = Glyph()
    g.poly([(2, 0), (10, 0), (14, 4), (14, 16), (2, 16)], LINE)
    g.poly([(3, 1), (9.5, 1), (13, 4.5), (13, 15), (3, 15)], fill)
    g.poly([(9, 0), (14, 5), (9, 5)], LINE)
    g.poly([(10, 1), (13, 4), (10, 4)], (230, 230, 230))
    return g


def folder():
    g = Glyph()
    g.poly([(0, 3), (6, 3), (7, 5), (15, 5), (15, 14), (0, 14)], (150, 110, 20))
    g.rect(1, 4, 6, 6, (250, 210, 90))
    g.rect(1, 6, 15, 13, (245, 190, 60))
    g.rect(1, 6, 15, 7, (255, 225, 130))
    return g


def backup():
    g = page((235, 235, 235))
    for y in (6, 8):
        g.rect(5, y, 11, y + 1, (180, 180, 180))
    g.line(6, 12.5, 11.5, 12.5, (210, 90, 20), 2)
    g.poly([(3, 12.5), (7, 9), (7, 16)], (210, 90, 20))
    return g


def program():
    g = Glyph()
    g.frame(0, 2, 16, 15, PAPER, (40, 40, 90))
    g.rect(1, 3, 15, 6, (30, 80, 200))
    g.rect(12, 4, 14, 5, PAPER)
    g.rect(3, 8, 9, 9, (120, 120, 120))
    g.rect(3, 10, 12, 11, (120, 120, 120))
    g.rect(3, 12, 7, 13, (120, 120, 120))
    return g


def picture():
    g = Glyph()
    g.frame(0, 2, 16, 15, (120, 190, 250), (70, 70, 70))
    g.disc(11.5, 6, 1.8, (255, 220, 0))
    g.poly([(1, 14), (6, 7), (10, 12), (12, 10), (15, 14)], (40, 150, 50))
    return g


def gear():
    g = Glyph()
    c = (8, 8)
    teeth = []
    for i in range(8):
        a = i * math.pi / 4
        teeth.append(("line", (c[0] + 4 * math.cos(a), c[1] + 4 * math.sin(a), c[0] + 7 * math.cos(a),
                               c[1] + 7 * math.sin(a), 2.6), (90, 100, 120)))
    g.shapes.extend(teeth)
    g.disc(8, 8, 5.2, (90, 100, 120))
    g.disc(8, 8, 4.2, (170, 180, 200))
    g.disc(8, 8, 2, KEY)
    return g


def help_book():
    g = Glyph()
    g.frame(2, 0, 15, 16, (40, 110, 210), (20, 50, 120))
    g.rect(2, 0, 4, 16, (20, 60, 140))
    q = PAPER
    g.line(7, 5, 8, 3.5, q, 1.6).line(8, 3.5, 11, 3.5, q, 1.6).line(11, 3.5, 12, 5, q, 1.6)
    g.line(12, 5, 9.5, 8, q, 1.6).line(9.5, 8, 9.5, 10, q, 1.6)
    g.rect(9, 12, 11, 14, q)
    return g


def settings_page():
    g = page()
    for y, knob in ((6, 6), (9, 10), (12, 7)):
        g.rect(4, y, 12, y + 1, (120, 120, 120))
        g.rect(knob - 1, y - 1, knob + 1, y + 2, (30, 110, 200))
    return g


def text_page():
    g = page()
    for y, end in ((6, 11), (8, 12), (10, 12), (12, 9)):
        g.rect(4, y, end, y + 1, (90, 90, 90))
    return g


def batch():
    g = Glyph()
    g.frame(0, 2, 16, 15, (20, 20, 20), (110, 110, 110))
    g.line(3, 6, 6, 8.5, (230, 230, 230), 1.2).line(6, 8.5, 3, 11, (230, 230, 230), 1.2)
    g.rect(7, 11, 12, 12, (230, 230, 230))
    return g


def sound():
    g = Glyph()
    body = (60, 60, 70)
    g.rect(1, 6, 5, 11, body)
    g.poly([(4, 6), (9, 2), (9, 15), (4, 11)], body)
    for r in (3, 5.5):
        steps = 8
        for i in range(steps):
            a0 = -0.9 + 1.8 * i / steps
            a1 = -0.9 + 1.8 * (i + 1) / steps
            g.line(9 + r * math.cos(a0), 8.5 + r * math.sin(a0), 9 + r * math.cos(a1), 8.5 + r * math.sin(a1),
                   (30, 120, 220), 1.3)
    return g


def music():
    g = Glyph()
    ink = (30, 30, 120)
    g.disc(4, 12.5, 2.4, ink).disc(11.5, 11, 2.4, ink)
    g.rect(5.5, 3, 7, 12.5, ink).rect(13, 1.5, 14.5, 11, ink)
    g.poly([(5.5, 3), (14.5, 1.5), (14.5, 4), (5.5, 5.5)], ink)
    return g


def archive():
    g = Glyph()
    g.frame(1, 3, 15, 15, (200, 150, 90), (110, 70, 30))
    g.rect(1, 3, 15, 6, (170, 120, 60))
    g.rect(7, 3, 9, 15, (250, 210, 60))
    for y in (7, 9, 11, 13):
        g.rect(6, y, 7, y + 1, (120, 90, 20)).rect(9, y + 1, 10, y + 2, (120, 90, 20))
    return g


def video():
    g = Glyph()
    g.rect(0, 2, 16, 15, (40, 40, 40))
    for x in range(1, 16, 3):
        g.rect(x, 3, x + 2, 4, PAPER).rect(x, 13, x + 2, 14, PAPER)
    g.rect(2, 5, 14, 12, (90, 140, 220))
    g.poly([(6, 6), (11, 8.5), (6, 11)], PAPER)
    return g


def disc_image():
    g = Glyph()
    g.disc(8, 8, 7.5, (120, 120, 130))
    g.disc(8, 8, 6.6, (215, 220, 230))
    g.poly([(8, 8), (14, 3), (15, 6)], (170, 210, 240))
    g.poly([(8, 8), (2, 13), (1, 10)], (240, 200, 230))
    g.disc(8, 8, 2.3, (120, 120, 130))
    g.disc(8, 8, 1.3, KEY)
    return g


def mark():
    g = Glyph()
    g.line(2, 9, 6, 13, (0, 0, 0), 4.2).line(6, 13, 14, 3, (0, 0, 0), 4.2)
    g.line(2, 9, 6, 13, (255, 40, 40), 2.4).line(6, 13, 14, 3, (255, 40, 40), 2.4)
    return g


NORMAL = [folder, page, backup, program, picture, gear, help_book, settings_page, text_page, batch, sound, music,
          archive, video, disc_image]


def greyed(colour):
    if colour == KEY:
        return KEY
    r, g, b = colour
    lum = (r * 30 + g * 59 + b * 11) // 100
    level = 96 + lum * 112 // 255  # kept between dark and light grey: readable on dark and light panes
    return (level, level, level)


def render(size):
    scale = size / 16
    glyphs = [make() for make in NORMAL]
    cells = []
    for grey in (False, True):
        for glyph in glyphs:
            cells.append((glyph, grey))
    cells.append((mark(), False))
    width = size * len(cells)
    pixels = [[KEY] * width for _ in range(size)]
    for index, (glyph, grey) in enumerate(cells):
        for py in range(size):
            for px in range(size):
                colour = glyph.colour_at((px + 0.5) / scale, (py + 0.5) / scale)
                if colour is None:
                    continue
                pixels[py][index * size + px] = greyed(colour) if grey else colour
    return width, size, pixels


def write_bmp(path, width, height, pixels):
    row_bytes = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for r, g, b in pixels[y]:
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "karvo/panes/win"
    for size in (16, 32):
        width, height, pixels = render(size)
        write_bmp(f"{out}/pane_glyphs{size}.bmp", width, height, pixels)


if __name__ == "__main__":
    main()
