// The copy, move, delete and synchronise commands (see file_operation.h).
#include "karvo/fileops/win/file_operation.h"

#include "karvo/common/command_history.h"
#include "karvo/common/command_router.h"
#include "karvo/common/exe_dialog_rules.h"
#include "karvo/common/log_lines.h"
#include "karvo/common/win/exe_dialog.h"
#include "karvo/fileops/copy_rules.h"
#include "karvo/fileops/delete_list.h"
#include "karvo/fileops/win/file_ops_commands.h"
#include "karvo/fileops/win/shell_file_op.h"
#include "karvo/fileops/win/win_sel_dialog.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/history_file.h"
#include "karvo/settings/karvo_settings.h"
#include "karvo/settings/settings_service.h"
#include "platform/dos_time.h"
#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// The notice that Transfer and Delete give when a pane is in archive mode and no archive_panes
// role is wired in.
inline constexpr std::string_view kArchiveOrFtpNotYet = "書庫やFTPのウィンドウとの転送はまだ使えません。";

}  // namespace

// Options taken from the destination dialog. ChooseDestination fills them and Transfer copies them
// into the job. When the command does not ask, as in Synchronise, they stay at no preset with
// empty date and exclude filters.
struct FileOperationCommands::Filters {
  copying::Preset preset = copying::Preset::kNone;
  std::string date_filter;
  std::string exclude;
};

// The copy engine is built from the same main context, prompter, file service and resident role
// that this class keeps for its own commands.
FileOperationCommands::FileOperationCommands(MainContext& form, FileOpsCommands& single, ResidentRole& resident,
                                             Prompter& prompter, FileOpsService& files, Clock& clock)
    : form_(form),
      single_(single),
      resident_(resident),
      prompter_(prompter),
      files_(files),
      clock_(clock),
      engine_(form, prompter, files, resident) {}

// Copy and move pass ask=true, but FileOperation shows the destination dialog only for kinds other
// than kDelete. So both delete commands go straight to Delete's own confirmation.
void FileOperationCommands::RegisterCommands(CommandRouter& router) {
  router.Register(command::kCopy, [this] { FileOperation(kCopy, true); });
  router.Register(command::kMove, [this] { FileOperation(kMove, true); });
  router.Register(command::kRecycle, [this] { Recycle(); });
  router.Register(command::kDelete, [this] { Erase(); });
  router.Register(command::kSynchroniseFolders, [this] { Synchronise(); });
}

// True while one of these commands runs, while the engine is copying, while the engine still holds
// queued jobs, or while a single-folder command of `single_` is changing files.
bool FileOperationCommands::OperationBusy() {
  return busy_ || engine_.Running() || engine_.QueuedJobs() > 0 || single_.OperationBusy();
}

// sync_mode_ is set only around this one call, so Transfer puts job.sync on this job alone.
// Because ask is false, the job goes to the opposite pane's folder with the default Filters.
void FileOperationCommands::Synchronise() {
  if (prompter_.Ask({std::string(copying::kConfirmSync), "", PromptIcon::Information, PromptButtons::OkCancel}) !=
      PromptAnswer::Ok)
    return;
  sync_mode_ = true;
  FileOperation(kCopy, false);
  sync_mode_ = false;
}

// recycle_ is already true after any Erase, which restores it. Setting it here only makes the
// recycle bin explicit for this delete.
void FileOperationCommands::Recycle() {
  recycle_ = true;
  FileOperation(kDelete, true);
}

// Delete reads recycle_, so it is switched off for this one call and then set back to its default
// of true.
void FileOperationCommands::Erase() {
  recycle_ = false;
  FileOperation(kDelete, true);
  recycle_ = true;
}

void FileOperationCommands::Log(std::string_view line) { form_.AppendLog(line); }

