// The pane commands of marks, sorting and reading: "マーク", the mark-all and invert commands, the sort
// commands, "最新情報に更新" and "親フォルダに移動" on the active pane.
#pragma once

#include "karvo/common/command_router.h"
#include "karvo/common/win/main_context.h"

namespace karvo {

class SelectionCommands {
 public:
  explicit SelectionCommands(MainContext& form) : form_(form) {}

  void RegisterCommands(CommandRouter& router);

 private:
  // "全マーク" and "ファイルのみ全マーク", recorded as "allmark" and "filemark".
  void MarkAll(bool with_folders);
  // "最新情報に更新": the active pane's folder read again.
  void Refresh();

  MainContext& form_;
};

}  // namespace karvo
