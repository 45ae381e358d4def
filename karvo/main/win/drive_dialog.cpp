// The drive dialog (see drive_dialog.h).
#include "karvo/main/win/drive_dialog.h"

#include "karvo/main/status_texts.h"
#include "karvo/main/win/drive_dialog_ids.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"

namespace karvo {

TDriveDlg::TDriveDlg(std::vector<std::string> captions, int selected, std::string caption)
    : Dialog(IDD_DRIVE_DLG), captions_(std::move(captions)), caption_(std::move(caption)), selected_(selected) {}

std::optional<int> TDriveDlg::RunModal(HWND owner) {
  // Reset so a second run cannot return the earlier choice. Only the accept path in OnCommand sets
  // it.
  chosen_.reset();
  Dialog::RunModal(owner);
  return chosen_;
}

void TDriveDlg::OnInit() {
  win::SetWindowTextUtf8(hwnd(), caption_);
  SetItemText(IDCANCEL, status_texts::kCancel);
  for (const std::string& caption : captions_)
    SendItem(IDC_DRIVE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(caption).c_str()));
  // With selected_ at -1, no entry starts selected, and OK then keeps the dialog open until one is
  // picked.
  SendItem(IDC_DRIVE_LIST, LB_SETCURSEL, static_cast<WPARAM>(selected_));
  SetFocus(Item(IDC_DRIVE_LIST));
}

bool TDriveDlg::OnCommand(int id, int code) {
  // OK and a double click on the list both accept. Every other command, Cancel included, goes to
  // the base class.
  const bool accept = id == IDOK || (id == IDC_DRIVE_LIST && code == LBN_DBLCLK);
  if (!accept) return Dialog::OnCommand(id, code);
  const LRESULT index = SendItem(IDC_DRIVE_LIST, LB_GETCURSEL);
  if (index == LB_ERR) return true;  // OK without a drive chosen keeps the dialog open
  // The list-box position of the chosen entry.
  chosen_ = static_cast<int>(index);
  End(IDOK);
  return true;
}

}  // namespace karvo