// Gives the clock's time one day back as text, used as the date-filter default of the destination
// dialog. 864'000'000'000 ticks of 100 ns make 86 400 s, one day. The value is converted to
// SYSTEMTIME fields and printed as they stand, with no time-zone conversion.
std::string FileOperationCommands::NowMinusOneDay() {
  FILETIME local{};
  const uint64_t now = FileTimeFromDosTime(clock_.NowDosTime()) - 864'000'000'000ull;
  local.dwLowDateTime = static_cast<DWORD>(now);
  local.dwHighDateTime = static_cast<DWORD>(now >> 32);
  SYSTEMTIME t{};
  FileTimeToSystemTime(&local, &t);
  char text[32];
  snprintf(text, sizeof(text), "%04u/%02u/%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
           t.wSecond);
  return text;
}

// Covers every command of this class. With nothing marked, the cursor entry is marked for this
// command only, and clear_auto_mark removes that mark on every path out. The destination defaults
// to the opposite pane's folder and is asked for only when `ask` is set and the kind is not a
// delete. busy_ and the resident role's Begin/EndFileOperation bracket the actual Delete or
// Transfer.
void FileOperationCommands::FileOperation(int kind, bool ask) {
  TKVFLIST& pane = form_.ActiveList();
  Filters filters;
  // The cursor entry stands in for the marks when nothing is marked, for this command only.
  std::string auto_marked;
  if (pane.MarkCount() == 0) {
    const FileInfo* cursor = pane.CursorItem();
    if (!cursor || cursor->IsParent()) return;
    auto_marked = std::string(cursor->Name());
    pane.SetMark(pane.Cursor, true);
  }
  // Finds the auto-marked entry again by its name and unmarks it. It does nothing when the user
  // had marked entries before the command.
  const auto clear_auto_mark = [&] {
    if (auto_marked.empty()) return;
    for (int i = 0; i < pane.Count(); ++i)
      if (pane.Item(i).Name() == auto_marked) pane.SetMark(i, false);
    pane.Redraw();
  };
  // Each marked name goes to the alias recording as a "mark" line before the action runs. The line
  // is echoed on the log only when RecordAliasCommand accepts it.
  for (int i = 0; i < pane.Count(); ++i) {
    if (!pane.Marked(i)) continue;
    const std::string line = "mark " + Quoted(pane.Item(i).Name());
    if (form_.RecordAliasCommand(line)) Log(log_line::AliasEcho(line));
  }
  std::optional<std::string> destination = std::string(form_.OppositeList().Directory());
  // A delete never reads `destination`; the opposite folder only keeps the nullopt test meaning
  // "cancelled".
  if (ask && kind != kDelete) destination = ChooseDestination(kind, filters);
  if (!destination) {
    clear_auto_mark();
    return;
  }
  busy_ = true;
  resident_.BeginFileOperation();
  if (kind == kDelete) {
    Delete();
    if (form_.RecordAliasCommand("del \"MarkFiles\"")) Log(log_line::AliasEcho("del \"MarkFiles\""));
  } else {
    Transfer(kind, *destination, filters);
  }
  clear_auto_mark();
  busy_ = false;
  // A copy or move queued its job, which tells the watchers itself; a delete changed the active pane.
  const int changed = kind == kDelete ? PaneBit(form_.ActiveSide()) : 0;
  if (changed & ~resident_.EndFileOperation(changed)) pane.RefreshKeepMarks();
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) {
    form_.Pane(side).CountMarks();
    form_.RefreshPaneStatus(form_.Pane(side));
  }
  Log(log_line::kReady);
}

