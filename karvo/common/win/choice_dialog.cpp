// The choice dialog (see choice_dialog.h).
#include "karvo/common/win/choice_dialog.h"

#include "platform/win/window.h"

namespace karvo {

// The template's radio buttons and the choices are separate lists, stored as given; OnInit matches
// them by position.
ChoiceDialog::ChoiceDialog(int template_id, int first_choice_id, int max_choices, std::string caption,
                           std::vector<std::string> choices)
    : Dialog(template_id),
      first_choice_id_(first_choice_id),
      max_choices_(max_choices),
      caption_(std::move(caption)),
      choices_(std::move(choices)) {}

void ChoiceDialog::OnInit() {
  win::SetWindowTextUtf8(hwnd(), caption_);
  // Each of the `max_choices_` buttons is labelled and shown when it has a choice, else hidden.
  // With 2 choices and 4 buttons, buttons first+2 and first+3 are hidden.
  for (int i = 0; i < max_choices_; ++i) {
    const bool used = i < static_cast<int>(choices_.size());
    if (used) SetItemText(first_choice_id_ + i, choices_[static_cast<size_t>(i)]);
    ShowItem(first_choice_id_ + i, used);
  }
  // Checks the first button and clears the rest of the range, so a choice is selected when the
  // dialog opens.
  CheckRadioButton(hwnd(), first_choice_id_, first_choice_id_ + max_choices_ - 1, first_choice_id_);
  SetFocus(Item(first_choice_id_));
}

bool ChoiceDialog::OnCommand(int id, int code) {
  if (id == IDOK) {
    // Only OK sets `choice_`: it becomes the index of the checked button that has a choice, or 0
    // when none is checked. Cancel leaves the previous value.
    choice_ = 0;
    for (int i = 0; i < static_cast<int>(choices_.size()) && i < max_choices_; ++i)
      if (Checked(first_choice_id_ + i)) choice_ = i;
  }
  // The base dialog still gets every command, OK and Cancel included, after the choice is read.
  return Dialog::OnCommand(id, code);
}

}  // namespace karvo
