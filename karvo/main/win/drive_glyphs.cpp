// The drive glyphs (see drive_glyphs.h): each is drawn on a 16-unit grid scaled to the wanted size.
#include "karvo/main/win/drive_glyphs.h"

namespace karvo {
namespace {

// Maps a 16-unit grid onto a square of `size` pixels at x, y. Each shape creates and deletes its
// own pen and brush, and restores what was selected before.
class GlyphCanvas {
 public:
  GlyphCanvas(HDC dc, int x, int y, int size) : dc_(dc), x_(x), y_(y), size_(size) {}

  void Box(int l, int t, int r, int b, COLORREF fill, COLORREF line) { Shape(l, t, r, b, fill, line, false); }
  void Disc(int l, int t, int r, int b, COLORREF fill, COLORREF line) { Shape(l, t, r, b, fill, line, true); }
  void Line(int x1, int y1, int x2, int y2, COLORREF color) {
    HPEN pen = CreatePen(PS_SOLID, Unit(), color);
    HGDIOBJ old = SelectObject(dc_, pen);
    MoveToEx(dc_, X(x1), Y(y1), nullptr);
    LineTo(dc_, X(x2), Y(y2));
    SelectObject(dc_, old);
    DeleteObject(pen);
  }

 private:
  // Integer scaling rounds down. With size 14, unit 8 lands 7 pixels in and unit 15 lands 13 in
  // (210 / 16).
  int X(int units) const { return x_ + units * size_ / 16; }
  int Y(int units) const { return y_ + units * size_ / 16; }
  // The pen is 1 pixel wide below size 24, and size / 16 from 24 up; for example, 32 gives 2.
  int Unit() const { return size_ >= 24 ? size_ / 16 : 1; }

  void Shape(int l, int t, int r, int b, COLORREF fill, COLORREF line, bool round) {
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, Unit(), line);
    HGDIOBJ old_brush = SelectObject(dc_, brush);
    HGDIOBJ old_pen = SelectObject(dc_, pen);
    if (round) {
      Ellipse(dc_, X(l), Y(t), X(r), Y(b));
    } else {
      Rectangle(dc_, X(l), Y(t), X(r), Y(b));
    }
    // The old objects are selected back first, so the pen and brush are no longer selected when
    // they are deleted.
    SelectObject(dc_, old_brush);
    SelectObject(dc_, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
  }

  HDC dc_;
  int x_, y_, size_;
};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kDark = RGB(64, 64, 64);
constexpr COLORREF kGrey = RGB(160, 160, 160);
constexpr COLORREF kLight = RGB(224, 224, 224);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A flat hard-disk case with its light; `light` green for a local disk.
void DiskCase(GlyphCanvas& g, int top, COLORREF light) {
  // The case is 6 units tall from `top`. Fixed uses top 5 to centre it (5 to 11), and NetworkDrive
  // uses top 2 to leave room for the cable below.
  g.Box(1, top, 15, top + 6, kLight, kDark);
  g.Line(2, top + 2, 10, top + 2, kGrey);
  g.Box(11, top + 3, 13, top + 5, light, light);
}

void Removable(GlyphCanvas& g) {
  g.Box(2, 1, 14, 15, RGB(40, 60, 140), kBlack);  // the diskette
  g.Box(5, 1, 11, 6, RGB(192, 192, 200), kDark);  // its shutter
  g.Box(7, 2, 9, 5, RGB(40, 60, 140), RGB(40, 60, 140));
  g.Box(4, 9, 12, 15, kWhite, kDark);  // its label
}

void Fixed(GlyphCanvas& g) { DiskCase(g, 5, RGB(0, 192, 0)); }

void CdRom(GlyphCanvas& g) {
  g.Disc(1, 1, 15, 15, RGB(200, 220, 235), kDark);
  g.Disc(4, 4, 12, 12, RGB(235, 225, 245), RGB(150, 150, 190));
  g.Disc(6, 6, 10, 10, kWhite, kDark);
}

void NetworkDrive(GlyphCanvas& g) {
  DiskCase(g, 2, RGB(0, 160, 224));
  g.Line(8, 8, 8, 13, kBlack);  // the cable to the network
  g.Line(2, 13, 14, 13, kBlack);
  g.Box(6, 12, 10, 15, RGB(0, 160, 224), kBlack);
}

void RamDisk(GlyphCanvas& g) {
  // Draws four pins, at 3, 6, 9 and 12. They come before the body, which covers their middles so
  // only their ends show above and below.
  for (int pin = 3; pin <= 12; pin += 3) {
    g.Line(pin, 2, pin, 14, kDark);  // the legs above and below
  }
  g.Box(1, 4, 15, 12, RGB(0, 110, 60), kBlack);
  g.Box(3, 6, 13, 10, RGB(20, 20, 20), RGB(20, 20, 20));
}

void NetworkButton(GlyphCanvas& g) {
  g.Disc(1, 1, 15, 15, RGB(80, 150, 230), RGB(0, 50, 120));  // the world
  g.Disc(5, 1, 11, 15, RGB(80, 150, 230), RGB(0, 50, 120));
  g.Line(1, 8, 15, 8, RGB(0, 50, 120));
  g.Line(3, 4, 13, 4, RGB(0, 50, 120));
  g.Line(3, 12, 13, 12, RGB(0, 50, 120));
}

}  // namespace

// The glyph number picks the drawing, and any number outside 0 to 5 draws nothing.
void DrawDriveGlyph(HDC dc, int glyph, int x, int y, int size) {
  GlyphCanvas canvas(dc, x, y, size);
  switch (glyph) {
    case 0: Removable(canvas); break;
    case 1: Fixed(canvas); break;
    case 2: CdRom(canvas); break;
    case 3: NetworkDrive(canvas); break;
    case 4: RamDisk(canvas); break;
    case 5: NetworkButton(canvas); break;
    default: break;
  }
}

}  // namespace karvo