// The date and exclude filters are taken before the destination choice, and the preset only when
// copy_default is on. A typed path goes through AskDestPath. The tree choice works by changing the
// opposite pane, so that pane's folder is read afterwards. Any other choice takes the opposite
// folder as it is.
std::optional<std::string> FileOperationCommands::ChooseDestination(int kind, Filters& filters) {
  TKVFLIST& pane = form_.ActiveList();
  KarvoSettings& settings = form_.Settings();
  TWinSel dialog(prompter_, kind == kCopy ? "ファイルのコピー" : "ファイルの移動", !pane.ArcMode, settings.set,
                 NowMinusOneDay());
  if (dialog.RunModal(form_.OwnerWindow()) != IDOK) return std::nullopt;
  filters.date_filter = dialog.date_filter();
  filters.exclude = dialog.exclude();
  if (settings.set.copy_default) filters.preset = copying::PresetOfDefaultMode(settings.set.copy_default_mode);
  switch (dialog.destination()) {
    case TWinSel::kTypedPath: return AskDestPath(kind);
    case TWinSel::kTree:
      if (!select_in_tree) {
        prompter_.Inform(std::string(copying::kTreeNotYet));
        return std::nullopt;
      }
      if (!select_in_tree()) return std::nullopt;
      return std::string(form_.OppositeList().Directory());
    default: return std::string(form_.OppositeList().Directory());
  }
}

// Tried in order: the archive role (when it handles the transfer), then FTP on either side, then a
// job queued in the copy engine for the local folders.
void FileOperationCommands::Transfer(int kind, const std::string& destination, const Filters& filters) {
  if (archive_panes && archive_panes->Transfer(kind, destination)) return;
  TKVFLIST& pane = form_.ActiveList();
  if (pane.FtpMode || form_.OppositeList().FtpMode) {
    single_.Ftp().TransferMarked(kind == kMove, destination);
    return;
  }
  copying::CopyJob job;
  // Both folders are sent as StripTailYen's result followed by one backslash.
  job.source = StripTailYen(pane.Directory()) + "\\";
  job.destination = StripTailYen(destination) + "\\";
  job.copy = kind == kCopy;
  job.sync = sync_mode_;
  job.preset = filters.preset;
  job.date_filter = filters.date_filter;
  job.exclude = filters.exclude;
  for (int i = 0; i < pane.Count(); ++i) {
    const FileInfo& entry = pane.Item(i);
    if (!pane.Marked(i) || entry.IsParent()) continue;
    // A folder never goes into itself or below itself: the copy would never end.
    if (entry.IsFolder() && PathInFolder(destination, JoinPath(pane.Directory(), entry.Name()))) {
      prompter_.Inform(std::string(copying::kIntoItself));
      return;
    }
    job.entries.push_back({std::string(entry.Name()), entry.IsFolder()});
  }
  // Only the parent entry was marked, so there is nothing to queue.
  if (job.entries.empty()) return;
  // With the archive panes in place, a pane beside an archive copies to a typed folder as any other.
  if (!archive_panes && (pane.ArcMode || form_.OppositeList().ArcMode)) {
    prompter_.Inform(std::string(kArchiveOrFtpNotYet));
    return;
  }
  // When the queue refuses the job, the function returns before the marks are cleared, so the
  // selection stays for another try.
  if (!engine_.Queue(std::move(job))) {
    prompter_.Inform(std::string(copying::kQueueFull));
    return;
  }
  // A move always clears the marks. A copy clears them only when the key_info.clear_marks setting
  // asks for it.
  if (form_.Settings().key_info.clear_marks || kind == kMove) pane.ClearMarks();
  pane.Redraw();
}

