// Decoded pictures (see decoded_picture.h).
#include "karvo/imaging/win/decoded_picture.h"

#include <cstring>

#include "karvo/imaging/imaging_texts.h"
#include "karvo/imaging/plugin_rules.h"
#include "platform/win/handles.h"

namespace karvo {
namespace {

void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string TooLargeText(int64_t width, int64_t height) {
  std::string text(imaging_texts::kTooLarge);
  text.replace(text.find("%s"), 2, std::to_string(width));
  text.replace(text.find("%s"), 2, std::to_string(height));
  return text;
}

BITMAPINFO DecodedPicture::Header() const {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height tells GDI the rows are top-down, so `pixels` can be handed over as it is,
  // top row first.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// Writes the 14-byte file header and then the 40-byte info header, so the pixel data starts at
// offset 54. Rows are 24-bit and padded to 4 bytes: a width of 5 gives 15 bytes of pixels plus 1
// zero byte, a stride of 16.
std::string DecodedPicture::BmpFile() const {
  const uint32_t stride = static_cast<uint32_t>(BitmapStride(width, 24));
  const uint32_t image = stride * static_cast<uint32_t>(height);
  std::string out;
  out.reserve(54 + image);
  out += "BM";
  PutLe(out, 54 + image, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, static_cast<uint32_t>(width), 4);
  PutLe(out, static_cast<uint32_t>(height), 4);
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);
  PutLe(out, image, 4);
  // The same value goes into both resolution fields; compression and both colour counts are 0.
  PutLe(out, 2835, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  // BMP rows run bottom-up, so the last row of `pixels` is written first. Each pixel keeps its
  // three low bytes (blue, green, red) and drops the top one.
  for (int y = height - 1; y >= 0; --y) {
    const uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) PutLe(out, row[x] & 0xFFFFFF, 3);
    out.append(stride - static_cast<uint32_t>(width) * 3, '\0');
  }
  return out;
}

bool CopyDib(const void* info, size_t info_size, const void* bits, size_t bits_size, DecodedPicture& out,
             std::string& error) {
  // Every early `return false` leaves this decode text as the error. Only the size check replaces
  // it, and only success clears it.
  error = std::string(imaging_texts::kCouldNotDecode);
  if (!info || !bits || info_size < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER header;
  std::memcpy(&header, info, sizeof header);
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > info_size) return false;
  const int64_t width = header.biWidth;
  // A negative height marks a top-down source; only the magnitude is checked and used for the
  // target.
  const int64_t height = header.biHeight < 0 ? -int64_t{header.biHeight} : int64_t{header.biHeight};
  const int bpp = header.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) return false;
  // The limit is checked for the 32-bit target, the form the pixels will take.
  if (!PictureSizeAllowed(width, height, 32)) {
    error = TooLargeText(width, height);
    return false;
  }
  // Counts the colour-table entries. Up to 8 bits, biClrUsed is used when it is nonzero and below
  // 2^bpp, otherwise all 2^bpp entries (8 bits with biClrUsed 0 gives 256). Above 8 bits,
  // biClrUsed is used as it stands.
  uint64_t table = bpp <= 8 ? (header.biClrUsed != 0 && header.biClrUsed < (1u << bpp) ? header.biClrUsed : 1u << bpp)
                            : header.biClrUsed;
  // The three bit-field masks follow a basic-size header, so they count as three more entries.
  if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER)) table += 3;
  if (table > 256 + 3 || header.biSize + table * sizeof(RGBQUAD) > info_size) return false;
  // The source rows, at their own depth and padded, must all lie inside `bits`.
  if (BitmapStride(width, bpp) * static_cast<uint64_t>(height) > bits_size) return false;

  // GDI converts every bit depth and palette into the 32-bit form.
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  // The target is a top-down 32-bit DIB section of the final size; GDI converts the source into
  // its memory at `target_bits`.
  BITMAPINFO target = out.Header();
  void* target_bits = nullptr;
  HDC screen = GetDC(nullptr);
  win::UniqueGdiObject section(CreateDIBSection(screen, &target, DIB_RGB_COLORS, &target_bits, nullptr, 0));
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  bool copied = false;
  if (section && memory) {
    HGDIOBJ old = SelectObject(memory, section.get());
    copied =
        SetDIBitsToDevice(memory, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                          static_cast<UINT>(height), bits, static_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS) != 0;
    // The flush makes sure GDI has finished writing the section before its bits are read below.
    GdiFlush();
    SelectObject(memory, old);
  }
  if (memory) DeleteDC(memory);
  if (!copied) {
    // The picture is reset so that a failed copy leaves `out` empty.
    out = {};
    return false;
  }
  const auto* pixels = static_cast<const uint32_t*>(target_bits);
  // The pixels are copied out while `section` still holds the bitmap that owns `target_bits`.
  out.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
  error.clear();
  return true;
}

}  // namespace karvo
