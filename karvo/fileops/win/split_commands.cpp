// Splitting and joining files (see split_commands.h).
#include "karvo/fileops/win/split_commands.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <vector>

#include "karvo/common/command_router.h"
#include "karvo/common/exe_dialog_rules.h"
#include "karvo/common/log_lines.h"
#include "karvo/common/win/exe_dialog.h"
#include "karvo/fileops/split_rules.h"
#include "karvo/fileops/win/file_copier.h"
#include "karvo/fileops/win/win_sel_dialog.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

using log_line::Result;
using namespace splitting;

// Yields 0 when GetFileSizeEx fails, so the split is then planned as for an empty source.
uint64_t SizeOf(HANDLE file) {
  LARGE_INTEGER size{};
  return GetFileSizeEx(file, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
}

// The result is ignored, because this is cleanup after a step that has already failed or stopped.
void Remove(const std::string& path) { DeleteFileW(win::WidePath(path).c_str()); }

// The log word and the message of a step that did not complete.
Result ResultOf(CopyResult result) { return result == CopyResult::kCancelled ? Result::kStopped : Result::kFailed; }
// A cancel gives an empty message, so Finish shows nothing; a read failure blames the source, and
// any other result names the target being written.
std::string FailureOf(CopyResult result, const std::string& source, const std::string& target) {
  switch (result) {
    case CopyResult::kCancelled: return {};
    case CopyResult::kReadFailed: return CannotRead(source);
    default: return CannotWrite(target);
  }
}

// Clamps to INT_MAX so that a very large piece count cannot overflow the int step counts the
// engine takes.
int Steps(uint64_t count) { return static_cast<int>(std::min<uint64_t>(count, INT_MAX)); }

}  // namespace

SplitCommands::SplitCommands(MainContext& form, Prompter& prompter, CopyEngine& engine, const PaneDrives& drives)
    : form_(form), prompter_(prompter), engine_(engine), drives_(drives) {}

// Both handlers capture `this`, so this object must outlive any use of the router's registrations.
void SplitCommands::RegisterCommands(CommandRouter& router) {
  router.Register(command::kSplitFile, [this] { SplitFile(); });
  router.Register(command::kJoinFiles, [this] { JoinFiles(); });
}

// A folder pane is one in neither archive mode nor FTP mode.
bool SplitCommands::InFolderPane(const TKVFLIST& pane) {
  if (!pane.ArcMode && !pane.FtpMode) return true;
  prompter_.Inform(std::string(kOnlyFolderPanes));
  return false;
}

// `choices` and `folders` stay parallel, so the dialog's destination index picks the folder. For
// example, if the opposite pane is an archive, only kToActive is offered and index 0 maps to the
// active folder. The active pane is checked only for writability because both callers have already
// passed it through InFolderPane.
std::optional<std::string> SplitCommands::ChooseDestination(std::string_view caption, InfoSettings* split) {
  TKVFLIST& opposite = form_.OppositeList();
  TKVFLIST& active = form_.ActiveList();
  // Each choice names the folder it writes into, also when it is the only one offered.
  std::vector<std::string> choices;
  std::vector<std::string> folders;
  if (!opposite.ArcMode && !opposite.FtpMode && drives_.PaneDriveWritable(opposite)) {
    choices.emplace_back(kToOpposite);
    folders.push_back(opposite.Directory());
  }
  if (drives_.PaneDriveWritable(active)) {
    choices.emplace_back(kToActive);
    folders.push_back(active.Directory());
  }
  if (choices.empty()) {
    prompter_.Inform(std::string(kNoWritableDestination));
    return std::nullopt;
  }
  TWinSel dialog(prompter_, std::string(caption), choices, split);
  if (dialog.RunModal(form_.OwnerWindow()) != IDOK) return std::nullopt;
  return StripTailYen(folders[static_cast<size_t>(dialog.destination())]);
}

// The engine-busy check comes before any dialog, so the user is told at once rather than after
// choosing a destination.
void SplitCommands::SplitFile() {
  TKVFLIST& pane = form_.ActiveList();
  const FileInfo* cursor = pane.CursorItem();
  if (!cursor || cursor->IsParent() || !InFolderPane(pane)) return;
  if (engine_.Running()) {
    prompter_.Inform(std::string(kBusy));
    return;
  }
  // The pane may be read again while a dialog is open: what the command needs is taken now.
  const std::string folder = StripTailYen(pane.Directory());
  const std::string name(cursor->Name());
  InfoSettings& info = form_.Settings().info;
  // The piece size is read from `info` only after the dialog, because the dialog writes the chosen
  // size into these settings on OK.
  const std::optional<std::string> destination = ChooseDestination(kSplitCaption, &info);
  if (!destination) return;
  SplitInto(pane, folder, name, *destination, PieceBytes(static_cast<uint32_t>(info.split_size_kb)));
}

