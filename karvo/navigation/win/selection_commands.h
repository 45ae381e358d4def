// The pane commands of marks, sorting, filters and the file search: "マーク", the mark-all, invert and
// compare commands, the sort commands and "ファイルソート", "最新情報に更新", "フィルタ設定" and the eight
// filter sets, and "ファイル検索" on the active pane.
#pragma once

#include <string>
#include <vector>

#include "karvo/common/command_router.h"
#include "karvo/common/win/main_context.h"
#include "platform/directory.h"
#include "platform/prompter.h"

namespace karvo {

class SelectionCommands {
 public:
  SelectionCommands(MainContext& form, Prompter& prompter, FolderService& folders)
      : form_(form), prompter_(prompter), folders_(folders) {}

  void RegisterCommands(CommandRouter& router);

  void CompareMark();
  void SortDialog();
  void FilterDialog();
  void ApplyFilterSet(size_t tag);
  void FindDialog();

 private:
  // "全マーク" and "ファイルのみ全マーク", recorded as "allmark" and "filemark".
  void MarkAll(bool with_folders);
  // "最新情報に更新": the active pane's folder read again.
  void Refresh();

  MainContext& form_;
  Prompter& prompter_;
  FolderService& folders_;
};

}  // namespace karvo
