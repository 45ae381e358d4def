// The one-line input dialog.
#include "karvo/common/win/exe_dialog.h"

#include <commctrl.h>

#include "karvo/alias/command_history.h"
#include "karvo/common/win/com_history_dialog.h"
#include "karvo/common/win/exe_dialog_ids.h"
#include "platform/text/codepage.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"

namespace karvo {
namespace {

using exe_dialog::Input;
using exe_dialog::Selection;

// The dialog's geometry in pixels.
constexpr int kClientWidth = 305, kClientHeight = 87;
constexpr int kInputX = 16, kInputY = 8, kInputWidth = 273, kInputHeight = 21;
constexpr int kLabelX = 120, kLabelLeftX = 32, kLabelY = 34, kLabelHeight = 16;
constexpr int kButtonY = 54, kHelpButtonY = 109, kButtonWidth = 75, kButtonHeight = 25, kOkX = 130, kCancelX = 214;
constexpr int kHelpY = 34, kHelpHeight = 70, kHelpDialogHeight = 166;
constexpr UINT_PTR kInputSubclass = 1;

// UTF-16 position of a UTF-8 byte offset of `text`.
WPARAM Utf16Offset(const std::string& text, size_t bytes) {
  return static_cast<WPARAM>(win::Wide(std::string_view(text).substr(0, bytes)).size());
}

}  // namespace

TExeDlg::TExeDlg(Prompter& prompter) : prompter_(prompter) { choose_from_history = ChooseFromHistory; }

TExeDlg::~TExeDlg() = default;

INT_PTR TExeDlg::RunModal(HWND owner) {
  result_ = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_EXE_DLG), owner, DialogProc,
                            reinterpret_cast<LPARAM>(this));
  return result_;
}

HWND TExeDlg::CreateModeless(HWND owner) {
  modeless_ = true;
  HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_EXE_DLG), owner, DialogProc,
                                   reinterpret_cast<LPARAM>(this));
  if (dialog) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

std::string TExeDlg::EditText() const { return hwnd_ ? win::GetWindowTextUtf8(Item(IDC_EXE_EDIT)) : edit_text; }
std::string TExeDlg::ComboText() const { return hwnd_ ? win::GetWindowTextUtf8(Item(IDC_EXE_COMBO)) : combo_text; }

HWND TExeDlg::ComboEdit() const {
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  return GetComboBoxInfo(Item(IDC_EXE_COMBO), &info) ? info.hwndItem : nullptr;
}

INT_PTR CALLBACK TExeDlg::DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<TExeDlg*>(lparam);
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    self->hwnd_ = dialog;
    self->OnInit();
    return FALSE;  // OnInit sets the focus
  }
  auto* self = reinterpret_cast<TExeDlg*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!self) return FALSE;
  if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
    self->Finish(LOWORD(wparam));
    return TRUE;
  }
  if (message == WM_NCDESTROY) self->hwnd_ = nullptr;
  return FALSE;
}

void TExeDlg::OnInit() {
  win::SetWindowTextUtf8(hwnd_, caption);
  win::SetWindowTextUtf8(Item(IDC_EXE_EDIT), edit_text);
  HWND combo = Item(IDC_EXE_COMBO);
  for (const std::string& item : combo_items) {
    if (!item.empty()) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(item).c_str()));
  }
  win::SetWindowTextUtf8(combo, combo_text);
  plan_ = exe_dialog::PlanShow(caption, selector, edit_text);
  PlaceControls();
  if (plan_.help_visible) ShowHelp();

  SetWindowSubclass(Item(IDC_EXE_EDIT), InputProc, kInputSubclass, reinterpret_cast<DWORD_PTR>(this));
  if (HWND combo_edit = ComboEdit())
    SetWindowSubclass(combo_edit, InputProc, kInputSubclass, reinterpret_cast<DWORD_PTR>(this));

  const bool edit_field = plan_.input == Input::kEditField;
  ShowWindow(Item(IDC_EXE_EDIT), edit_field ? SW_SHOW : SW_HIDE);
  ShowWindow(combo, edit_field ? SW_HIDE : SW_SHOW);
  HWND focus = edit_field ? Item(IDC_EXE_EDIT) : combo;
  SetFocus(focus);
  if (edit_field) {
    ApplySelection(focus, edit_text, plan_.selection);
  } else if (plan_.selection.kind == Selection::Kind::kAll) {
    SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  }
}

