// The view settings of the editing control (`TEditorProp`): font, colours, marks, wrap, reserved words,
// brackets, quotation, comment and hexadecimal prefixes, and the file extensions a file type answers
// for. Texts are UTF-8 here and become Shift-JIS where they meet the lines. Saved as one text value
// whose first line names the format and its version; unknown entries are passed over and missing ones
// keep their current values, so older and newer values load.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit/highlight.h"
#include "platform/edit/wrap.h"
#include "platform/settings/value_store.h"

namespace karvo::edit {

// Colours are Windows COLORREF values (0x00BBGGRR); kNoColor draws with the text background.
constexpr uint32_t kNoColor = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000,
                   kNavy = 0x800000, kMaroon = 0x000080, kTeal = 0x808000, kGray = 0x808080, kPurple = 0x800080,
                   kYellow = 0x00FFFF, kSilver = 0xC0C0C0;

struct ColorPair {
  uint32_t fore = kBlack;
  uint32_t back = kNoColor;
  friend bool operator==(const ColorPair&, const ColorPair&) = default;
};

struct BracketItem {
  std::string left;
  std::string right;
  uint32_t color = kNavy;
  bool bold = false;
  bool underline = false;
  friend bool operator==(const BracketItem&, const BracketItem&) = default;
};

enum class HitStyle : uint8_t { kSelect, kDraw, kNone };

class TEditorProp {
 public:
  std::string font_name = "ＭＳ ゴシック";
  int font_height = 14;  // pixels
  int font_charset = 128;
  uint32_t background = kWhite;
  ColorPair single_byte{kBlack};
  ColorPair double_byte{kBlack};
  ColorPair comment{kGreen};
  ColorPair number{kNavy};
  ColorPair string{kMaroon};
  ColorPair symbol{kTeal};
  ColorPair reserved{kBlue};
  ColorPair url{kBlue};
  ColorPair mail{kBlue};
  ColorPair hit{kBlack, kYellow};
  ColorPair selection{kWhite, kNavy};
  ColorPair line_number{kGray, 0xF0F0F0};
  ColorPair ruler{kGray, 0xF0F0F0};
  ColorPair marks{kSilver};
  std::vector<std::string> reserved_words;
  bool reserved_bold = false;
  std::vector<BracketItem> brackets;
  std::string quotation = "\"";
  std::string comment_prefix;
  std::string hex_prefix = "0x";
  bool recognize_urls = true;
  bool recognize_mails = true;
  bool mark_line_end = false;
  bool mark_end_of_file = false;
  bool mark_wrap = false;
  bool line_numbers = false;
  bool ruler_visible = false;
  bool word_wrap = false;
  int wrap_width = 80;
  std::string no_start_chars = "、。，．・：；？！゛゜ヽヾゝゞ々ー）］｝」』!),.:;?]}｡｣､･ｰﾞﾟ";
  std::string no_end_chars = "（［｛「『([{｢";
  int tab_width = 8;
  int left_margin = 4;
  int line_spacing = 0;
  HitStyle hit_style = HitStyle::kSelect;
  std::vector<std::string> extensions;  // ".PAS", ".INC" ...

  friend bool operator==(const TEditorProp&, const TEditorProp&) = default;

  // True when `extension` (with or without its dot, any case) is in the list.
  bool AnswersFor(std::string_view extension) const;

  std::string Serialize() const;
  // False when `text` is not a saved form of ours; the settings are then unchanged.
  bool Parse(std::string_view text);
  // One value `name` under `subkey` of the key the store was opened on.
  void Save(ValueStore& store, std::string_view subkey, std::string_view name) const;
  // False when the value is missing or broken; the settings are then unchanged.
  bool Load(ValueStore& store, std::string_view subkey, std::string_view name);

  // What the text classifier and the wrap need, in Shift-JIS.
  HighlightRules Rules() const;
  WrapSettings Wrap() const;
};

struct TextStyle {
  uint32_t fore = kBlack;
  uint32_t back = kNoColor;
  bool bold = false;
  bool underline = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The colour and style of a span under these settings.
TextStyle StyleOf(const Span& span, const TEditorProp& prop);

}  // namespace karvo::edit
