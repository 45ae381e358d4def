// The drive dialog (see drive_dialog.h).
#include "karvo/main/win/drive_dialog.h"

#include "karvo/main/status_texts.h"
#include "karvo/main/win/drive_dialog_ids.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"

namespace karvo {

std::optional<int> TDriveDlg::RunModal(HWND owner) {
  chosen_.reset();
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_DRIVE_DLG), owner, DialogProc,
                  reinterpret_cast<LPARAM>(this));
  return chosen_;
}

INT_PTR CALLBACK TDriveDlg::DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    reinterpret_cast<TDriveDlg*>(lparam)->OnInit(dialog);
    return FALSE;  // the list has the focus
  }
  auto* self = reinterpret_cast<TDriveDlg*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!self || message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wparam);
  if (id == IDOK || id == IDCANCEL) {
    self->Finish(dialog, id == IDOK);
    return TRUE;
  }
  if (id == IDC_DRIVE_LIST && HIWORD(wparam) == LBN_DBLCLK) {
    self->Finish(dialog, true);
    return TRUE;
  }
  return FALSE;
}

void TDriveDlg::OnInit(HWND dialog) {
  win::SetWindowTextUtf8(dialog, status_texts::kDriveDialogCaption);
  win::SetWindowTextUtf8(GetDlgItem(dialog, IDCANCEL), status_texts::kCancel);
  HWND list = GetDlgItem(dialog, IDC_DRIVE_LIST);
  for (const std::string& caption : captions_)
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(caption).c_str()));
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected_), 0);
  SetFocus(list);
}

void TDriveDlg::Finish(HWND dialog, bool ok) {
  if (ok) {
    const LRESULT index = SendDlgItemMessageW(dialog, IDC_DRIVE_LIST, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return;  // OK without a drive chosen keeps the dialog open
    chosen_ = static_cast<int>(index);
  }
  EndDialog(dialog, ok ? IDOK : IDCANCEL);
}

}  // namespace karvo
