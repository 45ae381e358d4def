// The single-folder file commands of the active pane: rename ("名前変更"), make folder ("フォルダの作成"),
// extension change ("拡張子の一括変更"), the file-information dialog for attributes, time stamps and the
// character code of names, and deleting a list of paths on the main window's log. While
// they change files the operation-running flag is set, so that the folder change monitor waits.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/common/win/area_roles.h"
#include "karvo/common/win/main_context.h"
#include "karvo/fileops/file_ops_service.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace karvo {

class TKVFLIST;
class CommandRouter;
class FileInfo;
struct AttrDlgValues;

class FileOpsCommands final : public FileOperationsRole {
 public:
  // `ftp` makes folders in FTP panes; `resident` re-reads the panes the change monitors cannot watch.
  FileOpsCommands(MainContext& form, FtpRole& ftp, ResidentRole& resident, Prompter& prompter, FileOpsService& files,
                  Clock& clock);

  void RegisterCommands(CommandRouter& router);

  void RenameCursorEntry();  // Rename1Click
  void MakeFolder();         // FoldaCreateClick
  void ChangeExtensions();   // N64Click
  // The file-information dialog in mode 0 (attributes), 1 (time stamp) or 2 (character code of names).
  void ChangeFileInformation(int mode);  // AttribClick
  // Deletes the full paths without the shell, each step on the log; answers the paths that stayed.
  int DeleteList(const std::vector<std::string>& paths);

  // The FTP panes, for the copy, move and delete commands in them.
  FtpRole& Ftp() { return ftp_; }

  // --- FileOperationsRole ---
  void ResetState() override {}
  // True while a command changes files.
  bool OperationBusy() override { return operation_running_; }
  void RequestCopyCancel() override {}
  void OnCopyTimer() override {}

 private:
  class RunningScope;
  // The one-line input dialog under its role caption, pre-filled with `text`: the text of the input
  // the role shows after OK, nullopt on Cancel.
  std::optional<std::string> Ask(std::string_view caption, const std::string& text);
  void Log(std::string_view line);
  void Record(const std::string& command);
  void Ready();
  bool RefuseOppositeFolder(const TKVFLIST& pane);
  // Renames one entry after asking; false when the user cancelled.
  bool RenameEntry(const std::string& folder, const std::string& name);
  void MakeFtpFolder(TKVFLIST& pane, const std::string& name);
  void MakeLocalFolder(TKVFLIST& pane, const std::string& name);
  int PaneBitOf(const TKVFLIST& pane);
  // Re-reads the pane after a change unless its watcher does (`watched`).
  void RefreshUnlessReread(TKVFLIST& pane, bool watched);
  void ApplyFileInformation(const std::string& folder, const FileInfo& entry, const AttrDlgValues& values,
                            bool time_changed);

  MainContext& form_;
  FtpRole& ftp_;
  ResidentRole& resident_;
  Prompter& prompter_;
  FileOpsService& files_;
  Clock& clock_;
  bool operation_running_ = false;
};

}  // namespace karvo
