// The archive commands' dialogs (see archive_dialogs.h).
#include "karvo/archive/win/archive_dialogs.h"

#include "karvo/archive/win/archive_dialogs_ids.h"
#include "platform/win/window.h"

namespace karvo {

namespace {

// The index of the checked button of a radio group, `first` .. `last`; 0 when none is checked.
int CheckedIndex(HWND dialog, int first, int last) {
  // With IDC_PACK_TYPE0 4824 to IDC_PACK_TYPE6 4830 and 4826 checked, the result is 2.
  for (int id = first; id <= last; ++id)
    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) return id - first;
  // No checked button gives 0, the same as the first button.
  return 0;
}

}  // namespace

// IDC_ARC_DEST0 4802 to IDC_ARC_DEST3 4805 gives four buttons.
TArcDestDlg::TArcDestDlg(std::string caption, std::vector<std::string> choices)
    : ChoiceDialog(IDD_ARC_DEST_DLG, IDC_ARC_DEST0, IDC_ARC_DEST3 - IDC_ARC_DEST0 + 1, std::move(caption),
                   std::move(choices)) {}

TPackDlg::TPackDlg(std::string name) : Dialog(IDD_PACK_DLG), name_(std::move(name)) {}

void TPackDlg::OnInit() {
  SetItemText(IDC_PACK_NAME, name_);
  CheckRadioButton(hwnd(), IDC_PACK_TYPE0, IDC_PACK_TYPE6, IDC_PACK_TYPE0);
  SetFocus(Item(IDC_PACK_NAME));
  // Selecting the whole name lets typing replace it.
  SendItem(IDC_PACK_NAME, EM_SETSEL, 0, -1);
}

bool TPackDlg::OnCommand(int id, int code) {
  if (id == IDOK) {
    // The name and type are read only on OK; cancel leaves the values passed in.
    name_ = ItemText(IDC_PACK_NAME);
    type_ = CheckedIndex(hwnd(), IDC_PACK_TYPE0, IDC_PACK_TYPE6);
  }
  return Dialog::OnCommand(id, code);
}

TSfxDlg::TSfxDlg() : Dialog(IDD_SFX_DLG) {}

// kind_ starts at 3, so that button is checked on open.
void TSfxDlg::OnInit() { CheckRadioButton(hwnd(), IDC_SFX_KIND0, IDC_SFX_KIND4, IDC_SFX_KIND0 + kind_); }

bool TSfxDlg::OnCommand(int id, int code) {
  if (id == IDOK) {
    kind_ = CheckedIndex(hwnd(), IDC_SFX_KIND0, IDC_SFX_KIND4);
    upper_case_ = Checked(IDC_SFX_UPPER);
    all_files_ = Checked(IDC_SFX_ALL);
  }
  return Dialog::OnCommand(id, code);
}

}  // namespace karvo
