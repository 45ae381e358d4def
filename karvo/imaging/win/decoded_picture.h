// A decoded picture as the picture face holds it: 32-bit BGRA pixels, rows from the top.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace karvo {

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // width × height, top row first

  bool empty() const { return width <= 0 || height <= 0; }
  // The header that describes `pixels` to GDI (top-down, 32 bits).
  BITMAPINFO Header() const;
  // The picture as a 24-bit bottom-up BMP file.
  std::string BmpFile() const;
};

// The error text of a picture whose size cannot be held.
std::string TooLargeText(int64_t width, int64_t height);

// Copies a device-independent bitmap, as plug-ins return it, into `out`. `info` and `bits` are the locked
// memory of the two handles with the sizes the system reports for them; every size in the header is
// checked against them and against the picture size limit before anything is allocated. False (with
// `error` set) when the bitmap is unusable.
bool CopyDib(const void* info, size_t info_size, const void* bits, size_t bits_size, DecodedPicture& out,
             std::string& error);

}  // namespace karvo
