// Archives in the panes: a pane lists the inside of an archive as if it were a folder (entering it,
// its inner folders, ".." back out with the cursor put back), copies and moves out of, into and between
// archives through the panes' temporary folders "TempL" and "TempR", deletes inside an archive, and
// the commands "ファイル解凍", "ファイル圧縮" and "自己解凍書庫の作成". Fills the archive panes role.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/archive/archive_file.h"
#include "karvo/common/win/area_roles.h"
#include "karvo/common/win/main_context.h"
#include "karvo/common/win/pane_drives.h"
#include "platform/clock.h"
#include "platform/directory.h"
#include "platform/prompter.h"

namespace karvo {

class CommandRouter;

class ArchivePanes final : public ArchivePanesRole {
 public:
  struct Hooks {
    // One shell operation (function 1 move, 3 delete) of `sources`, with the FOF_* flags; true when done.
    std::function<bool(std::string_view target, const std::vector<std::string>& sources, int flags, int function)>
        shell_file_op;
    // The typed destination of kind 3 ("圧縮先") or 4 ("解凍先"); nullopt when cancelled.
    std::function<std::optional<std::string>(int kind)> ask_dest_path;
    // "TREE選択": the folder tree chooses the opposite pane's folder; false when the user left it.
    std::function<bool()> select_in_tree;
    // The copy bar while an archiver works: shown for `steps` steps (false while a copy job holds it),
    // the entry being worked on as step `position`, and put away.
    std::function<bool(int steps)> begin_progress;
    std::function<void(std::string_view name, int position)> progress_step;
    std::function<void()> end_progress;
  };

  ArchivePanes(MainContext& form, Prompter& prompter, FolderService& folders, const PaneDrives& drives, Clock& clock,
               Hooks hooks);

  void RegisterCommands(CommandRouter& router);

  // Lists archive `name` of the pane's folder in the pane, at its top level; false when it cannot.
  bool Enter(TKVFLIST& pane, const std::string& name);
  // Extracts the cursor entry of an archive pane into the pane's temporary folder (its inner folder
  // mirrored) and answers that folder; nullopt when it could not.
  std::optional<std::string> ExtractCursorEntry(TKVFLIST& pane);
  // The pane's temporary folder: the program folder + "\TempL" (left pane) or "\TempR".
  std::string TempFolder(const TKVFLIST& pane);
  // Packs `names` of `folder` into `archive_path` with the compress command's options, logging the lines of
  // compressing (also the alias command "pack").
  void Pack(const std::string& archive_path, const std::string& folder, const std::vector<std::string>& names);

  // The commands.
  void ExtractCommand();   // LZHMelt: "ファイル解凍"
  void CompressCommand();  // LZHComp: "ファイル圧縮"
  void SelfExtracting();   // N37Click: "自己解凍書庫の作成"

  // --- ArchivePanesRole ---
  bool EnterInArchivePane() override;
  bool LeaveArchive() override;
  void FolderChanged(TKVFLIST& pane) override;
  bool Transfer(int kind, const std::string& destination) override;
  bool Delete() override;

 private:
  struct Marked {
    std::string name;
    bool folder = false;
  };

  // Fills the pane from its archive at its depth and inner path; false (with the error shown) when the
  // archive cannot be listed.
  bool ListArchive(TKVFLIST& pane);
  void Relist(TKVFLIST& pane);
  void ResetArchiveState(TKVFLIST& pane);
  void EmptyFolder(const std::string& folder);
  std::string ArchivePath(const TKVFLIST& pane) const;
  // The temporary folder's mirror of the pane's inner folder.
  std::string InnerFolder(TKVFLIST& pane);
  // A facade for `path` whose progress shows in the copy bar; `failed` (when given) receives the first
  // entry that began and did not end (FailedEntry completes it after the operation).
  std::unique_ptr<archive::TArchiveFile> OpenFacade(const std::string& path, std::string* failed = nullptr);
  std::string FailedEntry(const std::string& failed) const;
  // Shows the copy bar for the length of one archiver operation.
  class ProgressScope;
  archive::TArchiverType TypeOf(const TKVFLIST& pane);
  std::vector<Marked> MarkedEntries(TKVFLIST& pane);
  std::vector<std::string> TransferNames(const TKVFLIST& pane, const std::vector<Marked>& marked) const;
  // Extracts the entries into the pane's temporary folder; false (with the failing entry named) when the
  // archiver failed, in which case nothing of them stays there.
  bool ExtractForTransfer(TKVFLIST& pane, const std::vector<Marked>& marked);
  // Packs `names` (relative to `base`) into the archive a pane lists; false (shown) on failure.
  bool PackInto(TKVFLIST& pane, const std::vector<std::string>& names, const std::string& base,
                const archive::TArchiverOptions& options);
  bool RemoveFrom(TKVFLIST& pane, const std::vector<std::string>& names, const std::string& base);
  // Runs one change of the archive a pane lists; false (shown) when it failed.
  bool ChangeArchive(TKVFLIST& pane, const std::function<int(archive::TArchiveFile&)>& change);
  void TransferOut(int kind, const std::string& destination, const std::vector<Marked>& marked, bool into_archive);
  void TransferIn(int kind, const std::vector<Marked>& marked);
  void LogTransfer(int kind, const std::vector<Marked>& marked, bool done);
  bool ShellMove(const std::vector<std::string>& sources, const std::string& target, int flags);
  void DeletePaths(const std::vector<std::string>& paths);
  std::optional<std::string> ChooseDestination(std::string_view caption, int ask_kind, std::string_view tree_choice);
  void ShowError(const std::string& message);

  MainContext& form_;
  Prompter& prompter_;
  FolderService& folders_;
  const PaneDrives& drives_;
  Clock& clock_;
  Hooks hooks_;
  int progress_position_ = 0;
  std::shared_ptr<std::string> last_pending_;  // the entry the last watched operation left unfinished
};

class ArchivePanes::ProgressScope {
 public:
  ProgressScope(ArchivePanes& owner, int steps);
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  ArchivePanes& owner_;
  bool shown_ = false;
};

}  // namespace karvo
