#!/usr/bin/env python3
"""Draws the 29 tool bar glyphs from simple shapes in a 16-unit square, at 16 and at 32 pixels, into
karvo/main/win/tool_glyphs16.bmp and tool_glyphs32.bmp: one strip each, magenta where the cell is
transparent, with the shapes and the bitmap writer of make_pane_glyphs.py. Glyph n is the one the tool
table names: 0 exit, 1-3 the system tools, 4 find, 5 new folder, 6 delete, 7 ascending, 8 descending,
9-12 sort by name, extension, size, date, 13-16 the size, date, time and attribute columns, 17 store
the folder, 18 jump, 19 editor, 20 view, 21 mark all, 22 pack, 23 join, 24 extract, 25 split,
26 rename, 27 attributes, 28 parent folder.
Run from the repository root; the bitmaps are committed."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pane_glyphs import KEY, PAPER, Glyph, folder, gear, page, text_page, batch, archive, write_bmp  # noqa: E402

RED = (200, 40, 40)
GREEN = (30, 150, 60)
BLUE = (30, 90, 200)
DARK = (60, 60, 60)
GREY = (150, 150, 150)


def arrow(g, x0, y0, x1, y1, colour, width=2.0, head=3.0):
    """A straight arrow from (x0, y0) to (x1, y1) with a triangular head."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    bx, by = x1 - ux * head, y1 - uy * head
    g.line(x0, y0, bx, by, colour, width)
    g.poly([(x1, y1), (bx - uy * head, by + ux * head), (bx + uy * head, by - ux * head)], colour)
    return g


def exit_door():
    g = Glyph()
    g.frame(2, 1, 11, 15, (190, 140, 80), (110, 70, 30))
    g.rect(8, 8, 10, 9, (250, 220, 90))
    return arrow(g, 7, 8, 15.5, 8, RED, 2.2, 3.2)


def registry():
    g = Glyph()
    for x, y, c in ((1, 8, (60, 120, 220)), (8, 8, (80, 170, 80)), (4.5, 2, (220, 120, 40))):
        g.frame(x, y, x + 7, y + 7, c, DARK)
        g.rect(x + 1, y + 1, x + 6, y + 2, PAPER)
    return g


def control_panel():
    g = gear()
    g.shapes = [(k, geo, (40, 110, 200) if c == (90, 100, 120) else c) for k, geo, c in g.shapes]
    return g


def find_file():
    g = page()
    g.disc(7, 7, 4, DARK).disc(7, 7, 2.8, (200, 230, 250))
    return g.line(10, 10, 14.5, 14.5, DARK, 2.4)


def new_folder():
    g = folder()
    star = (255, 230, 0)
    g.line(12, 0.5, 12, 6.5, star, 1.6).line(9, 3.5, 15, 3.5, star, 1.6)
    return g.line(10, 1.5, 14, 5.5, star, 1.2).line(14, 1.5, 10, 5.5, star, 1.2)


def delete():
    g = Glyph()
    g.rect(3, 3, 13, 4.5, DARK).rect(6, 1.5, 10, 3, DARK)
    g.poly([(3.5, 5), (12.5, 5), (11.5, 15), (4.5, 15)], GREY)
    for x in (6, 8, 10):
        g.rect(x - 0.5, 6.5, x + 0.5, 13.5, (90, 90, 90))
    return g.line(2, 2, 14, 14, RED, 2).line(14, 2, 2, 14, RED, 2)


def bars(g, colour, x=1):
    for i, h in enumerate((4, 7, 10, 13)):
        g.rect(x + i * 2.5, 15 - h, x + i * 2.5 + 2, 15, colour)
    return g


def ascending():
    return arrow(bars(Glyph(), BLUE), 13, 14, 13, 1, GREEN, 2, 3)


def descending():
    g = Glyph()
    for i, h in enumerate((13, 10, 7, 4)):
        g.rect(1 + i * 2.5, 15 - h, 3 + i * 2.5, 15, BLUE)
    return arrow(g, 13, 1, 13, 14, RED, 2, 3)


def sort_mark(g):
    """The small arrow in the corner that marks a sort key."""
    return arrow(g, 13.5, 1, 13.5, 9, GREEN, 1.6, 2.6)


def letter_a(g, x, y, colour):
    g.line(x, y + 7, x + 3, y, colour, 1.6).line(x + 3, y, x + 6, y + 7, colour, 1.6)
    return g.rect(x + 1.5, y + 4, x + 4.5, y + 5, colour)


def sort_name():
    g = letter_a(Glyph(), 1, 1, DARK)
    for y, end in ((10, 10), (12, 8), (14, 11)):
        g.rect(1, y, end, y + 1, (90, 90, 90))
    return sort_mark(g)


def sort_ext():
    g = page()
    g.rect(5, 9, 7, 11, DARK).rect(8, 9, 12, 11, BLUE)
    return sort_mark(g)


def sort_size():
    return sort_mark(bars(Glyph(), (200, 130, 30), 0))


def calendar(g, x0=1, x1=15, y0=2):
    g.frame(x0, y0, x1, 15, PAPER, DARK)
    g.rect(x0 + 1, y0 + 1, x1 - 1, y0 + 4, RED)
    for row in ((8, 11) if y0 < 4 else (10, 12.5)):
        for col in range(x0 + 2, x1 - 2, 3):
            g.rect(col, row, col + 2, row + 2, GREY)
    return g


def sort_date():
    return sort_mark(calendar(Glyph(), 0, 11))


def column(g):
    """The strip a column glyph stands in: the column's header and its rows."""
    g.frame(3, 0, 13, 16, PAPER, GREY)
    return g.rect(3, 0, 13, 3, (200, 210, 230))


