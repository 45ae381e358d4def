// The editors' print dialog (see print_settings_dialog.h).
#include "editor/win/print_settings_dialog.h"

#include <windows.h>

#include "editor/win/print_dialog_ids.h"
#include "platform/settings/ini_document.h"
#include "platform/settings/value_store.h"

namespace karvo {
namespace {

constexpr std::string_view kHeaderSample = "ヘッダー: ";
constexpr std::string_view kFooterSample = "フッター: ";
constexpr std::string_view kBadNumber = "%1 から %2 までの数を入力してください。";
constexpr std::string_view kNotSaved = "印刷の設定を保存できませんでした。今回の印刷には使います。\r\n";

// Fills the two placeholders of kBadNumber in turn, each at its first place; for 6 and 72 the
// message begins "6 から 72".
std::string RangeMessage(int low, int high) {
  std::string text(kBadNumber);
  text.replace(text.find("%1"), 2, std::to_string(low));
  text.replace(text.find("%2"), 2, std::to_string(high));
  return text;
}

}  // namespace

PrintSettingsDialog::PrintSettingsDialog(Prompter& prompter, PrintSettings settings, std::string file_path)
    : Dialog(IDD_PRINT_SETTINGS),
      prompter_(prompter),
      settings_(std::move(settings)),
      file_path_(std::move(file_path)) {}

// Only IDOK counts as confirmed; Cancel or closing the window leaves settings_ as it came in.
bool PrintSettingsDialog::Run(HWND owner) { return RunModal(owner) == IDOK; }

// Fills the four fields from `settings` without touching settings_, so the defaults button only
// changes what OK will later read; the sample then follows the new header and footer.
void PrintSettingsDialog::Show(const PrintSettings& settings) {
  SetItemText(IDC_PRINT_HEADER, settings.header);
  SetItemText(IDC_PRINT_FOOTER, settings.footer);
  SetItemText(IDC_PRINT_POINTS, std::to_string(settings.font_points));
  SetItemText(IDC_PRINT_MARGIN, std::to_string(settings.margin_points));
  UpdateSample();
}

void PrintSettingsDialog::OnInit() {
  // The size field takes at most two digits and the margin three; ReadNumber still checks the
  // range on OK.
  SendItem(IDC_PRINT_POINTS, EM_LIMITTEXT, 2);
  SendItem(IDC_PRINT_MARGIN, EM_LIMITTEXT, 3);
  Show(settings_);
  SetFocus(Item(IDC_PRINT_HEADER));
  SendItem(IDC_PRINT_HEADER, EM_SETSEL, 0, -1);
}

// The sample expands the fields as page 1 would print them now, with the current local time and
// the file path given to the constructor.
void PrintSettingsDialog::UpdateSample() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const PrintStamp stamp{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
  SetItemText(IDC_PRINT_SAMPLE_HEADER,
              std::string(kHeaderSample) + ExpandPrintField(ItemText(IDC_PRINT_HEADER), 1, file_path_, stamp));
  SetItemText(IDC_PRINT_SAMPLE_FOOTER,
              std::string(kFooterSample) + ExpandPrintField(ItemText(IDC_PRINT_FOOTER), 1, file_path_, stamp));
}

// On a refused value the message names the range, the focus returns to the field with its text
// selected, and `value` is left untouched.
bool PrintSettingsDialog::ReadNumber(int id, int low, int high, int& value) {
  const std::optional<int32_t> number = ParseStoredInt(ItemText(id));
  if (number && *number >= low && *number <= high) {
    value = static_cast<int>(*number);
    return true;
  }
  prompter_.Ask({RangeMessage(low, high), "", PromptIcon::Error, PromptButtons::Ok});
  SetFocus(Item(id));
  SendItem(id, EM_SETSEL, 0, -1);
  return false;
}

bool PrintSettingsDialog::OnCommand(int id, int code) {
  // Every change in the header or footer redraws the sample at once.
  if ((id == IDC_PRINT_HEADER || id == IDC_PRINT_FOOTER) && code == EN_CHANGE) {
    UpdateSample();
    return true;
  }
  if (id == IDC_PRINT_DEFAULTS) {
    Show(PrintSettings{});
    return true;
  }
  if (id != IDOK) return Dialog::OnCommand(id, code);
  // The size is checked before the margin, and the short-circuit shows at most one message;
  // settings_ changes only when both numbers pass.
  PrintSettings chosen;
  if (!ReadNumber(IDC_PRINT_POINTS, kMinPrintPoints, kMaxPrintPoints, chosen.font_points) ||
      !ReadNumber(IDC_PRINT_MARGIN, 0, kMaxPrintMargin, chosen.margin_points))
    return true;
  chosen.header = ItemText(IDC_PRINT_HEADER);
  chosen.footer = ItemText(IDC_PRINT_FOOTER);
  settings_ = std::move(chosen);
  End(IDOK);
  return true;
}

void StoredPrintSettings::Load(std::string ini_path) {
  ini_path_ = std::move(ini_path);
  // A file that can't be read parses as empty, and a missing key passes an empty value, which
  // gives the defaults.
  const IniDocument ini = IniDocument::Parse(files_.ReadFile(ini_path_).value_or(""));
  settings_ = ParsePrintSettings(ini.Get(kPrintSettingsSection, kPrintSettingsKey).value_or(""));
}

bool StoredPrintSettings::Ask(HWND owner, const std::string& file_path) {
  PrintSettingsDialog dialog(prompter_, settings_, file_path);
  if (!dialog.Run(owner)) return false;
  // An unchanged answer is not written back, so the file stays as it is.
  if (dialog.settings() == settings_) return true;
  settings_ = dialog.settings();
  if (!Save()) prompter_.Ask({std::string(kNotSaved) + ini_path_, "", PromptIcon::Warning, PromptButtons::Ok});
  return true;
}

bool StoredPrintSettings::Save() {
  // The file is read again and only this key is replaced, so sections and keys written by others
  // since Load survive.
  IniDocument ini = IniDocument::Parse(files_.ReadFile(ini_path_).value_or(""));
  ini.Set(kPrintSettingsSection, kPrintSettingsKey, FormatPrintSettings(settings_));
  return files_.WriteFileAtomic(ini_path_, ini.Serialize());
}

}  // namespace karvo
