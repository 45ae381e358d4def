// The destination dialog TWinSel ("処理"), captioned "ファイルのコピー" or "ファイルの移動": the
// destination (the opposite pane, a typed path, or the tree), the copy conditions (written straight
// through to the settings while the dialog is open), a date filter and excluded extensions. Its split
// form ("ファイルの分割") offers the writable panes and the piece size ("SplitPos", "SplitNum", stored
// on OK); its join form ("ファイルの結合") only the writable panes.
#pragma once

#include <string>
#include <vector>

#include "karvo/settings/karvo_settings.h"
#include "platform/prompter.h"
#include "platform/win/dialog.h"

namespace karvo {

class TWinSel final : public win::Dialog {
 public:
  enum Destination { kOpposite = 0, kTypedPath = 1, kTree = 2 };

  // Copy and move. `now_minus_day` is the date box's text; `tree_choice` offers "TREE選択" (not for
  // archives).
  TWinSel(Prompter& prompter, std::string caption, bool tree_choice, SetSettings& settings, std::string now_minus_day);
  // Split (with `split`, whose piece size the dialog shows and stores on OK) and join (without): the
  // destinations offered are `choices` (one or two), the first one chosen.
  TWinSel(Prompter& prompter, std::string caption, std::vector<std::string> choices, InfoSettings* split);

  // After OK: the chosen destination (for split and join, the index of the choice) and the filters
  // ("" when unused).
  int destination() const { return destination_; }
  const std::string& date_filter() const { return date_filter_; }
  const std::string& exclude() const { return exclude_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  enum class Form { kCopy, kSplit, kJoin };

  void InitCopy();
  void InitChoices();
  void EnableModes();
  bool Accept();
  bool AcceptPieceSize();
  void ShowPieceSize(uint32_t kilobytes);

  Prompter& prompter_;
  std::string caption_;
  Form form_ = Form::kCopy;
  bool tree_choice_ = false;
  SetSettings* settings_ = nullptr;
  std::string default_date_;
  std::vector<std::string> choices_;
  InfoSettings* split_ = nullptr;
  int destination_ = kOpposite;
  std::string date_filter_;
  std::string exclude_;
};

}  // namespace karvo
