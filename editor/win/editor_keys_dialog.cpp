// The editor key dialog (see editor_keys_dialog.h).
#include "editor/win/editor_keys_dialog.h"

#include "editor/win/editor_dialog_ids.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// The caption of the command list's first entry, meaning no command; commands_[i] therefore sits
// at list index i + 1.
constexpr std::string_view kNone = "なし";

}  // namespace

// commands_ is built from table_ after it has been moved in, which needs table_ to be declared
// before commands_.
EditorKeysDialog::EditorKeysDialog(std::vector<EditorKey> table)
    : Dialog(IDD_EDITOR_KEYS),
      table_(std::move(table)),
      keys_(EditorKeyChoices()),
      commands_(EditorKeyCommands(table_)) {}

bool EditorKeysDialog::Run(HWND owner) { return RunModal(owner) == IDOK; }

void EditorKeysDialog::OnInit() {
  for (const auto& [name, code] : keys_)
    SendItem(IDC_KEYS_KEY, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(name).c_str()));
  SendItem(IDC_KEYS_COMMAND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(kNone).c_str()));
  for (const std::string& caption : commands_)
    SendItem(IDC_KEYS_COMMAND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(caption).c_str()));
  SendItem(IDC_KEYS_KEY, CB_SETCURSEL, 0);
  ShowCommandOfKey();
}

uint16_t EditorKeysDialog::ChosenKey() const {
  const auto index = static_cast<int>(SendItem(IDC_KEYS_KEY, CB_GETCURSEL));
  // No selection (CB_GETCURSEL answers -1) or an index outside keys_ gives key code 0.
  return index >= 0 && index < static_cast<int>(keys_.size()) ? keys_[static_cast<size_t>(index)].second : 0;
}

uint8_t EditorKeysDialog::ChosenShift() const {
  // The two check boxes are combined into one modifier mask, which EntryForKey and AssignEditorKey
  // both take.
  return static_cast<uint8_t>((Checked(IDC_KEYS_SHIFT) ? kEditorKeyShift : 0) |
                              (Checked(IDC_KEYS_CTRL) ? kEditorKeyCtrl : 0));
}

void EditorKeysDialog::ShowCommandOfKey() {
  // "なし" is selected first, so it stays selected when no entry has this key and modifiers, or when
  // the entry's caption is not in commands_.
  SendItem(IDC_KEYS_COMMAND, CB_SETCURSEL, 0);  // "なし" first
  const int entry = EntryForKey(table_, ChosenKey(), ChosenShift());
  if (entry < 0) return;
  for (size_t i = 0; i < commands_.size(); ++i) {
    if (commands_[i] == table_[static_cast<size_t>(entry)].caption) {
      SendItem(IDC_KEYS_COMMAND, CB_SETCURSEL, i + 1);
      return;
    }
  }
}

void EditorKeysDialog::GiveKeyToCommand() {
  const auto index = static_cast<int>(SendItem(IDC_KEYS_COMMAND, CB_GETCURSEL));
  // Index 0 ("なし") or no selection leaves the table as it is; index - 1 maps back into commands_.
  if (index <= 0 || index > static_cast<int>(commands_.size())) return;  // "なし" changes nothing
  AssignEditorKey(table_, commands_[static_cast<size_t>(index - 1)], ChosenKey(), ChosenShift());
}

// A change of key, SHIFT or CTRL only refreshes the shown command. Choosing a command writes into
// table_ at once, but the caller sees it through table() only when Run answers true.
bool EditorKeysDialog::OnCommand(int id, int code) {
  switch (id) {
    case IDC_KEYS_KEY:
      if (code == CBN_SELCHANGE) ShowCommandOfKey();
      return true;
    case IDC_KEYS_SHIFT:
    case IDC_KEYS_CTRL:
      if (code == BN_CLICKED) ShowCommandOfKey();
      return true;
    case IDC_KEYS_COMMAND:
      if (code == CBN_SELCHANGE) GiveKeyToCommand();
      return true;
    default: return Dialog::OnCommand(id, code);
  }
}

}  // namespace karvo
