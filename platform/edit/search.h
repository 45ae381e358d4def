// Find in the text of the editing control. The pattern is Shift-JIS; a line break in it ("\r\n" or "\n")
// matches a line end. The flag values are those the editor's search settings store.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/edit/document.h"

namespace karvo::edit {

enum SearchFlag : uint32_t {
  kSearchDown = 1,          // downward from the position; else upward
  kSearchMatchCase = 2,     // letters must match in case
  kSearchWholeWord = 4,     // a hit may not touch a letter or digit on either side
  kSearchIgnoreWidth = 8,   // full-width and half-width letters, digits, symbols and kana are equal
  kSearchAcrossLines = 16,  // line ends inside the text are passed over
  kSearchReplaceAll = 32,   // the next two belong to replacing; find passes them by
  kSearchAskEach = 64,
};

struct SearchHit {
  TextPos from;
  TextPos to;
};

// Downward: the first hit starting at or after `from`. Upward: the last hit starting before `from`.
std::optional<SearchHit> FindText(const Document& document, std::string_view pattern, uint32_t flags, TextPos from);

}  // namespace karvo::edit
