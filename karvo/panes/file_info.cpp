// Entries of a pane's listing and their sort keys (see file_info.h).
#include "karvo/panes/file_info.h"

#include <algorithm>

#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"
#include "platform/text/utf.h"

namespace karvo {
namespace {

constexpr size_t kExtKeyWidth = 20;
constexpr char kNoSjisMark = '\xFF';

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Lower-casing of the system's ANSI functions under code page 932: besides ASCII, the full-width Latin,
// Greek and Cyrillic capitals and the Roman numerals have lower-case forms in Shift-JIS.
char32_t AnsiLowerCodePoint(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
  if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return c + 32;
  if (c >= 0x0410 && c <= 0x042F) return c + 32;
  if (c == 0x0401) return 0x0451;
  if (c >= 0x2160 && c <= 0x216F) return c + 16;
  return c;
}

std::string AnsiLowered(std::string_view text) {
  if (IsAscii(text)) return AsciiLowered(text);
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) AppendUtf8(out, AnsiLowerCodePoint(DecodeUtf8(text, pos)));
  return out;
}

// The Shift-JIS form for a sort key (see NameSortKey). ASCII is its own Shift-JIS form.
std::string SjisKey(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  bool lossless = true;
  std::string whole = Utf8ToSjis(utf8, &lossless);
  if (lossless) return whole;
  std::string out;
  for (size_t pos = 0; pos < utf8.size();) {
    const size_t start = pos;
    const char32_t c = DecodeUtf8(utf8, pos);
    const std::string one = Utf8ToSjis(utf8.substr(start, pos - start), &lossless);
    if (lossless) {
      out += one;
    } else {
      out += kNoSjisMark;
      out += static_cast<char>(c >> 16 & 0xFF);
      out += static_cast<char>(c >> 8 & 0xFF);
      out += static_cast<char>(c & 0xFF);
    }
  }
  return out;
}

}  // namespace

NameParts SplitFileName(std::string_view name, bool is_folder) {
  if (name == kParentName) return {name, kDirExt};
  if (is_folder) return {name, kDirExt};
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string NameSortKey(std::string_view name) { return SjisKey(AsciiLowered(name)); }

std::string ExtSortKey(std::string_view body, std::string_view ext) {
  std::string key = SjisKey(AnsiLowered(ext));
  if (key.size() < kExtKeyWidth) key.resize(kExtKeyWidth, ' ');
  key += SjisKey(AnsiLowered(body));
  return key;
}

FileInfo::FileInfo(std::string_view name, uint64_t size, uint32_t attr, int32_t time)
    : Time(time), Size(size), Attr(attr) {
  const NameParts parts = SplitFileName(name, (attr & kAttrFolder) != 0);
  if (parts.ext != kDirExt && parts.body.size() != name.size()) dot_ = static_cast<uint32_t>(parts.body.size());
  const std::string name_key = NameSortKey(name);
  const std::string ext_key = ExtSortKey(parts.body, parts.ext);
  text_.reserve(name.size() + name_key.size() + ext_key.size());
  text_.append(name).append(name_key).append(ext_key);
  name_len_ = static_cast<uint32_t>(name.size());
  name_key_len_ = static_cast<uint32_t>(name_key.size());
  dir_ext_ = parts.ext == kDirExt;
}

FileInfo FileInfo::Synthesized(std::string_view name, int32_t time) {
  FileInfo info;
  info.Time = time;
  info.Attr = kAttrFolder;
  info.text_.append(name).append(name).append(kDirExt);
  info.name_len_ = info.name_key_len_ = static_cast<uint32_t>(name.size());
  info.dir_ext_ = true;
  return info;
}

std::string_view FileInfo::Body() const { return dot_ == kNoDot ? Name() : Name().substr(0, dot_); }

std::string_view FileInfo::Ext() const {
  if (dir_ext_) return kDirExt;
  return dot_ == kNoDot ? std::string_view() : Name().substr(dot_ + 1);
}

}  // namespace karvo
