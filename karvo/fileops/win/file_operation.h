// The copy, move, delete and synchronise commands ("ファイルのコピー", "ファイルの移動", "ごみ箱へ削除",
// "ファイルの削除", "フォルダの同期") of the active pane's marked entries: FileOperation chooses the
// destination (the destination dialog TWinSel, the typed path of AskDestPath), refuses a folder that
// would go into itself, queues folder-to-folder copies and moves in the copy engine and deletes through
// the shell or DeleteList. Fills the file operations role: busy while a command or a job runs, the
// copy timer and the cancel of the running job.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "karvo/common/win/area_roles.h"
#include "karvo/common/win/main_context.h"
#include "karvo/fileops/file_ops_service.h"
#include "karvo/fileops/win/copy_engine.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace karvo {

class CommandRouter;
class FileOpsCommands;

class FileOperationCommands final : public FileOperationsRole {
 public:
  enum Kind { kCopy = 0, kMove = 1, kDelete = 2 };

  // `single` is the single-folder commands, whose busy flag this role answers too.
  FileOperationCommands(MainContext& form, FileOpsCommands& single, ResidentRole& resident, Prompter& prompter,
                        FileOpsService& files, Clock& clock);

  void RegisterCommands(CommandRouter& router);

  // "TREE選択": the folder tree chooses the opposite pane's folder; false when the user left it. Set by
  // the program's wiring; unset, the choice says it is not available.
  std::function<bool()> select_in_tree;
  // Copies, moves and deletes where a pane lists an archive. Set by the program's wiring.
  ArchivePanesRole* archive_panes = nullptr;

  void FileOperation(int kind, bool ask);
  void Synchronise();  // N88Click
  void Recycle();      // N41Click
  void Erase();        // EraserClick: delete without the recycle bin
  // The typed destination of kind 0 "コピー先", 1 "移動先", 3 "圧縮先" or 4 "解凍先"; nullopt when
  // cancelled or the folder is not there.
  std::optional<std::string> AskDestPath(int kind);

  CopyEngine& Engine() { return engine_; }

  // --- FileOperationsRole ---
  void ResetState() override {}
  bool OperationBusy() override;
  void RequestCopyCancel() override { engine_.Cancel(); }
  void OnCopyTimer() override { engine_.OnTimer(); }

 private:
  struct Filters;
  std::optional<std::string> ChooseDestination(int kind, Filters& filters);
  void Transfer(int kind, const std::string& destination, const Filters& filters);
  void Delete();
  void Log(std::string_view line);
  std::string NowMinusOneDay();

  MainContext& form_;
  FileOpsCommands& single_;
  ResidentRole& resident_;
  Prompter& prompter_;
  FileOpsService& files_;
  Clock& clock_;
  CopyEngine engine_;
  bool busy_ = false;       // OpBusy
  bool recycle_ = true;     // deletions go to the recycle bin
  bool sync_mode_ = false;  // SyncMode
};

}  // namespace karvo
