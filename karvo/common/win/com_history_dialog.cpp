// The history list dialog.
#include "karvo/common/win/com_history_dialog.h"

#include "karvo/common/win/exe_dialog_ids.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"

namespace karvo {

TComHistory::TComHistory(std::string_view caption, std::vector<std::string> lines, std::optional<size_t> selected)
    : caption_(caption), lines_(std::move(lines)), selected_(selected) {}

INT_PTR TComHistory::RunModal(HWND owner) {
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_COM_HISTORY), owner, DialogProc,
                         reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK TComHistory::DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<TComHistory*>(lparam);
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    self->hwnd_ = dialog;
    self->OnInit();
    return FALSE;
  }
  auto* self = reinterpret_cast<TComHistory*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!self || message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wparam);
  if (id == IDOK || (id == IDC_HISTORY_LIST && HIWORD(wparam) == LBN_DBLCLK)) {
    self->Finish(IDOK);
  } else if (id == IDCANCEL) {
    self->Finish(IDCANCEL);
  }
  return TRUE;
}

void TComHistory::OnInit() {
  win::SetWindowTextUtf8(hwnd_, caption_);
  HWND list = GetDlgItem(hwnd_, IDC_HISTORY_LIST);
  for (const std::string& line : lines_)
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(line).c_str()));
  if (selected_ && *selected_ < lines_.size()) SendMessageW(list, LB_SETCURSEL, *selected_, 0);
  SetFocus(list);
}

void TComHistory::Finish(INT_PTR result) {
  const LRESULT index = SendDlgItemMessageW(hwnd_, IDC_HISTORY_LIST, LB_GETCURSEL, 0, 0);
  selected_ = index == LB_ERR ? std::nullopt : std::optional<size_t>(static_cast<size_t>(index));
  EndDialog(hwnd_, result);
}

std::optional<size_t> ChooseFromHistory(HWND owner, std::string_view caption, const std::vector<std::string>& lines,
                                        std::optional<size_t> selected) {
  TComHistory dialog(caption, lines, selected);
  if (dialog.RunModal(owner) != IDOK) return std::nullopt;
  return dialog.Selected();
}

}  // namespace karvo