void TExeDlg::PlaceControls() {
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
  const int width = frame.right - frame.left;
  const int height = plan_.help_visible ? kHelpDialogHeight : frame.bottom - frame.top;
  SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  MoveWindow(Item(IDC_EXE_EDIT), kInputX, kInputY, kInputWidth, kInputHeight, FALSE);
  MoveWindow(Item(IDC_EXE_COMBO), kInputX, kInputY, kInputWidth, kInputHeight * 12, FALSE);
  const int label_x = plan_.label_at_left ? kLabelLeftX : kLabelX;
  MoveWindow(Item(IDC_EXE_LABEL), label_x, kLabelY, kClientWidth - label_x - 8, kLabelHeight, FALSE);
  win::SetWindowTextUtf8(Item(IDC_EXE_LABEL), plan_.label_text);
  ShowWindow(Item(IDC_EXE_LABEL), plan_.label_visible ? SW_SHOW : SW_HIDE);
  const int button_y = plan_.help_visible ? kHelpButtonY : kButtonY;
  MoveWindow(Item(IDOK), kOkX, button_y, kButtonWidth, kButtonHeight, FALSE);
  MoveWindow(Item(IDCANCEL), kCancelX, button_y, kButtonWidth, kButtonHeight, FALSE);
}

void TExeDlg::ShowHelp() {
  help_ = std::make_unique<edit::TEditor>();
  if (!help_->Create(hwnd_, kInputX, kHelpY, kInputWidth, kHelpHeight)) return;
  edit::TEditorProp prop;
  prop.font_height = 12;
  prop.reserved = {edit::kBlue, edit::kNoColor};
  prop.reserved_bold = true;
  for (std::string_view word : exe_dialog::kJumpHelpWords) prop.reserved_words.emplace_back(word);
  prop.recognize_urls = prop.recognize_mails = false;
  help_->SetViewSettings(prop);
  help_->SetScrollBars(false, false);
  for (std::string_view line : exe_dialog::kJumpHelpLines) help_->Lines().Add(Utf8ToSjis(line));
  help_->SetReadOnly(true);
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
    case Selection::Kind::kRange:
      SendMessageW(input, EM_SETSEL, Utf16Offset(text, selection.from),
                   static_cast<LPARAM>(Utf16Offset(text, selection.to)));
      return;
  }
}

void TExeDlg::Finish(INT_PTR result) {
  result_ = result;
  edit_text = EditText();
  combo_text = ComboText();
  if (modeless_) {
    DestroyWindow(hwnd_);
  } else {
    EndDialog(hwnd_, result);
  }
}

LRESULT CALLBACK TExeDlg::InputProc(HWND input, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<TExeDlg*>(data);
  const bool in_edit = input == self->Item(IDC_EXE_EDIT);
  if (message == WM_KEYDOWN) {
    const bool consumed =
        in_edit ? self->OnEditKey(static_cast<UINT>(wparam)) : self->OnComboKey(static_cast<UINT>(wparam));
    if (consumed) return 0;
  } else if (message == WM_CHAR && in_edit && self->OnEditChar(static_cast<wchar_t>(wparam))) {
    return 0;
  } else if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(input, InputProc, kInputSubclass);
  }
  return DefSubclassProc(input, message, wparam, lparam);
}

bool TExeDlg::OnEditKey(UINT vk) {
  using namespace exe_dialog;
  if (caption == kCopyTo || caption == kMoveTo) {
    if (vk == VK_UP) ChooseCopyDestination();
    if (vk == VK_DOWN) ChooseJumpFolder();
    return vk == VK_UP || vk == VK_DOWN;
  }
  if (caption == kRename && (vk == VK_HOME || vk == VK_END)) {
    SelectRenamePart(vk == VK_END);
    return true;
  }
  return false;
}

