// The mark, sort and reading commands of the active pane (see selection_commands.h).
#include "karvo/navigation/win/selection_commands.h"

#include <string>

#include "karvo/common/log_lines.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/karvo_settings.h"

namespace karvo {

void SelectionCommands::RegisterCommands(CommandRouter& router) {
  router.Register(command::kMark, [this] { form_.ActiveList().ToggleMark(form_.Settings().key_info.next_cursor); });
  router.Register(command::kMarkAll, [this] { MarkAll(true); });
  router.Register(command::kMarkAllFiles, [this] { MarkAll(false); });
  router.Register(command::kInvertMarks, [this] { form_.ActiveList().InvertMarks(); });
  router.Register(command::kNoSort, [this] { form_.ActiveList().SetSortKey(stNone); });
  router.Register(command::kSortByName, [this] { form_.ActiveList().SetSortKey(stName); });
  router.Register(command::kSortByExtension, [this] { form_.ActiveList().SetSortKey(stExt); });
  router.Register(command::kSortBySize, [this] { form_.ActiveList().SetSortKey(stSize); });
  router.Register(command::kSortByDate, [this] { form_.ActiveList().SetSortKey(stDate); });
  router.Register(command::kReverseSort, [this] { form_.ActiveList().ReverseSortDirection(); });
  router.Register(command::kRefresh, [this] { Refresh(); });
  router.Register(command::kParentFolder, [this] { form_.ActiveList().GoUp(false); });
}

void SelectionCommands::MarkAll(bool with_folders) {
  form_.ActiveList().MarkAll(with_folders);
  const std::string recorded = with_folders ? "allmark" : "filemark";
  if (form_.RecordAliasCommand(recorded)) form_.AppendLog(log_line::AliasEcho(recorded));
}

void SelectionCommands::Refresh() {
  TKVFLIST& pane = form_.ActiveList();
  pane.LoadDirectory();
  form_.RefreshPaneStatus(pane);
}

}  // namespace karvo