def size_column():
    g = column(Glyph())
    for y, w in ((5, 4), (8, 7), (11, 5), (14, 8)):
        g.rect(12 - w, y - 1, 12, y, DARK)
    return g


def date_column():
    g = column(Glyph())
    return calendar(g, 4, 12, 4)


def time_column():
    g = column(Glyph())
    g.disc(8, 9.5, 4.5, DARK).disc(8, 9.5, 3.6, PAPER)
    return g.line(8, 9.5, 8, 7, DARK, 1.2).line(8, 9.5, 10, 9.5, DARK, 1.2)


def attr_column():
    g = column(Glyph())
    for y, on in ((5, True), (9, False), (13, True)):
        g.frame(5, y - 1.5, 8, y + 1.5, PAPER, DARK)
        if on:
            g.rect(6, y - 0.5, 7, y + 0.5, RED)
        g.rect(9, y - 0.5, 12, y + 0.5, GREY)
    return g


def store_jump():
    g = folder()
    return g.poly([(10, 0), (15, 0), (15, 8), (12.5, 6), (10, 8)], RED)


def jump():
    g = folder()
    steps = 10
    for i in range(steps):
        a0 = math.pi + math.pi * i / steps
        a1 = math.pi + math.pi * (i + 1) / steps
        g.line(8 + 4 * math.cos(a0), 9 + 4 * math.sin(a0), 8 + 4 * math.cos(a1), 9 + 4 * math.sin(a1), GREEN, 2)
    return g.poly([(9.5, 9), (14.5, 9), (12, 13)], GREEN)


def editor():
    g = text_page()
    g.line(6, 14, 14, 6, (230, 180, 40), 2.6)
    g.line(13, 7, 14.5, 5.5, RED, 2.6)
    return g.poly([(4.5, 15.5), (5.3, 12.7), (7.3, 14.7)], DARK)


def view_file():
    g = text_page()
    eye = (40, 40, 40)
    g.poly([(1, 11), (4, 8.5), (8, 7.8), (12, 8.5), (15, 11), (12, 13.5), (8, 14.2), (4, 13.5)], eye)
    g.poly([(2.5, 11), (5, 9.5), (8, 9), (11, 9.5), (13.5, 11), (11, 12.5), (8, 13), (5, 12.5)], PAPER)
    return g.disc(8, 11, 2, BLUE).disc(8, 11, 0.9, eye)


def mark_all():
    g = Glyph()
    for y in (2, 7, 12):
        g.line(1, y + 1.5, 2.5, y + 3, RED, 1.6).line(2.5, y + 3, 5, y, RED, 1.6)
        g.rect(7, y + 1, 15, y + 2.5, DARK)
    return g


def pack():
    g = archive()
    return arrow(g, 12.5, 0, 12.5, 7, GREEN, 2, 2.8)


def extract():
    g = archive()
    return arrow(g, 12.5, 8, 12.5, 0.5, BLUE, 2, 2.8)


def small_page(g, x, y, fill=PAPER):
    g.frame(x, y, x + 7, y + 9, fill, GREY)
    for row in (y + 2, y + 4, y + 6):
        g.rect(x + 1.5, row, x + 5.5, row + 1, (120, 120, 120))
    return g


def join():
    g = small_page(small_page(Glyph(), 0, 0), 0, 7)
    return small_page(arrow(g, 7, 8, 10, 8, GREEN, 1.6, 2.4), 9, 3, (235, 245, 255))


def split():
    g = small_page(Glyph(), 0, 3, (235, 245, 255))
    g = arrow(g, 7, 8, 9.5, 8, GREEN, 1.6, 2.4)
    return small_page(small_page(g, 9, 0), 9, 7)


def rename():
    g = Glyph()
    g.frame(0, 4, 16, 12, PAPER, DARK)
    letter_a(g, 2, 5.5, BLUE)
    g.rect(9, 7, 12, 11, BLUE)
    return g.rect(13, 2, 14, 14, DARK).rect(12, 2, 15, 3, DARK).rect(12, 13, 15, 14, DARK)


def attributes():
    g = page()
    for y, on in ((5, True), (9, True), (13, False)):
        g.frame(4, y - 1.5, 7, y + 1.5, PAPER, DARK)
        if on:
            g.line(4.5, y, 5.5, y + 1, RED, 1.2).line(5.5, y + 1, 7.5, y - 2, RED, 1.2)
        g.rect(8, y - 0.5, 12, y + 0.5, GREY)
    return g


def parent_folder():
    g = folder()
    return arrow(g, 8, 13, 8, 4, GREEN, 2.4, 3.4)


GLYPHS = [exit_door, registry, control_panel, batch, find_file, new_folder, delete, ascending, descending,
          sort_name, sort_ext, sort_size, sort_date, size_column, date_column, time_column, attr_column,
          store_jump, jump, editor, view_file, mark_all, pack, join, extract, split, rename, attributes,
          parent_folder]


def render(size, makers=None):
    """A strip of the glyphs that `makers` draw (the tool glyphs when none are given)."""
    scale = size / 16
    glyphs = [make() for make in (makers or GLYPHS)]
    width = size * len(glyphs)
    pixels = [[KEY] * width for _ in range(size)]
    for index, glyph in enumerate(glyphs):
        for py in range(size):
            for px in range(size):
                colour = glyph.colour_at((px + 0.5) / scale, (py + 0.5) / scale)
                if colour is not None:
                    pixels[py][index * size + px] = colour
    return width, size, pixels


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "karvo/main/win"
    for size in (16, 32):
        width, height, pixels = render(size)
        write_bmp(f"{out}/tool_glyphs{size}.bmp", width, height, pixels)


if __name__ == "__main__":
    main()
