#!/usr/bin/env python3
"""Draws the editors' tool bar glyphs from simple shapes in a 16-unit square, at 16 and at 32 pixels, into
editor/win/edit_glyphs16.bmp and edit_glyphs32.bmp: one strip each, magenta where the cell is
transparent, with the shapes and the bitmap writer of make_pane_glyphs.py. Glyph n is the one
editor/win/edit_glyphs.h names: 0 new, 1 open, 2 save, 3 undo, 4 copy, 5 cut, 6 paste, 7 find,
8 replace, 9 next hit, 10 previous hit, 11 split, 12 close.
Run from the repository root; the bitmaps are committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pane_glyphs import PAPER, Glyph, folder, page, text_page, write_bmp  # noqa: E402
from make_tool_glyphs import arrow, render, small_page, RED, GREEN, BLUE, DARK, GREY  # noqa: E402

YELLOW = (240, 200, 40)


def new_text():
    g = page()
    g.line(11, 1, 15, 5, YELLOW, 1.4).line(11, 5, 15, 1, YELLOW, 1.4)
    return g.line(13, 0.5, 13, 5.5, YELLOW, 1.4)


def open_text():
    g = folder()
    return arrow(g, 4, 6, 13, 3, GREEN, 1.8, 2.6)


def save():
    g = Glyph()
    g.frame(1, 1, 15, 15, BLUE, DARK)
    g.rect(4, 1.5, 12, 6.5, PAPER)
    g.rect(9.5, 2.5, 11, 5.5, DARK)
    return g.rect(3.5, 9, 12.5, 14.5, (220, 220, 220))


def undo():
    g = Glyph()
    g.line(5, 6, 11, 6, BLUE, 2.2).line(11, 6, 13.5, 8.5, BLUE, 2.2).line(13.5, 8.5, 13.5, 11, BLUE, 2.2)
    g.line(13.5, 11, 11, 13.5, BLUE, 2.2)
    return g.poly([(1, 6), (5.5, 1.5), (5.5, 10.5)], BLUE)


def copy():
    g = small_page(Glyph(), 1, 1)
    return small_page(g, 7, 6, (235, 245, 255))


def cut():
    g = Glyph()
    g.line(5, 1, 10.5, 10, DARK, 1.6).line(11, 1, 5.5, 10, DARK, 1.6)
    g.disc(4.5, 12.5, 2.6, RED).disc(4.5, 12.5, 1.2, PAPER)
    return g.disc(11.5, 12.5, 2.6, RED).disc(11.5, 12.5, 1.2, PAPER)


def paste():
    g = Glyph()
    g.frame(1, 2, 11, 15, (190, 140, 80), (110, 70, 30))
    g.rect(4, 1, 8, 3.5, GREY)
    return small_page(g, 7, 6)


def lens(g, cx=6.5, cy=6.5):
    g.disc(cx, cy, 4.5, DARK).disc(cx, cy, 3.2, (200, 230, 250))
    return g.line(cx + 3.2, cy + 3.2, cx + 8, cy + 8, DARK, 2.4)


def find():
    return lens(Glyph())


def replace():
    g = lens(Glyph(), 5.5, 5.5)
    return arrow(g, 2, 14, 9, 14, GREEN, 1.6, 2.4)


def next_hit():
    g = lens(Glyph(), 5.5, 5)
    return arrow(g, 13, 6, 13, 15, BLUE, 1.8, 2.8)


def previous_hit():
    g = lens(Glyph(), 5.5, 8)
    return arrow(g, 13, 10, 13, 1, BLUE, 1.8, 2.8)


def split():
    g = Glyph()
    g.frame(1, 1, 15, 15, PAPER, DARK)
    for y in (3, 5, 10, 12):
        g.rect(3, y, 13, y + 1, GREY)
    return g.rect(1, 7.3, 15, 8.7, BLUE)


def close():
    g = text_page()
    return g.line(6, 6, 15, 15, RED, 2.4).line(15, 6, 6, 15, RED, 2.4)


GLYPHS = [new_text, open_text, save, undo, copy, cut, paste, find, replace, next_hit, previous_hit, split, close]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "editor/win"
    for size in (16, 32):
        width, height, pixels = render(size, GLYPHS)
        write_bmp(f"{out}/edit_glyphs{size}.bmp", width, height, pixels)


if __name__ == "__main__":
    main()
