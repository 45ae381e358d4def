// The destination dialog (see win_sel_dialog.h).
#include "karvo/fileops/win/win_sel_dialog.h"

#include <algorithm>

#include "karvo/fileops/copy_rules.h"
#include "karvo/fileops/win/win_sel_dialog_ids.h"
#include "platform/win/wide.h"

namespace karvo {

TWinSel::TWinSel(Prompter& prompter, std::string caption, bool tree_choice, SetSettings& settings,
                 std::string now_minus_day)
    : Dialog(IDD_WINSEL_DLG),
      prompter_(prompter),
      caption_(std::move(caption)),
      tree_choice_(tree_choice),
      settings_(settings),
      default_date_(std::move(now_minus_day)) {}

void TWinSel::OnInit() {
  SetWindowTextW(hwnd(), win::Wide(caption_).c_str());
  ShowItem(IDC_WINSEL_DEST2, tree_choice_);
  CheckRadioButton(hwnd(), IDC_WINSEL_DEST0, IDC_WINSEL_DEST2, IDC_WINSEL_DEST0);
  SetChecked(IDC_WINSEL_DEFAULT, settings_.copy_default);
  const int mode = std::clamp(settings_.copy_default_mode, 0, 3);
  CheckRadioButton(hwnd(), IDC_WINSEL_MODE0, IDC_WINSEL_MODE3, IDC_WINSEL_MODE0 + mode);
  SetChecked(IDC_WINSEL_DATE_CHECK, false);
  SetItemText(IDC_WINSEL_DATE, default_date_);
  EnableWindow(Item(IDC_WINSEL_DATE), FALSE);
  EnableModes();
  SetFocus(Item(IDC_WINSEL_DEST0));
}

void TWinSel::EnableModes() {
  const bool on = settings_.copy_default;
  EnableWindow(Item(IDC_WINSEL_MODE_GROUP), on);
  for (int id = IDC_WINSEL_MODE0; id <= IDC_WINSEL_MODE3; ++id) EnableWindow(Item(id), on);
}

bool TWinSel::OnCommand(int id, int code) {
  if (id == IDOK) {
    if (Accept()) End(IDOK);
    return true;
  }
  if (id == IDC_WINSEL_DEFAULT && code == BN_CLICKED) {
    settings_.copy_default = Checked(IDC_WINSEL_DEFAULT);
    EnableModes();
    return true;
  }
  if (id >= IDC_WINSEL_MODE0 && id <= IDC_WINSEL_MODE3 && code == BN_CLICKED) {
    for (int mode = 0; mode < 4; ++mode)
      if (Checked(IDC_WINSEL_MODE0 + mode)) settings_.copy_default_mode = mode;
    return true;
  }
  if (id == IDC_WINSEL_DATE_CHECK && code == BN_CLICKED) {
    EnableWindow(Item(IDC_WINSEL_DATE), Checked(IDC_WINSEL_DATE_CHECK));
    return true;
  }
  return Dialog::OnCommand(id, code);
}

bool TWinSel::Accept() {
  date_filter_.clear();
  if (Checked(IDC_WINSEL_DATE_CHECK)) {
    const std::string text = ItemText(IDC_WINSEL_DATE);
    if (!copying::ParseDateFilter(text)) {
      prompter_.Inform(std::string(copying::kBadDate));
      SetItemText(IDC_WINSEL_DATE, default_date_);
      return false;
    }
    date_filter_ = text;
  }
  exclude_ = ItemText(IDC_WINSEL_EXCLUDE);
  destination_ = kOpposite;
  for (int choice = 0; choice < 3; ++choice)
    if (Checked(IDC_WINSEL_DEST0 + choice)) destination_ = choice;
  return true;
}

}  // namespace karvo
