// A row of equal square pictures with their transparency masks, kept in memory device contexts and
// drawn with two plain blits: the pane glyphs and the cached shell icons (image lists draw far slower).
#pragma once

#include <windows.h>

namespace karvo {

class ImageStrip {
 public:
  ImageStrip() = default;
  ImageStrip(const ImageStrip&) = delete;
  ImageStrip& operator=(const ImageStrip&) = delete;
  ~ImageStrip() { Release(); }

  // A bitmap resource of cells `cell` pixels square, side by side; `key` marks transparent pixels.
  bool LoadKeyed(HINSTANCE instance, const wchar_t* name, int cell, COLORREF key);
  // An empty strip of `cell`-pixel pictures, filled by AddIcon.
  void Reset(int cell);
  // Appends the icon; its index, or -1.
  int AddIcon(HICON icon);
  void Clear() { count_ = 0; }
  int Count() const { return count_; }
  int Cell() const { return cell_; }
  // Draws picture `index` at x, y, `size` pixels square (stretched when it differs from the cell).
  void Draw(HDC dc, int index, int x, int y, int size) const;

 private:
  bool Allocate(int capacity);
  void Release();

  HDC image_dc_ = nullptr;  // pictures on black where transparent
  HDC mask_dc_ = nullptr;   // monochrome: white where transparent
  HBITMAP image_ = nullptr;
  HBITMAP mask_ = nullptr;
  HGDIOBJ old_image_ = nullptr;
  HGDIOBJ old_mask_ = nullptr;
  int cell_ = 16;
  int count_ = 0;
  int capacity_ = 0;
};

}  // namespace karvo
