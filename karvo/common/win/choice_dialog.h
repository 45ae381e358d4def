// A dialog that asks for one of a few choices, shown as radio buttons with consecutive IDs in its
// template: the caption and the texts are set when it opens, buttons beyond the choices are hidden, the
// first choice is selected and focused.
#pragma once

#include <string>
#include <vector>

#include "platform/win/dialog.h"

namespace karvo {

class ChoiceDialog : public win::Dialog {
 public:
  // `first_choice_id` .. `first_choice_id + max_choices - 1` are the template's radio buttons.
  ChoiceDialog(int template_id, int first_choice_id, int max_choices, std::string caption,
               std::vector<std::string> choices);

  // RunModal answers IDOK or IDCANCEL; after OK, the index of the chosen text.
  int choice() const { return choice_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  int first_choice_id_;
  int max_choices_;
  std::string caption_;
  std::vector<std::string> choices_;
  int choice_ = 0;
};

}  // namespace karvo
