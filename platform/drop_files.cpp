// The dropped-files block (see drop_files.h).
#include "platform/drop_files.h"

#include <cstring>

#include "platform/text/utf.h"

namespace karvo {
namespace {

// Writes `value` low byte first into four bytes that must already exist at `at`, which is why the
// header vector is sized before the fields go in.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Reads four bytes low byte first; the caller must have four readable bytes at `data`.
uint32_t Get32(const uint8_t* data) {
  return static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 | static_cast<uint32_t>(data[2]) << 16 |
         static_cast<uint32_t>(data[3]) << 24;
}

}  // namespace

std::vector<uint8_t> DropFilesBlock(const std::vector<std::string>& paths, int32_t x, int32_t y) {
  std::vector<uint8_t> block(kDropFilesHeaderSize, 0);
  // The first field is the offset of the file list, here right after the 20-byte header; byte 16
  // holds the wide flag that the reader checks.
  Put32(block, 0, kDropFilesHeaderSize);
  Put32(block, 4, static_cast<uint32_t>(x));
  Put32(block, 8, static_cast<uint32_t>(y));
  Put32(block, 12, 0);  // the point is in the client area
  Put32(block, 16, 1);  // wide names
  for (const std::string& path : paths) {
    // Each UTF-16 unit is stored low byte first, then a NUL unit ends the name.
    const std::u16string wide = Utf8ToUtf16(path);
    for (char16_t c : wide) {
      block.push_back(static_cast<uint8_t>(c & 0xFF));
      block.push_back(static_cast<uint8_t>(c >> 8));
    }
    block.push_back(0);
    block.push_back(0);
  }
  // The extra NUL unit ends the list; with no paths the block is the header and this one unit.
  block.push_back(0);
  block.push_back(0);
  return block;
}

std::vector<std::string> PathsOfDropFilesBlock(const uint8_t* data, size_t size) {
  std::vector<std::string> paths;
  if (!data || size < kDropFilesHeaderSize) return paths;
  const uint32_t offset = Get32(data);
  const bool wide = Get32(data + 16) != 0;
  // The offset comes from the block itself, so one past `size` yields no paths.
  if (offset > size) return paths;
  if (wide) {
    std::u16string current;
    // `at + 1 < size` ignores an odd last byte; an empty name (two NUL units in a row) ends the
    // list, and a name still open when the data runs out is dropped.
    for (size_t at = offset; at + 1 < size; at += 2) {
      const char16_t c = static_cast<char16_t>(data[at] | data[at + 1] << 8);
      if (c != 0) {
        current.push_back(c);
        continue;
      }
      if (current.empty()) break;
      paths.push_back(Utf16ToUtf8(current));
      current.clear();
    }
  } else {
    std::string current;
    for (size_t at = offset; at < size; ++at) {
      if (data[at] != 0) {
        current.push_back(static_cast<char>(data[at]));
        continue;
      }
      if (current.empty()) break;
      paths.push_back(std::move(current));
      current.clear();
    }
  }
  return paths;
}

}  // namespace karvo