// Every piece reads from the same open source handle, so each copy continues where the previous
// piece stopped. Pieces are numbered from 0 and the loop ends on a failure or on a short piece.
void SplitCommands::SplitInto(TKVFLIST& pane, const std::string& folder, const std::string& name,
                              const std::string& destination, uint64_t piece_bytes) {
  const std::string source = JoinPath(folder, name);
  win::UniqueFile from = OpenSourceFile(source);
  if (!from) {
    Finish(pane, CannotOpen(source));
    return;
  }
  const uint64_t size = SizeOf(from.get());
  // A false result from BeginOperation means another operation holds the engine, and the user sees
  // the busy message.
  if (!engine_.BeginOperation(Steps(PieceCount(size, piece_bytes)), size)) {
    Finish(pane, std::string(kBusy));
    return;
  }
  const CopyBuffer buffer(engine_.BufferSize(folder));
  engine_.Log(log_line::Split(folder, name));
  std::string failure;
  for (uint64_t number = 0;; ++number) {
    const std::string piece_name = PieceName(name, number);
    const std::string piece = JoinPath(destination, piece_name);
    const std::string line = log_line::SplitPiece(piece);
    engine_.StartLine(line);
    win::UniqueFile to = CreateTargetFile(piece, true);
    if (!to) {
      engine_.FinishLine(log_line::WithResult(line, Result::kFailed));
      failure = CannotCreate(piece);
      break;
    }
    uint64_t copied = 0;
    // Steps are shown 1-based (number + 1), and `copied` receives the bytes written into this
    // piece.
    const CopyResult result = engine_.RunStep(piece_name, destination, Steps(number + 1), piece_bytes, [&] {
      return CopyStream(from.get(), to.get(), buffer, engine_.Progress(), piece_bytes, copied);
    });
    // The piece is closed before it may be removed, since an open handle would block the delete.
    to.reset();
    if (result != CopyResult::kCopied) {
      // The piece being written goes; the pieces before it stay.
      Remove(piece);
      engine_.FinishLine(log_line::WithResult(line, ResultOf(result)));
      failure = FailureOf(result, source, piece);
      break;
    }
    engine_.FinishLine(log_line::WithResult(line, Result::kDone));
    // Reads go on to the end of the source: only its end makes a piece come out short.
    if (copied < piece_bytes) break;
  }
  // The source is closed before EndOperation and before Finish shows any message.
  from.reset();
  engine_.EndOperation(destination);
  Finish(pane, failure);
}

void SplitCommands::JoinFiles() {
  TKVFLIST& pane = form_.ActiveList();
  if (!InFolderPane(pane)) return;
  // The marked files in pane order, or the cursor file when none is marked.
  const std::string folder = StripTailYen(pane.Directory());
  std::vector<std::string> names;
  const auto take = [&](const FileInfo& entry) {
    if (!entry.IsParent() && !entry.IsFolder()) names.emplace_back(entry.Name());
  };
  // Only marked entries are taken, in pane order; folders and the parent entry are skipped by
  // `take`.
  for (int i = 0; i < pane.Count(); ++i)
    if (pane.Marked(i)) take(pane.Item(i));
  // The cursor entry is used only when nothing is marked; if the marks cover only folders, `names`
  // stays empty and the command ends silently.
  if (pane.MarkCount() == 0 && pane.CursorItem()) take(*pane.CursorItem());
  if (names.empty()) return;
  if (engine_.Running()) {
    prompter_.Inform(std::string(kBusy));
    return;
  }
  // PlanJoin settles the order actually joined (plan.names). The proposed joined name, however,
  // comes from names.front(), the first name in pane order.
  const JoinPlan plan = PlanJoin(names);
  // The question is asked only for a series that is not unbroken; any answer other than OK ends
  // the command.
  if (!plan.Unbroken() && prompter_.Ask({BrokenSeriesQuestion(plan), "", PromptIcon::Information,
                                         PromptButtons::OkCancel}) != PromptAnswer::Ok)
    return;
  const std::optional<std::string> destination = ChooseDestination(kJoinCaption, nullptr);
  if (!destination) return;
  TExeDlg dialog(prompter_);
  dialog.caption = std::string(exe_dialog::kMergedName);
  dialog.selector = exe_dialog::SelectorOfRole(dialog.caption);
  dialog.edit_text = dialog.combo_text = JoinedName(names.front());
  if (dialog.RunModal(form_.OwnerWindow()) != IDOK) return;
  const std::string joined_name = dialog.Text();
  if (joined_name.empty()) return;
  JoinInto(pane, folder, plan.names, *destination, joined_name);
}

