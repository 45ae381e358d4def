// Deleting files and folders without the shell (`DeleteList`), with the tree listing it relies on
// (`ListTree`). Each step is written to the log; a path that stays is reported to the user.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/fileops/file_ops_service.h"
#include "platform/prompter.h"

namespace karvo {

struct ListTreeOptions {
  uint32_t attribute_mask = 0;   // an entry sharing a bit with it is listed
  bool include_plain = false;    // also entries with attributes 0 or exactly "normal"
  bool clear_read_only = false;  // read-only and hidden are removed from every entry met
  bool slash_folders = false;    // folder paths end in "\"
  bool recurse = false;          // each folder is entered after it was listed
  // A junction or folder link is listed but, unless this is set, never entered: entering it would reach
  // (and a deletion would empty) the folder it points to.
  bool enter_links = false;
};

// Lists folder\*.* into `list` as full paths; with `clear_first` the list is emptied before.
void ListTree(FileOpsService& files, std::string_view folder, const ListTreeOptions& options,
              std::vector<std::string>& list, bool clear_first);

inline constexpr std::string_view kDeleteFailedMessage = "削除に失敗しました。";

using LogWriter = std::function<void(std::string_view line)>;

// Deletes each path (".." skipped): files after their attributes were reset, folders deepest first.
// Every step is logged; "削除に失敗しました。" is shown once for each path that is still there, and the
// list goes on. Answers the number of paths that could not be removed.
int DeleteList(FileOpsService& files, Prompter& prompter, const LogWriter& log, const std::vector<std::string>& paths);

}  // namespace karvo
