// The destination dialog TWinSel ("処理"), captioned "ファイルのコピー" or "ファイルの移動": the
// destination (the opposite pane, a typed path, or the tree), the copy conditions (written straight
// through to the settings while the dialog is open), a date filter and excluded extensions.
#pragma once

#include <string>

#include "karvo/settings/karvo_settings.h"
#include "platform/prompter.h"
#include "platform/win/dialog.h"

namespace karvo {

class TWinSel final : public win::Dialog {
 public:
  enum Destination { kOpposite = 0, kTypedPath = 1, kTree = 2 };

  // `now_minus_day` is the date box's text; `tree_choice` offers "TREE選択" (not for archives).
  TWinSel(Prompter& prompter, std::string caption, bool tree_choice, SetSettings& settings, std::string now_minus_day);

  // After OK: the chosen destination and the filters ("" when unused).
  int destination() const { return destination_; }
  const std::string& date_filter() const { return date_filter_; }
  const std::string& exclude() const { return exclude_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  void EnableModes();
  bool Accept();

  Prompter& prompter_;
  std::string caption_;
  bool tree_choice_;
  SetSettings& settings_;
  std::string default_date_;
  int destination_ = kOpposite;
  std::string date_filter_;
  std::string exclude_;
};

}  // namespace karvo
