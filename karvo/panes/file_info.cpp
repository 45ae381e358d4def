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

enum class Lowering { Ascii, Ansi };

// Appends the key form of `text`: lower-cased, then in its Shift-JIS form (see NameSortKey). ASCII text,
// the common case, is its own Shift-JIS form and costs no conversion.
void AppendKey(std::string& out, std::string_view text, Lowering lowering) {
  if (IsAscii(text)) {
    for (char c : text) out += AsciiLower(c);
    return;
  }
  std::string lowered;
  lowered.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const char32_t c = DecodeUtf8(text, pos);
    AppendUtf8(lowered,
               lowering == Lowering::Ansi ? AnsiLowerCodePoint(c) : (c < 0x80 ? AsciiLower(static_cast<char>(c)) : c));
  }
  bool lossless = true;
  const std::string whole = Utf8ToSjis(lowered, &lossless);
  if (lossless) {
    out += whole;
    return;
  }
  for (size_t pos = 0; pos < lowered.size();) {
    const size_t start = pos;
    const char32_t c = DecodeUtf8(lowered, pos);
    const std::string one = Utf8ToSjis(std::string_view(lowered).substr(start, pos - start), &lossless);
    if (lossless) {
      out += one;
    } else {
      out += kNoSjisMark;
      out += static_cast<char>(c >> 16 & 0xFF);
      out += static_cast<char>(c >> 8 & 0xFF);
      out += static_cast<char>(c & 0xFF);
    }
  }
}

void AppendExtKey(std::string& out, std::string_view body, std::string_view ext) {
  const size_t start = out.size();
  AppendKey(out, ext, Lowering::Ansi);
  if (out.size() - start < kExtKeyWidth) out.resize(start + kExtKeyWidth, ' ');
  AppendKey(out, body, Lowering::Ansi);
}

}  // namespace

NameParts SplitFileName(std::string_view name, bool is_folder) {
  if (name == kParentName) return {name, kDirExt};
  if (is_folder) return {name, kDirExt};
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string NameSortKey(std::string_view name) {
  std::string key;
  AppendKey(key, name, Lowering::Ascii);
  return key;
}

std::string ExtSortKey(std::string_view body, std::string_view ext) {
  std::string key;
  AppendExtKey(key, body, ext);
  return key;
}

FileInfo::FileInfo(std::string_view name, uint64_t size, uint32_t attr, int32_t time)
    : Time(time), Size(size), Attr(attr) {
  const NameParts parts = SplitFileName(name, (attr & kAttrFolder) != 0);
  if (parts.ext != kDirExt && parts.body.size() != name.size()) dot_ = static_cast<uint32_t>(parts.body.size());
  dir_ext_ = parts.ext == kDirExt;
  // One buffer: the name, its name key and its extension key (ASCII keys are as long as their texts).
  text_.reserve(2 * name.size() + std::max(kExtKeyWidth, parts.ext.size()) + parts.body.size());
  text_.append(name);
  AppendKey(text_, name, Lowering::Ascii);
  name_len_ = static_cast<uint32_t>(name.size());
  name_key_len_ = static_cast<uint32_t>(text_.size() - name.size());
  AppendExtKey(text_, parts.body, parts.ext);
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
