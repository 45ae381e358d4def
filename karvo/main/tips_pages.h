// The pages of the tips dialog ("ワンポイント") and the words its text view highlights.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace karvo {

inline constexpr int kTipsPageCount = 8;
inline constexpr int kTipsLineWidth = 64;  // the text view wraps here too

// Page `index` (0 to 7; anything else is clamped), ending with its number right-aligned ("1/8") on a
// line of `line_width` half-width columns. Lines are separated by "\r\n".
std::string TipsPageText(int index, int line_width = kTipsLineWidth);

// Shown bold: the text between "<<" and ">>", brackets included.
inline constexpr std::string_view kTipsBoldOpen = "<<";
inline constexpr std::string_view kTipsBoldClose = ">>";

// Highlighted as reserved words.
std::span<const std::string_view> TipsReservedWords();

// Half-width columns of UTF-8 text as a Shift-JIS line counts them: ASCII and half-width katakana one,
// everything else two.
int DisplayColumns(std::string_view utf8);

}  // namespace karvo
