// The log pane's view settings.
#include "karvo/alias/log_pane_style.h"

#include <string>

#include "karvo/common/log_lines.h"

namespace karvo {

edit::TEditorProp LogPaneViewSettings(const ColorSettings& colors) {
  edit::TEditorProp prop;
  prop.font_name = "ＭＳ ゴシック";
  prop.font_height = 12;
  prop.font_charset = 128;
  prop.background = colors.log_back;
  // Everything outside the brackets is plain text: no numbers, strings, links or comments of their own.
  const edit::ColorPair plain{colors.log_text, edit::kNoColor};
  // Every syntax class shares one plain pair, so only the reserved word and the bracket pairs
  // below get colours of their own.
  prop.single_byte = prop.double_byte = prop.comment = prop.number = prop.string = prop.symbol = plain;
  prop.url = prop.mail = plain;
  // Clearing the quotation, comment and hex prefixes stops any log character from opening a
  // string, comment or number span.
  prop.quotation.clear();
  prop.comment_prefix.clear();
  prop.hex_prefix.clear();
  prop.recognize_urls = prop.recognize_mails = false;
  prop.mark_line_end = prop.mark_end_of_file = prop.mark_wrap = false;
  prop.line_numbers = prop.ruler_visible = prop.word_wrap = false;

  // The reserved word is red on no background and not bold.
  prop.reserved = {edit::kRed, edit::kNoColor};
  prop.reserved_bold = false;
  prop.reserved_words = {std::string(log_line::kFileNotFound)};

  // Each entry gives an opening mark, a closing mark, a colour and two flags; split pairs such as
  // "[完" with "了]" span the whole bracketed word "[完了]".
  prop.brackets = {
      {"[:", ":]", colors.log_success, true, false},    {"-*", "*-", colors.log_title, true, false},
      {"[完", "了]", colors.log_success, false, false}, {"[失", "敗]", colors.log_error, false, false},
      {"[中", "止]", colors.log_error, false, false},   {"//*", "*//", colors.log_error, false, false},
      {"==*", "*==", colors.log_recorded, true, true},
  };
  return prop;
}

}  // namespace karvo
