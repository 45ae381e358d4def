// The system's own picture readers (the Windows Imaging Component): the formats it decodes with nothing
// installed, and decoding one file through it.
#pragma once

#include <string>
#include <vector>

#include "karvo/imaging/win/decoded_picture.h"

namespace karvo {

struct PictureFormat {
  std::string extension;  // without dot
  std::string description;
};

// Every extension the system's decoders declare (lower case, without dot).
std::vector<PictureFormat> SystemPictureFormats();

// Decodes the first frame of `path` (UTF-8); the size is checked before the pixels are allocated. False
// with `error` set when the system cannot read it.
bool DecodeWithSystem(const std::string& path, DecodedPicture& out, std::string& error);

}  // namespace karvo