// Tried in order: the archive role, then FTP in the active pane, then local paths. Every marked
// folder is checked against the opposite pane before anything is deleted, so one refused folder
// cancels the whole delete.
void FileOperationCommands::Delete() {
  if (archive_panes && archive_panes->Delete()) return;
  TKVFLIST& pane = form_.ActiveList();
  if (pane.FtpMode) {
    single_.Ftp().DeleteMarked(pane);
    return;
  }
  const std::string opposite = form_.OppositeList().Directory();
  std::vector<std::string> paths;
  for (int i = 0; i < pane.Count(); ++i) {
    const FileInfo& entry = pane.Item(i);
    if (!pane.Marked(i) || entry.IsParent()) continue;
    const std::string path = JoinPath(pane.Directory(), entry.Name());
    // Deleting the opposite pane's folder, or a folder above it, would pull it from under that pane.
    if (entry.IsFolder() && PathInFolder(opposite, path)) {
      prompter_.Inform(std::string(copying::kOppositeIsDeleted));
      return;
    }
    paths.push_back(path);
  }
  if (paths.empty()) return;
  if (!archive_panes && pane.ArcMode) {
    prompter_.Inform(std::string(kArchiveOrFtpNotYet));
    return;
  }
  // Paths the shell cannot take (nor its recycle bin) are deleted by the program itself, after the question.
  const bool shell = (form_.Settings().key_info.shell_delete || recycle_) && ShellTakes(paths);
  if (shell) {
    ShellFileOp(form_.OwnerWindow(), kNoTarget, paths, recycle_ ? kShellRecycle : kShellNoFlags, kShellDelete);
    // The log's success flag is true when the path's attributes can no longer be read after the
    // shell operation, that is, when the path is gone.
    for (const std::string& path : paths) Log(log_line::Delete(path, !files_.Attributes(path)));
  } else if (prompter_.Ask({std::string(copying::kConfirmDelete), "", PromptIcon::Information,
                            PromptButtons::OkCancel}) == PromptAnswer::Ok) {
    // The count of paths left that DeleteList answers is not used here. The pane is re-read at the
    // end of FileOperation.
    single_.DeleteList(paths);
  }
  pane.ClearMarks();  // the pane is re-read at the operation's end
  pane.Redraw();
}

// Loads the settings before the history list and jump entries are read. The history is saved each
// time the dialog changes it, and again after the chosen folder is remembered.
std::optional<std::string> FileOperationCommands::AskDestPath(int kind) {
  const SettingsServices& services = form_.SettingsAccess();
  HistoryLists& histories = form_.Histories();
  LoadSettings(services, histories);
  const KarvoSettings& settings = form_.Settings();
  std::vector<copying::JumpTarget> jumps;
  TExeDlg dialog(prompter_);
  static constexpr std::string_view kCaptions[] = {exe_dialog::kCopyTo, exe_dialog::kMoveTo, exe_dialog::kCopyTo,
                                                   exe_dialog::kPackTo, exe_dialog::kExtractTo};
  // Kind 2 (delete) shares the copy caption. Any kind outside 0..4 falls back to the caption of
  // kind 0.
  dialog.caption = std::string(kCaptions[kind >= 0 && kind <= 4 ? kind : 0]);
  dialog.selector = exe_dialog::SelectorOfRole(dialog.caption);
  dialog.copy_destinations = histories.copy_destinations;
  for (const JumpEntry& jump : settings.jump.entries) {
    jumps.push_back({jump.name, jump.path});
    dialog.jump_folders.push_back(jump.name);
  }
  // Captures the dialog and the histories by reference, so it is only valid while the dialog is
  // alive during RunModal.
  dialog.history_changed = [&] {
    histories.copy_destinations = dialog.copy_destinations;
    SaveSettings(services, histories);
  };
  if (dialog.RunModal(form_.OwnerWindow()) != IDOK) return std::nullopt;
  // The typed text is resolved against the jump entries and both panes' folders.
  const std::string folder = copying::ResolveDestination(dialog.Text(), jumps, form_.ActiveList().Directory(),
                                                         form_.OppositeList().Directory());
  const std::optional<uint32_t> attributes = files_.Attributes(folder);
  // A path that is missing, or that names a file rather than a folder, is offered as a new folder.
  // Cancel, or a failed creation, gives nullopt.
  if (!attributes || (*attributes & kAttrFolder) == 0) {
    if (prompter_.Ask({std::string(copying::kCreateFolder), "", PromptIcon::Information, PromptButtons::OkCancel}) !=
        PromptAnswer::Ok)
      return std::nullopt;
    if (!files_.CreateFolder(folder)) {
      prompter_.Inform(log_line::Error(log_line::kPathNotFound));
      return std::nullopt;
    }
  }
  // The folder goes into the copy-destination history, bounded by HistoryLists::kCopyCount.
  copying::RememberDestination(histories.copy_destinations, folder, HistoryLists::kCopyCount);
  SaveSettings(services, histories);
  return folder;
}

}  // namespace karvo
