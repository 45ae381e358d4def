// The one-line input dialog.
#include "karvo/common/win/exe_dialog.h"

#include <commctrl.h>

#include "karvo/common/command_history.h"
#include "karvo/common/win/com_history_dialog.h"
#include "karvo/common/win/exe_dialog_ids.h"
#include "platform/text/codepage.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"

namespace karvo {
namespace {

using exe_dialog::Input;
using exe_dialog::Selection;

// The ID under which InputProc subclasses both inputs; WM_NCDESTROY removes it with the same ID.
constexpr UINT_PTR kInputSubclass = 1;

// UTF-16 position of a UTF-8 byte offset of `text`.
WPARAM Utf16Offset(const std::string& text, size_t bytes) {
  // Edit controls count positions in UTF-16 units, so the first `bytes` bytes are widened and
  // counted: "あa" with 3 bytes gives 1. A count beyond the text takes the whole text.
  return static_cast<WPARAM>(win::Wide(std::string_view(text).substr(0, bytes)).size());
}

}  // namespace

TExeDlg::TExeDlg(Prompter& prompter) : Dialog(IDD_EXE_DLG), prompter_(prompter) {
  // The history chooser can be replaced; it starts as the list dialog.
  choose_from_history = ChooseFromHistory;
}

TExeDlg::~TExeDlg() = default;

int TExeDlg::TemplateId() const {
  // The template is chosen before the window exists. So `caption`, `selector` and `edit_text` must
  // be set first; when the plan shows help, the template with the help area is used.
  return exe_dialog::PlanShow(caption, selector, edit_text).help_visible ? IDD_EXE_DLG_HELP : IDD_EXE_DLG;
}

// While the window exists the controls answer; before it is made or after it is gone, the stored
// fields do.
std::string TExeDlg::EditText() const { return hwnd() ? ItemText(IDC_EXE_EDIT) : edit_text; }
std::string TExeDlg::ComboText() const { return hwnd() ? ItemText(IDC_EXE_COMBO) : combo_text; }

std::string TExeDlg::Text() const {
  // Which input a role shows does not depend on the text.
  return exe_dialog::PlanShow(caption, selector, {}).input == Input::kEditField ? EditText() : ComboText();
}

HWND TExeDlg::ComboEdit() const {
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  return GetComboBoxInfo(Item(IDC_EXE_COMBO), &info) ? info.hwndItem : nullptr;
}

bool TExeDlg::OnCommand(int id, int code) {
  if (id == IDOK || id == IDCANCEL) {
    // Kept for the creator, who reads them after the window is gone.
    edit_text = EditText();
    combo_text = ComboText();
  }
  return Dialog::OnCommand(id, code);
}

void TExeDlg::OnInit() {
  win::SetWindowTextUtf8(hwnd(), caption);
  SetItemText(IDC_EXE_EDIT, edit_text);
  // Empty entries are not added to the combo's list.
  for (const std::string& item : combo_items) {
    if (!item.empty()) SendItem(IDC_EXE_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(item).c_str()));
  }
  SetItemText(IDC_EXE_COMBO, combo_text);
  // One plan, made from the fields set before opening, decides the label, the help, which input
  // shows and the first selection.
  plan_ = exe_dialog::PlanShow(caption, selector, edit_text);
  ShowLabel();
  if (plan_.help_visible) ShowHelp();
  // For the jump-name caption the OK button carries kRegister instead of its template text.
  if (caption == exe_dialog::kJumpName) SetItemText(IDOK, exe_dialog::kRegister);

  // Both inputs are subclassed with this dialog as their data, the hidden one too, so InputProc
  // can route their keys here.
  SetWindowSubclass(Item(IDC_EXE_EDIT), InputProc, kInputSubclass, reinterpret_cast<DWORD_PTR>(this));
  // When the combo has no edit of its own, only the edit field is subclassed.
  if (HWND combo_edit = ComboEdit())
    SetWindowSubclass(combo_edit, InputProc, kInputSubclass, reinterpret_cast<DWORD_PTR>(this));

