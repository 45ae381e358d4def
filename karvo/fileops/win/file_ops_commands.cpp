// The single-folder file commands (see file_ops_commands.h).
#include "karvo/fileops/win/file_ops_commands.h"

#include "karvo/common/command_router.h"
#include "karvo/common/exe_dialog_rules.h"
#include "karvo/common/log_lines.h"
#include "karvo/common/win/exe_dialog.h"
#include "karvo/fileops/delete_list.h"
#include "karvo/fileops/rename_rules.h"
#include "karvo/fileops/win/attr_dialog.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"

namespace karvo {
namespace {

// Gives the marked indexes in pane order; the list is empty when nothing is marked.
std::vector<int> MarkedIndexes(const TKVFLIST& pane) {
  std::vector<int> indexes;
  for (int i = 0; i < pane.Count(); ++i)
    if (pane.Marked(i)) indexes.push_back(i);
  return indexes;
}

}  // namespace

// Sets the operation-running flag for its lifetime, and tells the folder watchers that files change in
// `pane`, so that their notices wait for the end. `End` ends it early and answers whether the watchers
// take care of re-reading the pane.
class FileOpsCommands::RunningScope {
 public:
  // The flag is raised before the resident role hears of the operation.
  RunningScope(bool& flag, ResidentRole& resident, int pane_bit)
      : flag_(flag), resident_(resident), pane_bit_(pane_bit) {
    flag_ = true;
    resident_.BeginFileOperation();
  }
  // Calling End from the destructor means every early return still lowers the flag and closes the
  // resident bracket.
  ~RunningScope() { End(); }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

  // Only the first call reaches EndFileOperation. Later calls, the destructor's included, return
  // the answer stored then.
  bool End() {
    if (flag_) {
      flag_ = false;
      // Watched when the pane's bit is in the answer. For example, a bit of 2 with an answer of 3
      // gives true. An answer of 1 gives false, and the caller then re-reads the pane itself.
      watched_ = (resident_.EndFileOperation(pane_bit_) & pane_bit_) != 0;
    }
    return watched_;
  }