bool TExeDlg::OnComboKey(UINT vk) {
  using namespace exe_dialog;
  if (SendMessageW(Item(IDC_EXE_COMBO), CB_GETDROPPEDSTATE, 0, 0)) return false;
  const bool opens_list = caption == kRun || caption == kMergedName || caption == kChangePath || caption == kFilter;
  if (vk == VK_DOWN && opens_list) {
    SendMessageW(Item(IDC_EXE_COMBO), CB_SHOWDROPDOWN, TRUE, 0);
    return true;
  }
  if (vk != VK_UP || !opens_list) return false;
  if (caption == kRun) ChooseCommand();
  if (caption == kMergedName || caption == kFilter) ChooseComboEntry();
  return true;
}

bool TExeDlg::OnEditChar(wchar_t ch) {
  if (caption != exe_dialog::kMakeFolder || !exe_dialog::IsRefusedNameChar(ch)) return false;
  prompter_.Ask({exe_dialog::RefusedCharsMessage(), {}, PromptIcon::None, PromptButtons::Ok});
  return true;
}

void TExeDlg::ChooseCommand() {
  if (!command_history) return;
  const HistoryListView view = ReversedHistory(*command_history);
  if (view.lines.empty()) return;
  const auto chosen = choose_from_history(hwnd_, exe_dialog::kCommandHistoryCaption, view.lines, view.lines.size() - 1);
  if (!chosen || *chosen >= view.lines.size()) return;
  MoveToFront(*command_history, view.entry_of_line[*chosen]);
  win::SetWindowTextUtf8(Item(IDC_EXE_COMBO), command_history->front());
  if (history_changed) history_changed();
}

void TExeDlg::ChooseCopyDestination() {
  const HistoryListView view = ReversedHistory(copy_destinations);
  if (view.lines.empty()) return;
  const auto chosen = choose_from_history(hwnd_, exe_dialog::kCopyHistoryCaption, view.lines, view.lines.size() - 1);
  if (!chosen || *chosen >= view.lines.size()) return;
  MoveToFront(copy_destinations, view.entry_of_line[*chosen]);
  win::SetWindowTextUtf8(Item(IDC_EXE_EDIT), copy_destinations.front());
  if (history_changed) history_changed();
}

void TExeDlg::ChooseJumpFolder() {
  const HistoryListView view = ReversedHistory(jump_folders);
  if (view.lines.empty()) return;
  const auto chosen = choose_from_history(hwnd_, exe_dialog::kJumpFoldersCaption, view.lines, 0);
  if (!chosen || *chosen >= view.lines.size()) return;
  win::SetWindowTextUtf8(Item(IDC_EXE_EDIT), view.lines[*chosen]);
}

void TExeDlg::ChooseComboEntry() {
  HWND combo = Item(IDC_EXE_COMBO);
  std::vector<std::string> items;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcslen(text.c_str()));
    items.push_back(win::Utf8(text));
  }
  const HistoryListView view = ReversedHistory(items);
  if (view.lines.empty()) return;
  const auto chosen = choose_from_history(hwnd_, exe_dialog::kCommandHistoryCaption, view.lines, view.lines.size() - 1);
  if (chosen && *chosen < view.lines.size()) win::SetWindowTextUtf8(combo, view.lines[*chosen]);
}

void TExeDlg::SelectRenamePart(bool extension) {
  HWND edit = Item(IDC_EXE_EDIT);
  DWORD from = 0, to = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  const std::string text = EditText();
  if (from != to) {
    const WPARAM caret = extension ? win::Wide(text).size() : 0;
    SendMessageW(edit, EM_SETSEL, caret, static_cast<LPARAM>(caret));
    return;
  }
  ApplySelection(edit, text, extension ? exe_dialog::Extension(text) : exe_dialog::NameWithoutExtension(text));
}

}  // namespace karvo