  const bool edit_field = plan_.input == Input::kEditField;
  ShowItem(IDC_EXE_EDIT, edit_field);
  ShowItem(IDC_EXE_COMBO, !edit_field);
  HWND focus = Item(edit_field ? IDC_EXE_EDIT : IDC_EXE_COMBO);
  SetFocus(focus);
  // The edit field takes any kind of selection; the combo handles only kAll, so other kinds leave
  // its default.
  if (edit_field) {
    ApplySelection(focus, edit_text, plan_.selection);
  } else if (plan_.selection.kind == Selection::Kind::kAll) {
    SendItem(IDC_EXE_COMBO, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  }
}

// The hint under the input: at the left edge for the destination roles, else at the right.
void TExeDlg::ShowLabel() {
  const int shown = plan_.label_at_left ? IDC_EXE_DEST_LABEL : IDC_EXE_LABEL;
  const int hidden = plan_.label_at_left ? IDC_EXE_LABEL : IDC_EXE_DEST_LABEL;
  // The text goes to the shown label whether or not it is visible; the other label is hidden every
  // time.
  SetItemText(shown, plan_.label_text);
  ShowItem(shown, plan_.label_visible);
  ShowItem(hidden, false);
}

void TExeDlg::ShowHelp() {
  const RECT area = ItemRect(IDC_EXE_HELP);
  // The help editor fills the template's IDC_EXE_HELP rectangle.
  help_ = std::make_unique<edit::TEditor>();
  if (!help_->Create(hwnd(), area.left, area.top, area.right - area.left, area.bottom - area.top)) return;
  edit::TEditorProp prop;
  prop.font_height = 12;
  prop.reserved = {edit::kBlue, edit::kNoColor};
  prop.reserved_bold = true;
  for (std::string_view word : exe_dialog::kJumpHelpWords) prop.reserved_words.emplace_back(word);
  prop.recognize_urls = prop.recognize_mails = false;
  help_->SetViewSettings(prop);
  help_->SetScrollBars(false, false);
  // Each help line goes through Utf8ToSjis before the editor's line list stores it.
  for (std::string_view line : exe_dialog::kJumpHelpLines) help_->Lines().Add(Utf8ToSjis(line));
  help_->SetReadOnly(true);
  // Disabled, the help area shows its text but takes no focus, keys or clicks.
  EnableWindow(help_->hwnd(), FALSE);
}

void TExeDlg::ApplySelection(HWND input, const std::string& text, const Selection& selection) {
  switch (selection.kind) {
    case Selection::Kind::kNone: return;
    case Selection::Kind::kCaretAtStart: SendMessageW(input, EM_SETSEL, 0, 0); return;
    case Selection::Kind::kCaretAtEnd:
      SendMessageW(input, EM_SETSEL, win::Wide(text).size(), win::Wide(text).size());
      return;
    case Selection::Kind::kAll: SendMessageW(input, EM_SETSEL, 0, -1); return;
    // The range is given in byte offsets of the UTF-8 text and turned into UTF-16 positions for
    // the control.
    case Selection::Kind::kRange:
      SendMessageW(input, EM_SETSEL, Utf16Offset(text, selection.from),
                   static_cast<LPARAM>(Utf16Offset(text, selection.to)));
      return;
  }
}

LRESULT CALLBACK TExeDlg::InputProc(HWND input, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  // `data` is the dialog pointer given to SetWindowSubclass in OnInit.
  auto* self = reinterpret_cast<TExeDlg*>(data);
  // Any subclassed window that is not the edit field is the combo's edit.
  const bool in_edit = input == self->Item(IDC_EXE_EDIT);
  if (message == WM_KEYDOWN) {
    const bool consumed =
        in_edit ? self->OnEditKey(static_cast<UINT>(wparam)) : self->OnComboKey(static_cast<UINT>(wparam));
    // A consumed key returns before DefSubclassProc, so the control never sees it.
    if (consumed) return 0;
  } else if (message == WM_CHAR && in_edit && self->OnEditChar(static_cast<wchar_t>(wparam))) {
    return 0;
  } else if (message == WM_NCDESTROY) {
    // The subclass is removed as the control is destroyed; the message still goes on to the
    // default handler.
    RemoveWindowSubclass(input, InputProc, kInputSubclass);
  }
  return DefSubclassProc(input, message, wparam, lparam);
}

bool TExeDlg::OnEditKey(UINT vk) {
  using namespace exe_dialog;
  // For destination captions, Up chooses from the copy destinations and Down from the jump
  // folders. Both keys are consumed; others pass.
  if (IsDestinationCaption(caption)) {
    if (vk == VK_UP) ChooseCopyDestination();
    if (vk == VK_DOWN) ChooseJumpFolder();
    return vk == VK_UP || vk == VK_DOWN;
  }
  // In the rename dialog, Home works on the name and End on the extension; see SelectRenamePart.
  if (caption == kRename && (vk == VK_HOME || vk == VK_END)) {
    SelectRenamePart(vk == VK_END);
    return true;
  }
  return false;
}

bool TExeDlg::OnComboKey(UINT vk) {
  using namespace exe_dialog;
  // While the drop-down list is open, keys reach the combo unchanged.
  if (SendItem(IDC_EXE_COMBO, CB_GETDROPPEDSTATE, 0, 0)) return false;
  // Only these four captions take Up and Down. Down opens the list.
  const bool opens_list = caption == kRun || caption == kMergedName || caption == kChangePath || caption == kFilter;
  if (vk == VK_DOWN && opens_list) {
    SendItem(IDC_EXE_COMBO, CB_SHOWDROPDOWN, TRUE, 0);
    return true;
  }
  if (vk != VK_UP || !opens_list) return false;
  // Up runs the command history for kRun and the list chooser for merged name and filter. For
  // kChangePath, Up is consumed with nothing else done.
  if (caption == kRun) ChooseCommand();
  if (caption == kMergedName || caption == kFilter) ChooseComboEntry();
  return true;
}

bool TExeDlg::OnEditChar(wchar_t ch) {
  // The check applies only in the make-folder dialog. A refused character shows a message and is
  // dropped.
  if (caption != exe_dialog::kMakeFolder || !exe_dialog::IsRefusedNameChar(ch)) return false;
  prompter_.Ask({exe_dialog::RefusedCharsMessage(), {}, PromptIcon::None, PromptButtons::Ok});
  return true;
}

void TExeDlg::ChooseCommand() {
  if (!command_history) return;
  // `entry_of_line` maps each shown line back to its entry in the history.
  const HistoryListView view = ReversedHistory(*command_history);
  if (view.lines.empty()) return;
  const auto chosen =
      choose_from_history(hwnd(), exe_dialog::kCommandHistoryCaption, view.lines, view.lines.size() - 1);
  // The index is checked against the list because the chooser can be replaced.
  if (!chosen || *chosen >= view.lines.size()) return;
  // The chosen entry moves to the front and its text fills the combo; `history_changed` lets the
  // owner store the new order.
  MoveToFront(*command_history, view.entry_of_line[*chosen]);
  SetItemText(IDC_EXE_COMBO, command_history->front());
  if (history_changed) history_changed();
}

void TExeDlg::ChooseCopyDestination() {
  const HistoryListView view = ReversedHistory(copy_destinations);
  if (view.lines.empty()) return;
  const auto chosen = choose_from_history(hwnd(), exe_dialog::kCopyHistoryCaption, view.lines, view.lines.size() - 1);
  if (!chosen || *chosen >= view.lines.size()) return;
  MoveToFront(copy_destinations, view.entry_of_line[*chosen]);
  SetItemText(IDC_EXE_EDIT, copy_destinations.front());
  if (history_changed) history_changed();
}

void TExeDlg::ChooseJumpFolder() {
  const HistoryListView view = ReversedHistory(jump_folders);
  if (view.lines.empty()) return;
  const auto chosen = choose_from_history(hwnd(), exe_dialog::kJumpFoldersCaption, view.lines, 0);
  if (!chosen || *chosen >= view.lines.size()) return;
  SetItemText(IDC_EXE_EDIT, view.lines[*chosen]);
}

void TExeDlg::ChooseComboEntry() {
  HWND combo = Item(IDC_EXE_COMBO);
  std::vector<std::string> items;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // The buffer has room for the terminator; it is then cut back to the copied length.
    std::wstring text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcslen(text.c_str()));
    items.push_back(win::Utf8(text));
  }
  const HistoryListView view = ReversedHistory(items);
  if (view.lines.empty()) return;
  const auto chosen =
      choose_from_history(hwnd(), exe_dialog::kCommandHistoryCaption, view.lines, view.lines.size() - 1);
  // Only the combo's text changes; its list keeps its order.
  if (chosen && *chosen < view.lines.size()) win::SetWindowTextUtf8(combo, view.lines[*chosen]);
}

void TExeDlg::SelectRenamePart(bool extension) {
  HWND edit = Item(IDC_EXE_EDIT);
  DWORD from = 0, to = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  const std::string text = EditText();
  // A selection is first collapsed to a caret at the start (Home) or end (End); the next press
  // selects the part. So End, End on a selected name selects its extension.
  if (from != to) {
    const WPARAM caret = extension ? win::Wide(text).size() : 0;
    SendMessageW(edit, EM_SETSEL, caret, static_cast<LPARAM>(caret));
    return;
  }
  ApplySelection(edit, text, extension ? exe_dialog::Extension(text) : exe_dialog::NameWithoutExtension(text));
}

}  // namespace karvo
