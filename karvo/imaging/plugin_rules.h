// The rules of the image plug-in host that need no Windows: the kind of a plug-in by its API version and
// the entry points each kind must export, the extensions a plug-in's file patterns register, the order
// in which plug-ins are tried for a file, the header offsets tried (a MacBinary file carries a 128-byte
// header before the picture), the header a probe reads, and the size limit checked before any picture
// memory is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

enum class PluginKind { kOther, kPictureInput, kArchive, kXn };

// "00IN" picture input, "00AM" archive, "00XN"; anything else is a plug-in of another kind.
PluginKind PluginKindOf(std::string_view api_version);

// The entry points every plug-in of that kind must export ("GetPluginInfo" first).
std::vector<std::string_view> RequiredEntries(PluginKind kind);

// The nine entry points a plug-in may export, in a fixed order.
inline constexpr std::string_view kPluginEntries[] = {
    "GetPluginInfo",  "IsSupported", "GetPictureInfo", "GetPicture",       "GetPreview",
    "GetArchiveInfo", "GetFileInfo", "GetFile",        "ConfigurationDlg",
};

// The extensions a file pattern registers: the pattern split at ";", of each piece the text after its
// first "." ("*.pi;*.pic" gives "pi" and "pic"). Pieces without a "." or with nothing after it register
// nothing.
std::vector<std::string> RegisteredExtensions(std::string_view pattern);

// The extension a pattern counts with when plug-ins are ordered for a file: the text after the last "."
// of the whole pattern ("*.pi;*.pic" counts as "pic" only).
std::string_view OrderingExtension(std::string_view pattern);

// The extension of a file name without its dot; empty when there is none.
std::string_view FileExtension(std::string_view name);

// The order in which the picture-input plug-ins are tried for a file with extension `ext` (without dot,
// letter case ignored): `patterns[i]` holds the patterns of the i-th plug-in in load order. A plug-in
// with a pattern counting as `ext` moves to the front, each later one in front of the earlier ones; the
// others follow in load order. Answers indexes into `patterns`.
std::vector<size_t> CandidateOrder(const std::vector<std::vector<std::string>>& patterns, std::string_view ext);

// The header offsets tried for each candidate: 0, then 128 for a MacBinary header when `macbinary`.
inline constexpr size_t kMacBinaryHeader = 128;
std::vector<size_t> HeaderOffsets(bool macbinary);

// What the probe of "IsSupported" sees: the first 2176 bytes of the file, zero-filled past its end.
inline constexpr size_t kProbeSize = 2176;
std::vector<uint8_t> ProbeHeader(const std::vector<uint8_t>& file_start);

// Whether a width × height picture of `bits_per_pixel` may be held: both sides positive and its rows
// (each padded to 4 bytes) at most kMaxPictureBytes. Checked before anything is allocated for it.
inline constexpr uint64_t kMaxPictureBytes = uint64_t{512} << 20;
bool PictureSizeAllowed(int64_t width, int64_t height, int bits_per_pixel = 32);
// The bytes of one row of a bottom-up or top-down bitmap, padded to 4 bytes.
uint64_t BitmapStride(int64_t width, int bits_per_pixel);

}  // namespace karvo
