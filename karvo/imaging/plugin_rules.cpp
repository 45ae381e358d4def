// The image plug-in host's rules (see plugin_rules.h).
#include "karvo/imaging/plugin_rules.h"

#include <algorithm>

#include "platform/text/ascii_case.h"

namespace karvo {

// Exact, case-sensitive match of the four-character version.
PluginKind PluginKindOf(std::string_view api_version) {
  if (api_version == "00IN") return PluginKind::kPictureInput;
  if (api_version == "00AM") return PluginKind::kArchive;
  if (api_version == "00XN") return PluginKind::kXn;
  return PluginKind::kOther;
}

std::vector<std::string_view> RequiredEntries(PluginKind kind) {
  switch (kind) {
    case PluginKind::kPictureInput: return {"GetPluginInfo", "IsSupported", "GetPictureInfo", "GetPicture"};
    case PluginKind::kArchive: return {"GetPluginInfo", "IsSupported", "GetArchiveInfo", "GetFileInfo", "GetFile"};
    case PluginKind::kXn:
    case PluginKind::kOther: break;
  }
  // kXn and kOther fall through to this list, so they need only GetPluginInfo.
  return {"GetPluginInfo"};
}

// Takes the text after the first dot of each ";"-piece. "*.jpg;*.jpeg;*" gives {"jpg", "jpeg"},
// and "*.tar.gz" gives "tar.gz". Pieces with no dot, or ending in one, give nothing. The <= lets
// the piece after the last ";" be read, and an empty pattern gives an empty list.
std::vector<std::string> RegisteredExtensions(std::string_view pattern) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= pattern.size()) {
    size_t end = pattern.find(';', start);
    if (end == std::string_view::npos) end = pattern.size();
    const std::string_view piece = pattern.substr(start, end - start);
    if (const size_t dot = piece.find('.'); dot != std::string_view::npos && dot + 1 < piece.size()) {
      out.emplace_back(piece.substr(dot + 1));
    }
    start = end + 1;
  }
  return out;
}

// Takes the text after the last dot: "*.tar.gz" gives "gz". A pattern without a dot gives an empty
// view, which CandidateOrder never matches.
std::string_view OrderingExtension(std::string_view pattern) {
  const size_t dot = pattern.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
}

// Folders are removed first, with either slash, so "a.d\file" has no extension, while "x.y.JPG"
// gives "JPG".
std::string_view FileExtension(std::string_view name) {
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

// A claiming plug-in is inserted at the front, so claimers end up in reverse order. The others
// follow in table order. If plug-ins 0 and 2 of 3 claim "jpg", the order is {2, 0, 1}. An empty
// extension keeps the table order.
std::vector<size_t> CandidateOrder(const std::vector<std::vector<std::string>>& patterns, std::string_view ext) {
  std::vector<size_t> front;
  std::vector<size_t> rest;
  for (size_t i = 0; i < patterns.size(); ++i) {
    const bool claims = !ext.empty() && std::any_of(patterns[i].begin(), patterns[i].end(), [&](const std::string& p) {
      return EqualsIgnoringAsciiCase(OrderingExtension(p), ext);
    });
    if (claims) {
      front.insert(front.begin(), i);
    } else {
      rest.push_back(i);
    }
  }
  front.insert(front.end(), rest.begin(), rest.end());
  return front;
}

std::vector<size_t> HeaderOffsets(bool macbinary) {
  // The second offset tries the data that follows a MacBinary header.
  if (macbinary) return {0, kMacBinaryHeader};
  return {0};
}

// Truncates to kProbeSize or pads with zeros, so a short file still gives a full-sized header.
std::vector<uint8_t> ProbeHeader(const std::vector<uint8_t>& file_start) {
  std::vector<uint8_t> out(kProbeSize, 0);
  std::copy_n(file_start.begin(), std::min(file_start.size(), kProbeSize), out.begin());
  return out;
}

uint64_t BitmapStride(int64_t width, int bits_per_pixel) {
  if (width <= 0 || bits_per_pixel <= 0) return 0;
  // Rows round up to whole 32-bit words. For example, width 3 at 24 bits is 72 bits, which rounds
  // to 3 words, so 12 bytes.
  return (static_cast<uint64_t>(width) * static_cast<uint64_t>(bits_per_pixel) + 31) / 32 * 4;
}

bool PictureSizeAllowed(int64_t width, int64_t height, int bits_per_pixel) {
  if (width <= 0 || height <= 0 || bits_per_pixel <= 0 || bits_per_pixel > 64) return false;
  // Sides beyond this cannot fit the limit at one bit per pixel; checking them first keeps the product
  // far from overflow.
  constexpr int64_t kLongestSide = int64_t{1} << 32;
  if (width > kLongestSide || height > kLongestSide) return false;
  const uint64_t stride = BitmapStride(width, bits_per_pixel);
  // Comparing against the limit divided by height tests stride × height ≤ kMaxPictureBytes without
  // forming that product.
  return stride <= kMaxPictureBytes / static_cast<uint64_t>(height);
}

}  // namespace karvo
