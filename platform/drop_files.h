// The block a dropped-files message carries (the DROPFILES header and the file list), built as bytes so
// that its layout is checked without Windows: a 20-byte header, then each path in UTF-16 with its NUL,
// then one more NUL. Wide names carry every file name, also those Shift-JIS cannot express.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace karvo {

inline constexpr uint32_t kDropFilesHeaderSize = 20;

// `paths` are UTF-8; (x, y) is the drop point the header records.
std::vector<uint8_t> DropFilesBlock(const std::vector<std::string>& paths, int32_t x, int32_t y);

// The UTF-8 paths of such a block (wide or not, as its flag says; narrow names are read as UTF-8
// here, which the callers never hand in); empty when the block is too short or malformed.
std::vector<std::string> PathsOfDropFilesBlock(const uint8_t* data, size_t size);

}  // namespace karvo
