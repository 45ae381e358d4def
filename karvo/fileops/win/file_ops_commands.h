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

#include "karvo/fileops/file_ops_service.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace karvo {

class TKVFORM;
class TKVFLIST;
class CommandRouter;
class FileInfo;
struct AttrDlgValues;

class FileOpsCommands {
 public:
  // Makes folder `name` in an FTP pane's current remote folder; true when the server made it.
  using FtpMakeFolder = std::function<bool(TKVFLIST& pane, const std::string& name)>;

  FileOpsCommands(TKVFORM& form, Prompter& prompter, FileOpsService& files, Clock& clock);

  void RegisterCommands(CommandRouter& router);

  void Rename1Click();
  void FoldaCreateClick();
  void N64Click();
  // The file-information dialog in mode 0 (attributes), 1 (time stamp) or 2 (character code of names).
  void AttribClick(int mode);
  // Deletes the full paths without the shell, each step on the log; answers the paths that stayed.
  int DeleteList(const std::vector<std::string>& paths);

  // Set while a command changes files.
  bool OperationRunning() const { return operation_running_; }

  // Filled by the FTP panes when they land; until then an FTP pane makes no folder.
  FtpMakeFolder ftp_make_folder;
  // Re-reads the panes the change monitor cannot watch; until the monitors land, the opposite pane when
  // it shows the active pane's folder.
  std::function<void()> refresh_unwatched;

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
  void MakeFolder(TKVFLIST& pane, const std::string& name);
  void RefreshUnwatched();
  void ApplyFileInformation(const std::string& folder, const FileInfo& entry, const AttrDlgValues& values,
                            bool time_changed);

  TKVFORM& form_;
  Prompter& prompter_;
  FileOpsService& files_;
  Clock& clock_;
  bool operation_running_ = false;
};

}  // namespace karvo
