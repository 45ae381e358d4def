// File masks of a pane (see file_masks.h).
#include "karvo/panes/file_masks.h"

#include "karvo/panes/file_info.h"
#include "platform/text/ascii_case.h"

namespace karvo {
namespace {

constexpr std::string_view kAll = "*";

// A piece is cut at its last ".", so "!a*.txt" gives name "A*" with exclusion and extension "TXT".
// An empty part becomes "*", so "readme" matches names beginning "README" with any extension.
FileMask ParsePiece(std::string_view piece) {
  const NameParts parts = SplitFileName(piece, false);
  FileMask mask;
  std::string_view name = parts.body;
  if (name.starts_with('!')) {
    mask.exclude = true;
    name.remove_prefix(1);
  }
  mask.name = name.empty() ? std::string(kAll) : AsciiUppered(name);
  mask.ext = parts.ext.empty() ? std::string(kAll) : AsciiUppered(parts.ext);
  return mask;
}

// A pattern ending in "*" matches by the part before it; the name pattern matches as a prefix anyway.
bool NameMatches(const std::string& pattern, std::string_view body) {
  if (pattern == kAll) return true;
  std::string_view prefix = pattern;
  if (prefix.ends_with('*')) prefix.remove_suffix(1);
  return StartsWithIgnoringAsciiCase(body, prefix);
}

bool ExtMatches(const std::string& pattern, std::string_view ext) {
  if (pattern == kAll) return true;
  if (pattern.ends_with('*'))
    return StartsWithIgnoringAsciiCase(ext, std::string_view(pattern).substr(0, pattern.size() - 1));
  // Without a trailing "*", the extension must match in full, so "TXT" matches "txt" but not
  // "txta".
  return ext.size() == pattern.size() && StartsWithIgnoringAsciiCase(ext, pattern);
}

}  // namespace

// "a;;b" gives three masks, the middle one "*" for both parts; "a;" gives one mask.
FileMasks FileMasks::Parse(std::string_view text) {
  FileMasks result;
  while (true) {
    const size_t semicolon = text.find(';');
    const std::string_view piece = text.substr(0, semicolon);
    if (semicolon == std::string_view::npos) {
      if (!piece.empty()) result.masks_.push_back(ParsePiece(piece));
      break;
    }
    result.masks_.push_back(ParsePiece(piece));
    text.remove_prefix(semicolon + 1);
  }
  // Only the first mask is tested for "*.*".
  if (!result.masks_.empty() && result.masks_[0].name == kAll && result.masks_[0].ext == kAll) {
    result.masks_.clear();
  }
  return result;
}

bool FileMasks::Shows(std::string_view body, std::string_view ext) const {
  // With no masks, every file shows. Each exclude mask sets the result to whether the file misses
  // it, and a plain mask can only turn it on. For "*.txt;!a*.txt", "a.txt" goes true then false.
  bool shown = masks_.empty();
  for (const FileMask& mask : masks_) {
    const bool matches = NameMatches(mask.name, body) && ExtMatches(mask.ext, ext);
    if (mask.exclude) {
      shown = !matches;
    } else if (matches) {
      shown = true;
    }
  }
  return shown;
}

}  // namespace karvo
