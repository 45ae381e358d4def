// Picture files for the imaging tests: our fixture plug-ins' own format, a small PNG and BMPs written from
// a decoded picture, and where the fixture plug-ins are.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "karvo/imaging/win/decoded_picture.h"
#include "karvo/imaging/win/susie_host.h"
#include "platform/file_system.h"
#include "platform/text/paths.h"
#include "platform/win/process_setup.h"
#include "platform/win/wide.h"

namespace karvo::testing {

// 0xRRGGBB as the decoded picture holds it (BGRA in memory, alpha ignored).
inline uint32_t Rgb(uint32_t rgb) { return rgb & 0xFFFFFF; }

// A picture whose pixel at (x, y) is colour(x, y) (0xRRGGBB).
inline DecodedPicture MakePicture(int width, int height, const std::function<uint32_t(int, int)>& colour) {
  DecodedPicture picture;
  picture.width = width;
  picture.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.pixels.push_back(colour(x, y) | 0xFF000000u);
  }
  return picture;
}

// The fixture format: "KPIC", width, height (32-bit little-endian), then 24-bit BGR rows from the top.
inline std::string KpicBytes(const DecodedPicture& picture) {
  std::string out = "KPIC";
  for (uint32_t value : {static_cast<uint32_t>(picture.width), static_cast<uint32_t>(picture.height)}) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  for (uint32_t pixel : picture.pixels) {
    for (int i = 0; i < 3; ++i) out.push_back(static_cast<char>((pixel >> (8 * i)) & 0xFF));
  }
  return out;
}

// A 4 × 2 PNG: red, green, blue, white over four black pixels.
inline std::string SmallPng() {
  static const unsigned char bytes[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
      0x04, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xf0, 0xca, 0xea, 0x34, 0x00, 0x00, 0x00, 0x12, 0x49,
      0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xc0, 0x00, 0xc6, 0x40, 0xc0, 0x80, 0x0c, 0x00, 0x6b, 0xae,
      0x05, 0xfb, 0x23, 0x0b, 0x08, 0xf7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  return SystemFileSystem().WriteFileAtomic(path, bytes);
}

// The fixture plug-in of `kind` as this build loads it (bin/imaging_fixtures/fix_KIND.sph or .spi).
inline std::string FixturePlugin(std::string_view kind) {
  return JoinPath(JoinPath(ParentPath(win::ModulePath()), "imaging_fixtures"),
                  "fix_" + std::string(kind) + std::string(TSPIs::PluginMask().substr(1)));
}

// Copies the fixture plug-in of `kind` into `folder` as `name` (the extension added).
inline bool InstallPlugin(std::string_view kind, const std::string& folder, std::string_view name) {
  CreateDirectoryW(win::WidePath(folder).c_str(), nullptr);
  const std::string target = JoinPath(folder, std::string(name) + std::string(TSPIs::PluginMask().substr(1)));
  return CopyFileW(win::WidePath(FixturePlugin(kind)).c_str(), win::WidePath(target).c_str(), FALSE) != 0;
}

}  // namespace karvo::testing
