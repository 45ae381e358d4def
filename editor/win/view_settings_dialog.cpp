// The view settings dialog (see view_settings_dialog.h).
#include "editor/win/view_settings_dialog.h"

#include <commdlg.h>

#include <cstdio>

#include "editor/view_settings_text.h"
#include "editor/win/type_settings_ids.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

constexpr char kBadTabWidth[] = "タブ幅は 1 から 32 までの数で指定してください。";
constexpr char kBadWrapWidth[] = "折り返し桁数は 20 から 1000 までの数で指定してください。";
constexpr char kBadBrackets[] = "括弧は 1 行に「左 右」の形で指定してください。（%d 行目）";

// COLORREF keeps red in the low byte, so the bytes are printed low first: 0x00FF8000 gives
// "#0080FF". kNoColor prints as "なし".
std::string ColorText(uint32_t color) {
  if (color == edit::kNoColor) return "なし";
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return text;
}

}  // namespace

ViewSettingsDialog::ViewSettingsDialog(Prompter& prompter, edit::TEditorProp settings)
    : Dialog(IDD_VIEW_SETTINGS), prompter_(prompter), settings_(std::move(settings)) {}

// edited_ is reset from settings_ on each run, so font and colour choices from a cancelled run are
// gone.
bool ViewSettingsDialog::Run(HWND owner) {
  edited_ = settings_;
  return RunModal(owner) == IDOK;
}

void ViewSettingsDialog::OnInit() {
  SetItemText(IDC_VIEW_EXTENSIONS, ExtensionsText(edited_.extensions));
  SetItemText(IDC_VIEW_TAB, std::to_string(edited_.tab_width));
  SetChecked(IDC_VIEW_WRAP, edited_.word_wrap);
  SetItemText(IDC_VIEW_WRAP_WIDTH, std::to_string(edited_.wrap_width));
  SetChecked(IDC_VIEW_LINE_NUMBERS, edited_.line_numbers);
  SetChecked(IDC_VIEW_RULER, edited_.ruler_visible);
  SetChecked(IDC_VIEW_MARK_EOL, edited_.mark_line_end);
  SetChecked(IDC_VIEW_MARK_EOF, edited_.mark_end_of_file);
  SetChecked(IDC_VIEW_MARK_WRAP, edited_.mark_wrap);
  SetChecked(IDC_VIEW_URL, edited_.recognize_urls);
  SetChecked(IDC_VIEW_MAIL, edited_.recognize_mails);
  SetItemText(IDC_VIEW_QUOTE, edited_.quotation);
  SetItemText(IDC_VIEW_COMMENT, edited_.comment_prefix);
  SetItemText(IDC_VIEW_HEX, edited_.hex_prefix);
  // The combo entries follow ViewColorItems in order, so a combo index is an index into that
  // table.
  for (const ColorItem& item : ViewColorItems())
    SendItem(IDC_VIEW_COLOR_ITEM, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(item.caption).c_str()));
  SendItem(IDC_VIEW_COLOR_ITEM, CB_SETCURSEL, 0);
  SetItemText(IDC_VIEW_RESERVED, WordsText(edited_.reserved_words));
  SetItemText(IDC_VIEW_BRACKETS, BracketsText(edited_.brackets));
  ShowFont();
  ShowColor();
}

void ViewSettingsDialog::ShowFont() {
  SetItemText(IDC_VIEW_FONT_NAME, edited_.font_name + " " + std::to_string(edited_.font_height));
}

void ViewSettingsDialog::ShowColor() {
  // CB_GETCURSEL's -1 becomes a huge size_t here, so the bound check also covers the case of no
  // selection.
  const auto index = static_cast<size_t>(SendItem(IDC_VIEW_COLOR_ITEM, CB_GETCURSEL));
  if (index >= ViewColorItems().size()) return;
  // Each item holds a pointer to a ColorPair member of TEditorProp, read from edited_ so that
  // unconfirmed choices show.
  const edit::ColorPair& pair = edited_.*ViewColorItems()[index].pair;
  SetItemText(IDC_VIEW_COLOR_TEXT, "文字 " + ColorText(pair.fore) + "  背景 " + ColorText(pair.back));
}

void ViewSettingsDialog::ChooseFontOfText() {
  LOGFONTW font{};
  // A negative height requests that character height; the chosen height is stored as a magnitude
  // whatever its sign.
  font.lfHeight = -edited_.font_height;
  font.lfCharSet = static_cast<BYTE>(edited_.font_charset);
  const std::wstring name = win::Wide(edited_.font_name);
  // The zero-initialised LOGFONTW keeps the last face-name slot zero, so a long name is cut but
  // stays terminated.
  wcsncpy(font.lfFaceName, name.c_str(), LF_FACESIZE - 1);
  CHOOSEFONTW choose{sizeof choose};
  choose.hwndOwner = hwnd();
  choose.lpLogFont = &font;
  choose.Flags = CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_INITTOLOGFONTSTRUCT;
  // Cancel in the font dialog leaves edited_ unchanged.
  if (!ChooseFontW(&choose)) return;
  edited_.font_name = win::Utf8(font.lfFaceName);
  edited_.font_height = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
  edited_.font_charset = font.lfCharSet;
  ShowFont();
}