 private:
  bool& flag_;
  ResidentRole& resident_;
  int pane_bit_;
  bool watched_ = false;
};

FileOpsCommands::FileOpsCommands(MainContext& form, FtpRole& ftp, ResidentRole& resident, Prompter& prompter,
                                 FileOpsService& files, Clock& clock)
    : form_(form), ftp_(ftp), resident_(resident), prompter_(prompter), files_(files), clock_(clock) {}

void FileOpsCommands::RegisterCommands(CommandRouter& router) {
  router.Register(command::kRename, [this] { RenameCursorEntry(); });
  router.Register(command::kMakeFolder, [this] { MakeFolder(); });
  router.Register(command::kChangeExtensions, [this] { ChangeExtensions(); });
  router.Register(command::kAttributes, [this] { ChangeFileInformation(TAttrDlg::kAttributes); });
  router.Register(command::kTimeStamp, [this] { ChangeFileInformation(TAttrDlg::kTimeStamp); });
  router.Register(command::kConvertNameCode, [this] { ChangeFileInformation(TAttrDlg::kCharacterCode); });
}

// The input dialog's selector is derived from the same caption that is shown.
std::optional<std::string> FileOpsCommands::Ask(std::string_view caption, const std::string& text) {
  TExeDlg dialog(prompter_);
  dialog.caption = std::string(caption);
  dialog.selector = exe_dialog::SelectorOfRole(caption);
  dialog.edit_text = text;
  if (dialog.RunModal(form_.OwnerWindow()) != IDOK) return std::nullopt;
  return dialog.Text();
}

void FileOpsCommands::Log(std::string_view line) { form_.AppendLog(line); }

// The command is echoed on the log only when the alias recording accepts it.
void FileOpsCommands::Record(const std::string& command) {
  if (form_.RecordAliasCommand(command)) Log(log_line::AliasEcho(command));
}

void FileOpsCommands::Ready() { Log(log_line::kReady); }

// The running flag and the active pane's resident bracket cover the whole list and close when
// `running` leaves scope. The watchers' answer is not used here.
int FileOpsCommands::DeleteList(const std::vector<std::string>& paths) {
  RunningScope running(operation_running_, resident_, PaneBit(form_.ActiveSide()));
  return karvo::DeleteList(
      files_, prompter_, [this](std::string_view line) { Log(line); }, paths);
}

// Only marked folders are checked. The first one the opposite pane shows stops the command with a
// single notice and returns true.
bool FileOpsCommands::RefuseOppositeFolder(const TKVFLIST& pane) {
  const std::string& opposite = form_.OppositeList().Directory();
  for (int index : MarkedIndexes(pane)) {
    const FileInfo& entry = pane.Item(index);
    if (entry.IsFolder() && fileops::OppositeShowsFolder(pane.Directory(), entry.Name(), opposite)) {
      prompter_.Inform(std::string(fileops::kOppositeIsTarget));
      return true;
    }
  }
  return false;
}

// Text left unchanged counts as done without touching the file, so the caller moves on to the next
// name. Only Cancel returns false.
bool FileOpsCommands::RenameEntry(const std::string& folder, const std::string& name) {
  const std::optional<std::string> text = Ask(exe_dialog::kRename, name);
  if (!text) return false;
  if (*text != name) {
    const std::string old_path = JoinPath(folder, name);
    const std::string new_path = JoinPath(folder, *text);
    // The rename's own answer decides: after a change of letter case only, the old name still "exists".
    if (!files_.Rename(old_path, new_path)) {
      prompter_.Inform(log_line::Error(fileops::kRenameFailed));
      Log(log_line::Rename(old_path, false));
    } else {
      Record(fileops::RenameRecord(old_path, new_path));
      Log(log_line::Rename(old_path, true));
      Log(log_line::Arrow(new_path));
    }
  }
  Ready();
  return true;
}

// The names are collected before any rename, and each one gets its own dialog in pane order.
// Cancel stops the rest. The marks are cleared afterwards either way.
void FileOpsCommands::RenameCursorEntry() {
  TKVFLIST& pane = form_.ActiveList();
  const FileInfo* cursor = pane.CursorItem();
  if (!cursor || cursor->IsParent()) return;
  const bool auto_marked = pane.MarkCount() == 0;
  if (auto_marked) pane.SetMark(pane.Cursor, true);  // marked for this command only
  if (RefuseOppositeFolder(pane)) {
    // Removes only the mark this command set itself.
    if (auto_marked) pane.SetMark(pane.Cursor, false);
    return;
  }
  RunningScope running(operation_running_, resident_, PaneBitOf(pane));
  const std::string folder = pane.Directory();
  std::vector<std::string> names;
  for (int index : MarkedIndexes(pane)) names.emplace_back(pane.Item(index).Name());
  for (const std::string& name : names)
    if (!RenameEntry(folder, name)) break;
  pane.ClearMarks();
  // The bracket is closed before the refresh so that the watchers' answer decides whether the pane
  // is re-read here.
  RefreshUnlessReread(pane, running.End());
}

void FileOpsCommands::MakeFolder() {
  // Cancel or an empty name does nothing.
  const std::optional<std::string> name = Ask(exe_dialog::kMakeFolder, {});
  if (!name || name->empty()) return;
  TKVFLIST& pane = form_.ActiveList();
  if (pane.FtpMode) {
    MakeFtpFolder(pane, *name);
  } else {
    MakeLocalFolder(pane, *name);
  }
  form_.RefreshPaneStatus(pane);
}

void FileOpsCommands::MakeFtpFolder(TKVFLIST& pane, const std::string& name) {
  ftp_.MakeFolder(pane, name);
  Ready();
}

// The bracket covers only the folder creation. Its answer is kept in `watched` for the re-read
// that follows the logging.
void FileOpsCommands::MakeLocalFolder(TKVFLIST& pane, const std::string& name) {
  const std::string path = JoinPath(pane.Directory(), name);
  RunningScope running(operation_running_, resident_, PaneBitOf(pane));
  const bool made = files_.CreateFolder(path);
  const bool watched = running.End();
  if (made) {
    Record(fileops::MakeFolderRecord(name));
    Log(log_line::MakeFolder(path));
  } else {
    Log(log_line::WithResult(log_line::MakeFolder(path), log_line::Result::kFailed));
  }
  Ready();
  // With enter_new_folder, the pane moves into the new folder and loads it, so neither the refresh
  // nor LocateName is needed.
  if (made && form_.Settings().key_info.enter_new_folder) {
    pane.SetDirectory(path);
    pane.LoadDirectory();
    return;
  }
  RefreshUnlessReread(pane, watched);
  pane.LocateName(name, false);
}

// Compares by address: any pane that is not the left one counts as the right pane.
int FileOpsCommands::PaneBitOf(const TKVFLIST& pane) {
  return PaneBit(&pane == &form_.Pane(PaneSide::kLeft) ? PaneSide::kLeft : PaneSide::kRight);
}

// The status line is refreshed even when the watcher takes care of re-reading the entries.
void FileOpsCommands::RefreshUnlessReread(TKVFLIST& pane, bool watched) {
  if (!watched) pane.RefreshKeepMarks();
  form_.RefreshPaneStatus(pane);
}

// Every marked entry is tried and unmarked, whether its rename succeeds or not. The refresh then
// shows the names as they really are.
void FileOpsCommands::ChangeExtensions() {
  TKVFLIST& pane = form_.ActiveList();
  const std::vector<int> marked = MarkedIndexes(pane);
  if (marked.empty()) return;
  const std::optional<std::string> extension = Ask(exe_dialog::kChangeExtensions, {});
  // An empty text would leave "body." (the system drops the dot): every extension lost, so nothing is done.
  if (!extension || extension->empty()) return;
  RunningScope running(operation_running_, resident_, PaneBitOf(pane));
  const std::string folder = pane.Directory();
  for (int index : marked) {
    const FileInfo& entry = pane.Item(index);
    // Failures are silent: the entry keeps its name, which the re-read shows.
    files_.Rename(JoinPath(folder, entry.Name()), JoinPath(folder, fileops::WithExtension(entry.Body(), *extension)));
    pane.SetMark(index, false);
  }
  RefreshUnlessReread(pane, running.End());
  Ready();
}

// The dialog is filled from the cursor entry's name and time and from the attributes of every
// target. The targets are the marked entries plus the cursor entry. Marks are left as they are.
void FileOpsCommands::ChangeFileInformation(int mode) {
  TKVFLIST& pane = form_.ActiveList();
  const FileInfo* cursor = pane.CursorItem();
  if (!cursor || cursor->IsParent()) return;
  // The cursor entry counts as marked while the dialog is filled and applied.
  std::vector<int> targets;
  std::vector<uint32_t> attributes;
  for (int i = 0; i < pane.Count(); ++i) {
    if (!pane.Marked(i) && i != pane.Cursor) continue;
    targets.push_back(i);
    attributes.push_back(pane.Item(i).Attr);
  }
  AttrDlgValues values;
  values.body = std::string(cursor->Body());
  if (!cursor->IsFolder()) values.ext = std::string(cursor->Ext());
  values.time = UnpackDosTime(cursor->Time);
  values.boxes = fileops::FillAttributeBoxes(attributes);
  TAttrDlg dialog(clock_, std::move(values), mode);
  if (dialog.RunModal(form_.OwnerWindow()) == IDOK) {
    // Compared in packed DOS form against the cursor entry only. All targets get the dialog's time
    // only when it differs from the cursor's time.
    const bool time_changed = PackDosTime(dialog.values().time) != cursor->Time;
    RunningScope running(operation_running_, resident_, PaneBitOf(pane));
    const std::string folder = pane.Directory();
    for (int index : targets) ApplyFileInformation(folder, pane.Item(index), dialog.values(), time_changed);
    RefreshUnlessReread(pane, running.End());
  }
  Ready();
  form_.RefreshPaneStatus(pane);
}

// The steps run in order: rename first, then the time, then the attributes. Each later step uses
// the new path only when the rename succeeded.
void FileOpsCommands::ApplyFileInformation(const std::string& folder, const FileInfo& entry,
                                           const AttrDlgValues& values, bool time_changed) {
  std::string path = JoinPath(folder, entry.Name());
  const std::string new_name = fileops::ChangedName(entry.Name(), entry.IsFolder(), values.change);
  // A failed rename is silent: the entry keeps its name and still gets its time and attributes.
  if (new_name != entry.Name() && files_.Rename(path, JoinPath(folder, new_name))) path = JoinPath(folder, new_name);
  if (time_changed) {
    // Setting the attributes to archive alone first clears read-only before the time is written.
    // The final SetAttributes then puts back the bits chosen in the dialog.
    files_.SetAttributes(path, kAttrArchive);
    const DateTimeParts& t = values.time;
    files_.SetLastWriteTime(path, t.year, t.month, t.day, t.hour, t.minute, t.second);
  }
  const uint32_t checked = fileops::AttributesFromBoxes(values.boxes);
  // When no box is checked, kAttrNormal is written instead of zero.
  files_.SetAttributes(path, checked == 0 ? kAttrNormal : checked);
}

}  // namespace karvo
