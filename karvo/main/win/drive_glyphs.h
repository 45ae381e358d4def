// The six drive glyphs of the drive buttons, drawn with GDI at any size: 0 removable, 1 fixed,
// 2 CD-ROM, 3 network drive, 4 RAM disk, 5 the network button.
#pragma once

#include <windows.h>

namespace karvo {

inline constexpr int kDriveGlyphCount = 6;

// Draws glyph `glyph` into the square of `size` pixels at (x, y); an unknown number draws nothing.
void DrawDriveGlyph(HDC dc, int glyph, int x, int y, int size);

}  // namespace karvo
