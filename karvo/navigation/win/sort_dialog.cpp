// The sort dialog (see sort_dialog.h).
#include "karvo/navigation/win/sort_dialog.h"

#include "karvo/navigation/win/navigation_dialogs_ids.h"

namespace karvo {

TSortDlg::TSortDlg(int choice, bool descending, std::array<int32_t, 5>& remembered, bool fixed_defaults)
    : Dialog(IDD_SORT_DLG),
      choice(choice),
      descending(descending),
      remembered_(remembered),
      fixed_defaults_(fixed_defaults) {}

void TSortDlg::OnInit() {
  // `choice` must be 0 to 4, matching the five key buttons, and the direction buttons are offset 0
  // for ascending and 1 for descending.
  CheckRadioButton(hwnd(), IDC_SORT_KEY0, IDC_SORT_KEY0 + 4, IDC_SORT_KEY0 + choice);
  CheckRadioButton(hwnd(), IDC_SORT_DIR0, IDC_SORT_DIR0 + 1, IDC_SORT_DIR0 + (descending ? 1 : 0));
  SetFocus(Item(IDC_SORT_KEY0 + choice));
}

bool TSortDlg::OnCommand(int id, int code) {
  if (id >= IDC_SORT_KEY0 && id <= IDC_SORT_KEY0 + 4 && code == BN_CLICKED) {
    choice = id - IDC_SORT_KEY0;
    // Clicking a key loads its remembered direction; for example, choosing size (3) with
    // `remembered[3] == 1` checks descending.
    descending = remembered_[static_cast<size_t>(choice)] != 0;
    CheckRadioButton(hwnd(), IDC_SORT_DIR0, IDC_SORT_DIR0 + 1, IDC_SORT_DIR0 + (descending ? 1 : 0));
    return true;
  }
  if ((id == IDC_SORT_DIR0 || id == IDC_SORT_DIR0 + 1) && code == BN_CLICKED) {
    descending = id == IDC_SORT_DIR0 + 1;
    // `remembered_` refers to the caller's array, so a change here outlives the dialog; with fixed
    // defaults only this dialog's direction changes.
    if (!fixed_defaults_) remembered_[static_cast<size_t>(choice)] = descending ? 1 : 0;
    return true;
  }
  return Dialog::OnCommand(id, code);
}

}  // namespace karvo