// An unreadable source counts as 0 bytes in the totals, and the open failure is reported later,
// when its step is reached.
void SplitCommands::JoinInto(TKVFLIST& pane, const std::string& folder, const std::vector<std::string>& names,
                             const std::string& destination, const std::string& joined_name) {
  const std::string target = JoinPath(destination, joined_name);
  const std::string temporary = JoinPath(destination, kTemporaryName);
  std::vector<uint64_t> sizes;
  for (const std::string& name : names) {
    SourceFile file;
    sizes.push_back(ReadSourceFile(JoinPath(folder, name), file) ? file.size : 0);
  }
  const uint64_t total = std::accumulate(sizes.begin(), sizes.end(), uint64_t{0});
  if (!engine_.BeginOperation(Steps(names.size()), total)) {
    Finish(pane, std::string(kBusy));
    return;
  }
  const CopyBuffer buffer(engine_.BufferSize(folder));
  engine_.Log(log_line::Merge(target));
  std::string failure;
  // The joined file is written under the temporary name: a leftover of that name goes, but a piece or
  // the joined file's own name is never overwritten before the join is complete.
  const bool temporary_taken = EqualsIgnoringAsciiCase(target, temporary) ||
                               std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                                 return EqualsIgnoringAsciiCase(JoinPath(folder, name), temporary);
                               });
  win::UniqueFile out = temporary_taken ? win::UniqueFile() : CreateTargetFile(temporary, true);
  if (!out) {
    engine_.Log(log_line::WithResult(log_line::Arrow(temporary + "..."), Result::kFailed));
    failure = CannotCreate(temporary);
  }
  // The loop stops at the first failure. A cancel breaks out with `failure` empty, because
  // FailureOf gives no message for it.
  for (size_t index = 0; index < names.size() && failure.empty(); ++index) {
    const std::string& name = names[index];
    const std::string source = JoinPath(folder, name);
    const std::string line = log_line::MergePart(folder, name);
    engine_.StartLine(line);
    win::UniqueFile from = OpenSourceFile(source);
    const CopyResult result =
        !from ? CopyResult::kSourceFailed : engine_.RunStep(name, folder, Steps(index + 1), sizes[index], [&] {
          return CopyStream(from.get(), out.get(), buffer, engine_.Progress());
        });
    engine_.FinishLine(log_line::WithResult(line, result == CopyResult::kCopied ? Result::kDone : ResultOf(result)));
    if (result == CopyResult::kSourceFailed) failure = CannotOpen(source);
    if (result == CopyResult::kCancelled) break;
    // Failure messages are not overwritten, so the first problem met is the one shown.
    if (result != CopyResult::kCopied && failure.empty()) failure = FailureOf(result, source, temporary);
  }
  // CancelRequested is checked too, so a stop that arrives after the last step still discards the
  // join.
  const bool complete = out && failure.empty() && !engine_.CancelRequested();
  // The temporary file is closed before ReplaceTarget, so it can be moved onto the target name.
  out.reset();
  // An existing file of the joined name is replaced only by the complete join.
  if (complete && !ReplaceTarget(temporary, target)) {
    engine_.Log(log_line::WithResult(log_line::Arrow(target + "..."), Result::kFailed));
    failure = CannotCreate(target);
  }
  // The temporary file goes when the join was incomplete or the replace failed. It is kept when
  // `temporary_taken` is set, since the file of that name then belongs to the target or a source.
  if (!complete || !failure.empty()) {
    if (!temporary_taken) Remove(temporary);
  }
  engine_.EndOperation(destination);
  Finish(pane, failure);
}

// Marks are cleared only when the setting asks for it. Both panes recount marks and refresh their
// status because the destination may be either pane.
void SplitCommands::Finish(TKVFLIST& pane, const std::string& failure) {
  if (!failure.empty()) prompter_.Inform(failure);
  if (form_.Settings().key_info.clear_marks) {
    pane.ClearMarks();
    pane.Redraw();
  }
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) {
    form_.Pane(side).CountMarks();
    form_.RefreshPaneStatus(form_.Pane(side));
  }
  form_.AppendLog(log_line::kReady);
}

}  // namespace karvo