void ViewSettingsDialog::ChooseColorOfItem(bool fore) {
  const auto index = static_cast<size_t>(SendItem(IDC_VIEW_COLOR_ITEM, CB_GETCURSEL));
  if (index >= ViewColorItems().size()) return;
  edit::ColorPair& pair = edited_.*ViewColorItems()[index].pair;
  // A reference into edited_, so the chosen colour lands on the selected item's foreground or
  // background.
  uint32_t& color = fore ? pair.fore : pair.back;
  // The sixteen custom colours are static and last for the process, shared by every run of the
  // dialog.
  static COLORREF custom[16] = {};
  CHOOSECOLORW choose{sizeof choose};
  choose.hwndOwner = hwnd();
  // An unset colour starts the chooser at the view's background.
  choose.rgbResult = color == edit::kNoColor ? edited_.background : color;
  choose.lpCustColors = custom;
  choose.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!ChooseColorW(&choose)) return;
  color = choose.rgbResult;
  ShowColor();
}

// All three checks come before any assignment, so a refused value leaves edited_ as it was and
// moves the focus to the offending field.
bool ViewSettingsDialog::Accept() {
  const std::optional<int> tab = NumberWithin(ItemText(IDC_VIEW_TAB), kTabWidthMin, kTabWidthMax);
  if (!tab) {
    prompter_.Inform(kBadTabWidth);
    SetFocus(Item(IDC_VIEW_TAB));
    return false;
  }
  const std::optional<int> wrap = NumberWithin(ItemText(IDC_VIEW_WRAP_WIDTH), kWrapWidthMin, kWrapWidthMax);
  if (!wrap) {
    prompter_.Inform(kBadWrapWidth);
    SetFocus(Item(IDC_VIEW_WRAP_WIDTH));
    return false;
  }
  int bad_line = 0;
  // bad_line receives the number of the first line that is not a pair, which the message shows.
  const auto brackets = ParseBrackets(ItemText(IDC_VIEW_BRACKETS), edited_.brackets, &bad_line);
  if (!brackets) {
    char text[160];
    std::snprintf(text, sizeof text, kBadBrackets, bad_line);
    prompter_.Inform(text);
    SetFocus(Item(IDC_VIEW_BRACKETS));
    return false;
  }
  edited_.extensions = ParseExtensions(ItemText(IDC_VIEW_EXTENSIONS));
  edited_.tab_width = *tab;
  edited_.word_wrap = Checked(IDC_VIEW_WRAP);
  edited_.wrap_width = *wrap;
  edited_.line_numbers = Checked(IDC_VIEW_LINE_NUMBERS);
  edited_.ruler_visible = Checked(IDC_VIEW_RULER);
  edited_.mark_line_end = Checked(IDC_VIEW_MARK_EOL);
  edited_.mark_end_of_file = Checked(IDC_VIEW_MARK_EOF);
  edited_.mark_wrap = Checked(IDC_VIEW_MARK_WRAP);
  edited_.recognize_urls = Checked(IDC_VIEW_URL);
  edited_.recognize_mails = Checked(IDC_VIEW_MAIL);
  edited_.quotation = ItemText(IDC_VIEW_QUOTE);
  edited_.comment_prefix = ItemText(IDC_VIEW_COMMENT);
  edited_.hex_prefix = ItemText(IDC_VIEW_HEX);
  edited_.reserved_words = ParseWords(ItemText(IDC_VIEW_RESERVED));
  edited_.brackets = *brackets;
  // settings_ changes only here, after every field was read.
  settings_ = edited_;
  return true;
}

bool ViewSettingsDialog::OnCommand(int id, int code) {
  switch (id) {
    case IDC_VIEW_FONT:
      if (code == BN_CLICKED) ChooseFontOfText();
      return true;
    case IDC_VIEW_COLOR_ITEM:
      if (code == CBN_SELCHANGE) ShowColor();
      return true;
    case IDC_VIEW_FORE:
    case IDC_VIEW_BACK:
      if (code == BN_CLICKED) ChooseColorOfItem(id == IDC_VIEW_FORE);
      return true;
    case IDOK:
      // A refused value keeps the dialog open; Cancel and other commands go to the base dialog.
      if (Accept()) End(IDOK);
      return true;
    default: return Dialog::OnCommand(id, code);
  }
}

}  // namespace karvo
