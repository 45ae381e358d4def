// A row of pictures with masks (see image_strip.h).
#include "karvo/panes/win/image_strip.h"

#include <algorithm>

namespace karvo {
namespace {

constexpr DWORD kAndNotSource = 0x00220326;  // DSna: destination AND NOT source

}  // namespace

// Selects the original bitmaps back before deleting the DCs. All handles are nulled, so a second
// call deletes nothing.
void ImageStrip::Release() {
  if (image_dc_) {
    SelectObject(image_dc_, old_image_);
    DeleteDC(image_dc_);
  }
  if (mask_dc_) {
    SelectObject(mask_dc_, old_mask_);
    DeleteDC(mask_dc_);
  }
  if (image_) DeleteObject(image_);
  if (mask_) DeleteObject(mask_);
  image_dc_ = mask_dc_ = nullptr;
  image_ = mask_ = nullptr;
  count_ = capacity_ = 0;
}

// Room for `capacity` cells, keeping the pictures already there.
bool ImageStrip::Allocate(int capacity) {
  // All four new objects are built before the current ones are touched, so a failure leaves the
  // strip as it was.
  HDC screen = GetDC(nullptr);
  HDC image_dc = CreateCompatibleDC(screen);
  HDC mask_dc = CreateCompatibleDC(screen);
  HBITMAP image = CreateCompatibleBitmap(screen, capacity * cell_, cell_);
  HBITMAP mask = CreateBitmap(capacity * cell_, cell_, 1, 1, nullptr);
  ReleaseDC(nullptr, screen);
  if (!image_dc || !mask_dc || !image || !mask) {
    for (HDC dc : {image_dc, mask_dc})
      if (dc) DeleteDC(dc);
    for (HBITMAP bitmap : {image, mask})
      if (bitmap) DeleteObject(bitmap);
    return false;
  }
  const HGDIOBJ old_image = SelectObject(image_dc, image);
  const HGDIOBJ old_mask = SelectObject(mask_dc, mask);
  // New cells start with a black image and a white mask. Under Draw's SRCAND then SRCPAINT, such a
  // cell leaves the destination unchanged.
  PatBlt(image_dc, 0, 0, capacity * cell_, cell_, BLACKNESS);
  PatBlt(mask_dc, 0, 0, capacity * cell_, cell_, WHITENESS);
  // Saved before Release, which zeroes `count_`. The old cells are copied into the new strip
  // before the old one is freed.
  const int count = count_;
  if (image_dc_ && count > 0) {
    BitBlt(image_dc, 0, 0, count * cell_, cell_, image_dc_, 0, 0, SRCCOPY);
    BitBlt(mask_dc, 0, 0, count * cell_, cell_, mask_dc_, 0, 0, SRCCOPY);
  }
  Release();
  image_dc_ = image_dc;
  mask_dc_ = mask_dc;
  image_ = image;
  mask_ = mask;
  old_image_ = old_image;
  old_mask_ = old_mask;
  count_ = count;
  capacity_ = capacity;
  return true;
}

bool ImageStrip::LoadKeyed(HINSTANCE instance, const wchar_t* name, int cell, COLORREF key) {
  Release();
  HBITMAP source = static_cast<HBITMAP>(LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!source) return false;
  BITMAP info{};
  GetObjectW(source, sizeof info, &info);
  cell_ = cell;
  // The number of cells is the bitmap width divided by the cell size, at least 1. A 496-pixel
  // strip with 16-pixel cells gives 31.
  const int cells = std::max(1, static_cast<int>(info.bmWidth) / cell);
  if (!Allocate(cells)) {
    DeleteObject(source);
    return false;
  }
  HDC source_dc = CreateCompatibleDC(image_dc_);
  const HGDIOBJ old = SelectObject(source_dc, source);
  BitBlt(image_dc_, 0, 0, cells * cell, cell, source_dc, 0, 0, SRCCOPY);
  // The mask: white where the key colour is; then the image turns black there.
  SetBkColor(source_dc, key);
  // Under GDI's colour-to-monochrome rule, source pixels equal to the source DC's background
  // colour become white and all others black.
  BitBlt(mask_dc_, 0, 0, cells * cell, cell, source_dc, 0, 0, SRCCOPY);
  SetBkColor(image_dc_, RGB(255, 255, 255));
  SetTextColor(image_dc_, RGB(0, 0, 0));
  // The white background and black text colour expand the mask's 1 bits to white and its 0 bits to
  // black. DSna then clears the image under white mask bits, so SRCPAINT adds nothing there.
  BitBlt(image_dc_, 0, 0, cells * cell, cell, mask_dc_, 0, 0, kAndNotSource);
  SelectObject(source_dc, old);
  DeleteDC(source_dc);
  DeleteObject(source);
  count_ = cells;
  return true;
}

// Empties the strip and sets the cell size that later AddIcon calls use.
void ImageStrip::Reset(int cell) {
  Release();
  cell_ = cell;
}

int ImageStrip::AddIcon(HICON icon) {
  // Grows by doubling with a minimum of 16 (0, 16, 32...). Returns -1 when growing fails, leaving
  // the strip unchanged.
  if (count_ == capacity_ && !Allocate(std::max(16, capacity_ * 2))) return -1;
  const int x = count_ * cell_;
  PatBlt(image_dc_, x, 0, cell_, cell_, BLACKNESS);
  PatBlt(mask_dc_, x, 0, cell_, cell_, WHITENESS);
  // DI_MASK draws the icon's mask and DI_IMAGE its colour image. The returned value is the new
  // cell's index.
  DrawIconEx(mask_dc_, x, 0, icon, cell_, cell_, 0, nullptr, DI_MASK);
  DrawIconEx(image_dc_, x, 0, icon, cell_, cell_, 0, nullptr, DI_IMAGE);
  return count_++;
}

void ImageStrip::Draw(HDC dc, int index, int x, int y, int size) const {
  if (!image_dc_ || index < 0 || index >= count_) return;
  // White background and black text make the monochrome mask map 1 to white and 0 to black. SRCAND
  // then keeps the destination only where the mask is white, and SRCPAINT ORs the image in.
  const COLORREF old_back = SetBkColor(dc, RGB(255, 255, 255));
  const COLORREF old_text = SetTextColor(dc, RGB(0, 0, 0));
  const int source_x = index * cell_;
  if (size == cell_) {
    BitBlt(dc, x, y, size, size, mask_dc_, source_x, 0, SRCAND);
    BitBlt(dc, x, y, size, size, image_dc_, source_x, 0, SRCPAINT);
  } else {
    // COLORONCOLOR drops eliminated pixels instead of blending them, so mask and image pixels stay
    // pure black or white where needed.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, x, y, size, size, mask_dc_, source_x, 0, cell_, cell_, SRCAND);
    StretchBlt(dc, x, y, size, size, image_dc_, source_x, 0, cell_, cell_, SRCPAINT);
  }
  SetBkColor(dc, old_back);
  SetTextColor(dc, old_text);
}

}  // namespace karvo
