// The conflict dialog (see conflict_dialog.h).
#include "karvo/fileops/win/conflict_dialog.h"

#include "karvo/fileops/win/conflict_dialog_ids.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

constexpr int kMaxChoices = IDC_CMODE_CHOICE5 - IDC_CMODE_CHOICE0 + 1;

}  // namespace

TCModeDlg::TCModeDlg(std::string caption, std::vector<std::string_view> choices)
    : Dialog(IDD_CMODE_DLG), caption_(std::move(caption)), choices_(std::move(choices)) {}

void TCModeDlg::OnInit() {
  SetWindowTextW(hwnd(), win::Wide(caption_).c_str());
  for (int i = 0; i < kMaxChoices; ++i) {
    const bool used = i < static_cast<int>(choices_.size());
    if (used) SetItemText(IDC_CMODE_CHOICE0 + i, choices_[static_cast<size_t>(i)]);
    ShowItem(IDC_CMODE_CHOICE0 + i, used);
  }
  CheckRadioButton(hwnd(), IDC_CMODE_CHOICE0, IDC_CMODE_CHOICE5, IDC_CMODE_CHOICE0);
  SetFocus(Item(IDC_CMODE_CHOICE0));
}

bool TCModeDlg::OnCommand(int id, int code) {
  if (id == IDOK) {
    choice_ = 0;
    for (int i = 0; i < static_cast<int>(choices_.size()); ++i)
      if (Checked(IDC_CMODE_CHOICE0 + i)) choice_ = i;
  }
  return Dialog::OnCommand(id, code);
}

}  // namespace karvo
