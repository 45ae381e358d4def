// The copy queue and the job runner (see copy_engine.h).
#include "karvo/fileops/win/copy_engine.h"

#include <set>
#include <thread>

#include "karvo/common/log_lines.h"
#include "karvo/common/win/copy_panel.h"
#include "karvo/fileops/delete_list.h"
#include "karvo/fileops/win/conflict_dialog.h"
#include "karvo/fileops/win/shell_file_op.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/dos_time.h"
#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

using copying::Conflict;
using log_line::Result;

// Queues copy and move jobs and runs them one at a time on the UI thread, showing progress in a
// CopyPanel. QueueWithTicket stores a job in stock_ and notes its ticket. OnTimer takes the next
// job when nothing is running. RunJob expands the job into elements, either hands a whole move to
// the shell or walks the elements one by one, deletes the copied sources of a move, and records
// the job. Files above kWorkerThreshold are copied on a worker thread while this thread pumps
// messages and updates the panel. Log lines wait in pending_lines_ and reach the log in batches.
// Other operations share the panel and the running_ flag through BeginOperation, RunStep or
// ShowStep, then EndOperation, called in that order.
constexpr uint64_t kPumpIntervalMs = 50;
constexpr uint64_t kShowIntervalMs = 500;
constexpr uint64_t kProgressIntervalMs = 200;
constexpr uint64_t kMegabyte = 1048576;
// The megabyte counter appears only for files of 10 MB (10485760 bytes) or more.
constexpr uint64_t kShowMegabytesFrom = 10 * kMegabyte;

// Joins the two halves of a FILETIME into one 64-bit count of 100-nanosecond ticks.
uint64_t Ticks(const FILETIME& time) { return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

// The packed local DOS date-time of a file time, for the date filter.
uint32_t LocalDosTime(const FILETIME& utc) {
  FILETIME local{};
  FileTimeToLocalFileTime(&utc, &local);
  return static_cast<uint32_t>(DosTimeFromFileTime(Ticks(local)));
}

// "a\b\c.txt" gives "a\b"; a name without folder gives "".
std::string RelativeFolder(std::string_view element) {
  const size_t slash = element.rfind('\\');
  return slash == std::string_view::npos ? std::string() : std::string(element.substr(0, slash));
}

std::string Under(std::string_view folder, std::string_view relative) {
  // An empty relative folder gives the base folder without a trailing backslash; otherwise the two
  // parts are joined.
  return relative.empty() ? StripTailYen(folder) : JoinPath(folder, relative);
}

}  // namespace

// Holds one job's state and lives only for RunJob. The conflict answer is asked once and reused
// for every later conflict. `copied` holds the element indexes whose source a move deletes
// afterwards. `synced_folders` holds uppercased relative folders already synced. `position` counts
// the elements done, for the job bar.
struct CopyEngine::JobState {
  bool same_folder = false;
  bool same_volume = false;
  std::optional<Conflict> answer;
  bool stopped = false;
  size_t count = 0;
  std::vector<size_t> copied;  // elements copied (a move deletes their sources afterwards)
  std::unique_ptr<CopyBuffer> buffer;
  uint64_t resolution = 0;
  std::optional<int32_t> date_filter;
  std::set<std::string> synced_folders;
  int position = 0;
};

CopyEngine::CopyEngine(MainContext& form, Prompter& prompter, FileOpsService& files, ResidentRole& resident)
    : form_(form), prompter_(prompter), resident_(resident), files_(files) {}

CopyEngine::~CopyEngine() = default;

size_t CopyEngine::BufferSize(std::string_view source_folder) {
  const SetSettings& settings = form_.Settings().set;
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof(memory);
  GlobalMemoryStatusEx(&memory);
  // The first three characters are taken as the drive root, such as "D:\" from "D:\work\".
  const std::wstring root = win::Wide(source_folder.substr(0, 3));
  const UINT kind = GetDriveTypeW(root.c_str());
  const bool slow = kind == DRIVE_REMOVABLE || kind == DRIVE_CDROM;
  // The buffer size depends on the free physical memory and on whether the source drive is
  // removable or a CD, together with the copy settings.
  return copying::CopyBufferSize(memory.ullAvailPhys, settings.copy_break, settings.big_file, slow, settings.cd_mode);
}

bool CopyEngine::Queue(copying::CopyJob job) { return QueueWithTicket(std::move(job)).has_value(); }

std::optional<uint64_t> CopyEngine::QueueWithTicket(copying::CopyJob job) {
  const std::optional<int> slot = stock_.Add(std::move(job));
  if (!slot) return std::nullopt;
  // The ticket is stored at the job's slot. A slot reset to 0 counts as free, and JobDone reports
  // done for any ticket no slot holds.
  tickets_[static_cast<size_t>(*slot)] = ++next_ticket_;
  if (panel_) panel_->SetQueue(stock_.Label());
  return next_ticket_;
}

bool CopyEngine::JobDone(uint64_t ticket) const {
  for (uint64_t held : tickets_)
    if (held == ticket) return false;
  return true;
}

void CopyEngine::Cancel() {
  // cancel_ stops this thread's loops, and progress_.cancel stops the copy routines, which are
  // given progress_.
  cancel_ = true;
  progress_.cancel = true;
}

void CopyEngine::OnTimer() {
  // Messages are pumped while a job runs, so this can be re-entered from inside RunJob. The
  // running_ flag keeps a second job from starting then.
  if (running_) return;
  const std::optional<int> slot = stock_.Next();
  if (!slot) return;
  running_ = true;
  const copying::CopyJob job = stock_.Job(*slot);
  resident_.BeginFileOperation();
  RunJob(job);
  // The watchers re-read the panes that changed; those without a watcher are read here.
  const int changed = PanesShowing(job.destination, job.copy ? "" : job.source);
  // Panes whose bits EndFileOperation returns are left out; the others are refreshed here.
  RefreshPanes(changed & ~resident_.EndFileOperation(changed));
  stock_.Free(*slot);
  tickets_[static_cast<size_t>(*slot)] = 0;
  if (panel_) panel_->SetQueue(stock_.Label());
  // The panel stays up while jobs queued during this one are still waiting.
  if (stock_.Count() == 0) ShowPanel(false);
  running_ = false;
}

void CopyEngine::RunJob(const copying::CopyJob& job) {
  JobState state;
  state.same_folder = copying::IsDestinationFolder(job.source, job.destination);
  // Moving a folder into itself does nothing at all: no element runs and no count is logged.
  if (!job.copy && state.same_folder) return;
  state.same_volume = copying::SameVolume(job.source, job.destination);
  state.resolution = FolderTimeResolution(job.destination);
  if (!job.date_filter.empty()) state.date_filter = copying::ParseDateFilter(job.date_filter);
  const std::vector<std::string> elements = copying::ExpandJob(files_, job);
  cancel_ = false;
  progress_.cancel = false;
  ShowPanel(true, static_cast<int>(elements.size()));
  // A window kept above all others would hide the questions a job may ask from other programs' windows.
  SetWindowPos(form_.OwnerWindow(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  state.buffer = std::make_unique<CopyBuffer>(BufferSize(job.source));

  const KarvoSettings& settings = form_.Settings();
  // The whole move goes to the shell only within one volume, with shell delete enabled, without
  // the FAT move setting, and with no date or extension filter.
  const bool one_shell_move = !job.copy && state.same_volume && settings.key_info.shell_delete &&
                              !settings.set.fat_move && job.date_filter.empty() && job.exclude.empty();
  // ShellMoveAll returns false when it will not take the job, and the elements are then moved one
  // by one.
  if (!one_shell_move || !ShellMoveAll(job, state)) RunElements(job, elements, state);
  state.buffer.reset();
  // A stopped or cancelled move keeps all its sources.
  if (!job.copy && !state.stopped) DeleteMovedSources(job, elements, state);
  FinishJob(job, state);
}

void CopyEngine::RunElements(const copying::CopyJob& job, const std::vector<std::string>& elements, JobState& state) {
  for (size_t index = 0; index < elements.size(); ++index) {
    // Messages are pumped at most every 50 ms, and a cancel is seen here between elements.
    ProcessMessagesIfDue();
    if (cancel_) {
      state.stopped = true;
      return;
    }
    const std::string& element = elements[index];
    // Folder elements end in "\". They are created at the destination when nothing is there, and
    // count toward the job bar.
    if (element.back() != '\\') {
      // A false return means the job stops; CopyElement has already set stopped.
      if (!CopyElement(job, element, index, state)) return;
      continue;
    }
    const std::string folder = StripTailYen(job.destination + element);
    if (!files_.Attributes(folder)) {
      files_.CreateFolder(folder);
      Log(log_line::MakeFolder(folder));
    }
    show_.position = ++state.position;
  }
}

bool CopyEngine::CopyElement(const copying::CopyJob& job, const std::string& element, size_t index, JobState& state) {
  const std::string source = job.source + element;
  const std::string target = job.destination + element;
  if (job.sync) {
    const std::string folder = RelativeFolder(element);
    // Each relative folder is synced once, compared case-insensitively, the first time one of its
    // files is met. A folder that holds no files is never synced.
    if (state.synced_folders.insert(AsciiUppered(folder)).second) SyncFolder(job, folder);
  }
  SourceFile existing;
  const bool exists = ReadSourceFile(target, existing);
  // In sync mode an existing target is no conflict: SyncSkips decides instead.
  if (exists && !job.sync) {
    if (!state.answer) {
      // A preset answers without asking. Either way the answer is chosen at the first conflict and
      // kept for the rest of the job.
      state.answer = job.preset != copying::Preset::kNone ? copying::ConflictOfPreset(job.preset, state.same_folder)
                                                          : AskConflict(element, state.same_folder);
    }
    if (*state.answer == Conflict::kStop) {
      state.stopped = true;
      return false;
    }
    if (*state.answer == Conflict::kSkip) {
      show_.position = ++state.position;
      return true;
    }
  }
  show_.position = ++state.position;
  const std::string start = job.copy ? log_line::CopyStart(element) : log_line::MoveStart(element);
  StartLine(start);
  const auto finish = [&](Result result) { FinishLine(log_line::WithResult(start, result)); };

  SourceFile file;
  if (!ReadSourceFile(source, file)) {
    finish(Result::kFailed);
    // A source that cannot be read is reported, and the job goes on with the next element.
    prompter_.Inform(FileNamePart(element) + std::string(copying::kCopyFailedSuffix));
    return true;
  }
  // Files whose local DOS time is earlier than the filter are skipped.
  if (state.date_filter && LocalDosTime(file.last_write) < static_cast<uint32_t>(*state.date_filter)) {
    finish(Result::kSkipOlderDate);
    return true;
  }
  if (!job.exclude.empty() && copying::ExcludedExtension(element, job.exclude)) {
    finish(Result::kSkipExtension);
    return true;
  }
  const bool conflict = exists && !job.sync;
  const Conflict answer = conflict ? *state.answer : Conflict::kOverwrite;
  // With newer-only, a target that is not older, within the destination's time resolution, is
  // kept. Copying within the same folder never skips for this reason.
  if (conflict && answer == Conflict::kNewerOnly && !state.same_folder &&
      copying::TargetNotOlder(Ticks(file.last_write), Ticks(existing.last_write), state.resolution)) {
    finish(Result::kSkipOlder);
    return true;
  }
  if (exists && job.sync &&
      copying::SyncSkips(file.size, Ticks(file.last_write), existing.size, Ticks(existing.last_write),
                         state.resolution)) {
    finish(Result::kSkipSame);
    return true;
  }
  show_.file = FileNamePart(element);
  show_.folder = RelativeFolder(element);

  CopyResult result = CopyResult::kTargetFailed;
  bool moved_in_place = false;
  if (conflict && answer == Conflict::kAppend) {
    result =
        OnWorker(file.size + existing.size, [&] { return AppendFileData(source, target, *state.buffer, progress_); });
  } else {
    std::string to = target;
    if (conflict && answer == Conflict::kRename) {
      to.clear();
      const std::string folder = ParentPath(target);
      // The first free name for numbers 1 up to kMaxRenameNumber is used. If all are taken, `to`
      // stays empty and the element fails.
      for (int number = 1; number <= copying::kMaxRenameNumber && to.empty(); ++number) {
        const std::string candidate = JoinPath(folder, copying::RenamedName(number, FileNamePart(element)));
        if (!files_.Attributes(candidate)) to = candidate;
      }
    }
    if (to.empty()) {
      result = CopyResult::kTargetFailed;
    } else if (!job.copy && state.same_volume) {
      // One volume: the file is renamed into place, its data never copied.
      moved_in_place = true;
      // Only archive is left on the target being replaced, so a read-only flag does not block the
      // replacing move.
      if (exists && to == target) files_.SetAttributes(to, kAttrArchive);
      // Replacing is allowed only when moving onto the existing name itself; a renamed target is
      // always free.
      const DWORD flags = exists && to == target ? MOVEFILE_REPLACE_EXISTING : 0;
      result = MoveFileExW(win::WidePath(source).c_str(), win::WidePath(to).c_str(), flags) ? CopyResult::kCopied
                                                                                            : CopyResult::kTargetFailed;
    } else {
      CopyFileOptions options;
      options.verify = form_.Settings().set.verify_copy;
      std::optional<CopyResult> quick;
      // A new small file without verification first tries CopyToFreeName. A nullopt result falls
      // back to the buffered copy.
      if (!exists && !options.verify && file.size < kWorkerThreshold) quick = CopyToFreeName(source, to, file.size);
      result = quick ? *quick
                     : OnWorker(file.size, [&] { return CopyFileData(source, to, *state.buffer, progress_, options); });
    }
  }
  switch (result) {
    case CopyResult::kCopied:
      ++state.count;
      // A file renamed into place has no source left, so it is not queued for the source deletion.
      if (!moved_in_place) state.copied.push_back(index);
      finish(Result::kDone);
      return true;
    case CopyResult::kCancelled:
      finish(Result::kStopped);
      state.stopped = true;
      return false;
    // A failed verification is logged but does not stop the job. The file is not added to copied,
    // so a move keeps its source.
    case CopyResult::kVerifyFailed: finish(Result::kVerifyFailed); return true;
    default:
      finish(Result::kFailed);
      prompter_.Inform(FileNamePart(element) + std::string(copying::kCopyFailedSuffix));
      return true;
  }
}

bool CopyEngine::ShellMoveAll(const copying::CopyJob& job, JobState& state) {
  std::vector<std::string> sources;
  for (const copying::JobEntry& entry : job.entries) {
    if (entry.name == "..") continue;
    // A name that exists at the destination needs its answer: the move goes entry by entry.
    if (files_.Attributes(job.destination + entry.name)) return false;
    sources.push_back(job.source + entry.name);
  }
  // When ShellTakes refuses, nothing has been moved yet and the elements are moved one by one.
  if (!ShellTakes(sources, job.destination)) return false;
  ShellFileOp(form_.OwnerWindow(), StripTailYen(job.destination), sources, kShellSilent | kShellRecycle, kShellMove);
  for (const copying::JobEntry& entry : job.entries) {
    if (entry.name == "..") continue;
    // Each entry counts as moved when its source is gone and its destination exists, whatever the
    // shell itself reported.
    const bool moved = !files_.Attributes(job.source + entry.name) && files_.Attributes(job.destination + entry.name);
    Log(log_line::Move(entry.name, moved ? Result::kDone : Result::kFailed));
    if (moved) ++state.count;
    show_.position = ++state.position;
  }
  return true;
}

void CopyEngine::SyncFolder(const copying::CopyJob& job, const std::string& relative_folder) {
  const std::string source = Under(job.source, relative_folder);
  const std::string target = Under(job.destination, relative_folder);
  std::vector<std::string> extra;
  // Target names the source lacks are deleted with DeleteList, so sync removes extras before
  // copying into the folder.
  for (const std::string& name : copying::MissingFromSource(files_.ListFolder(source), files_.ListFolder(target)))
    extra.push_back(JoinPath(target, name));
  if (!extra.empty())
    karvo::DeleteList(
        files_, prompter_, [this](std::string_view line) { Log(line); }, extra);
}

std::optional<Conflict> CopyEngine::AskConflict(const std::string& element, bool same_folder) {
  TCModeDlg dialog(element, copying::ConflictCaptions(same_folder, false));
  // Closing the dialog in any way other than OK stops the job.
  if (dialog.RunModal(form_.OwnerWindow()) != IDOK) return Conflict::kStop;
  return copying::ConflictOfIndex(dialog.choice(), same_folder);
}

void CopyEngine::DeleteMovedSources(const copying::CopyJob& job, const std::vector<std::string>& elements,
                                    const JobState& state) {
  // Only sources whose copy is complete go; a folder goes only when nothing is left in it.
  std::vector<std::string> sources;
  // Only file indexes are ever in copied, so the last copied file is deleted first.
  for (auto index = state.copied.rbegin(); index != state.copied.rend(); ++index)
    sources.push_back(job.source + elements[*index]);
  karvo::DeleteList(
      files_, prompter_, [this](std::string_view line) { Log(line); }, sources);
  // Folders are tried from the end of the element list. RemoveFolder only removes empty folders,
  // so a folder still holding a skipped or failed file stays.
  for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
    if (element->back() != '\\') continue;
    const std::string folder = StripTailYen(job.source + *element);
    if (files_.RemoveFolder(folder)) Log(log_line::Delete(folder, true));
  }
}

void CopyEngine::FinishJob(const copying::CopyJob& job, const JobState& state) {
  const KarvoSettings& settings = form_.Settings();
  copying::JobOptions options;
  options.only_rename_offered = state.same_folder;
  options.answer = state.answer;
  options.copy_default = settings.set.copy_default;
  options.copy_default_mode = settings.set.copy_default_mode;
  options.date_filter = job.date_filter;
  options.exclude = job.exclude;
  option_text_ = copying::JobOptionText(options);
  const std::string opposite = StripTailYen(job.destination);
  // The echo reaches the log only when the alias recorder took the command.
  if (form_.RecordAliasCommand(copying::JobRecord(job.copy, option_text_, opposite)))
    Log(copying::JobRecordEcho(job.copy, option_text_, opposite));
  Log(job.copy ? log_line::CopyCount(state.count) : log_line::MoveCount(state.count));
  // The last batch reaches the log before the panel is reset.
  FlushLog();
  show_ = {};
  panel_->Reset();
}

CopyResult CopyEngine::OnWorker(uint64_t size, const std::function<CopyResult()>& work) {
  // Small work runs right here, then messages are pumped if they are due.
  if (size < kWorkerThreshold) {
    const CopyResult result = work();
    ProcessMessagesIfDue();
    return result;
  }
  // A manual-reset event, not yet set; the worker sets it when the work is done.
  win::UniqueObject finished(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  CopyResult result = CopyResult::kReadFailed;
  std::thread worker([&] {
    result = work();
    SetEvent(finished.get());
  });
  HANDLE handle = finished.get();
  uint64_t last_progress = 0;
  // The wait ends when the event is set, when input arrives, or after 200 ms, whichever comes
  // first.
  while (MsgWaitForMultipleObjects(1, &handle, FALSE, static_cast<DWORD>(kProgressIntervalMs), QS_ALLINPUT) !=
         WAIT_OBJECT_0) {
    ProcessMessages();
    // The bars follow a few times a second: each change repaints them, which would otherwise wake
    // this loop again at once and take the processor from the copy.
    const uint64_t now = GetTickCount64();
    if (now - last_progress >= kProgressIntervalMs) {
      ShowFileProgress();
      last_progress = now;
    }
    // The caption changes once, on the first pass that sees a cancel.
    if (cancel_ && panel_->CancelCaption() == kCancelCaption) panel_->SetCancelCaption(kCancellingCaption);
  }
  // The worker captures `result` and `finished` by reference, so it must end before they go out of
  // scope.
  worker.join();
  panel_->SetCancelCaption(kCancelCaption);
  panel_->SetFileProgress(0);
  return result;
}

void CopyEngine::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The program is ending: the job stops, and the outer loop sees the quit.
      PostQuitMessage(static_cast<int>(message.wParam));
      Cancel();
      break;
    }
    // A message that PreviewMessage takes is neither translated nor dispatched.
    if (form_.PreviewMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  const uint64_t now = GetTickCount64();
  // The element and the batched log lines are shown at most every 500 ms.
  if (now - last_shown_ >= kShowIntervalMs) {
    ShowElement();
    last_shown_ = now;
  }
  last_pump_ = now;
}

void CopyEngine::ShowElement() {
  if (!panel_) return;
  FlushLog();
  // Only the fields that changed since the last showing are sent to the panel.
  if (show_.position != shown_.position) panel_->SetJobProgress(show_.position);
  if (show_.file != shown_.file) panel_->SetFile(show_.file);
  if (show_.folder != shown_.folder) panel_->SetFolder(show_.folder);
  shown_ = show_;
}

void CopyEngine::ProcessMessagesIfDue() {
  if (GetTickCount64() - last_pump_ >= kPumpIntervalMs) ProcessMessages();
}

void CopyEngine::ShowFileProgress() {
  const uint64_t total = progress_.total.load();
  const uint64_t done = progress_.done.load();
  // The percentage is capped at 100, and a total of 0 shows 0. For example, 150 of 300 MB shows
  // 50.
  panel_->SetFileProgress(total == 0 ? 0 : static_cast<int>(std::min<uint64_t>(done * 100 / total, 100)));
  if (total >= kShowMegabytesFrom)
    panel_->SetMegabytes(std::to_string(done / kMegabyte) + (progress_.writing ? " MB WRITE" : " MB READ"));
}

void CopyEngine::ShowPanel(bool shown, int elements) {
  // The panel is created once and kept; hiding only hides the copy bar.
  if (shown && !panel_) {
    panel_ = std::make_unique<CopyPanel>();
    panel_->Create(form_.CopyBarWindow());
    panel_->SetOnCancel([this] { Cancel(); });
    form_.SetCopyBarContent(panel_->hwnd());
  }
  if (shown) {
    // Both copies are reset to the same value, so nothing is sent to the panel until the shown
    // state changes.
    show_ = shown_ = {};
    panel_->Reset();
    panel_->SetJobRange(elements);
    panel_->SetQueue(stock_.Label());
    form_.Log().LogScrollEnd();
  }
  form_.ShowCopyBar(shown);
}

int CopyEngine::PanesShowing(std::string_view destination, std::string_view moved_source) {
  int changed = 0;
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) {
    const std::string& folder = form_.Pane(side).Directory();
    const bool shows_destination = copying::IsDestinationFolder(folder, destination);
    // An empty moved_source, as a copy passes, never matches a pane.
    const bool shows_source = !moved_source.empty() && copying::IsDestinationFolder(folder, moved_source);
    if (shows_destination || shows_source) changed |= PaneBit(side);
  }
  return changed;
}

void CopyEngine::RefreshPanes(int panes) {
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) {
    if (!(panes & PaneBit(side))) continue;
    TKVFLIST& pane = form_.Pane(side);
    pane.RefreshKeepMarks();
    form_.RefreshPaneStatus(pane);
  }
}

bool CopyEngine::BeginOperation(int steps, uint64_t bytes) {
  // Returns false while a job or another operation runs. After true, the caller must end with
  // EndOperation, which clears running_ again.
  if (running_) return false;
  running_ = true;
  resident_.BeginFileOperation();
  cancel_ = false;
  progress_.cancel = false;
  progress_.done = 0;
  // The totals cover the whole operation, so the file bar shows overall progress, not one file's.
  progress_.total = bytes;
  ShowPanel(true, steps);
  return true;
}

CopyResult CopyEngine::RunStep(std::string_view name, std::string_view folder, int position, uint64_t size,
                               const std::function<CopyResult()>& work) {
  show_.file = std::string(name);
  show_.folder = std::string(folder);
  show_.position = position;
  // The shown state is updated even when cancelled, but the work itself is not started.
  if (cancel_) return CopyResult::kCancelled;
  const CopyResult result = OnWorker(size, work);
  // The file bar counts the whole operation: it follows small steps too, a few times a second.
  const uint64_t now = GetTickCount64();
  if (now - operation_progress_shown_ >= kProgressIntervalMs) {
    ShowFileProgress();
    operation_progress_shown_ = now;
  }
  return result;
}

void CopyEngine::ShowStep(std::string_view name, int position) {
  if (!panel_) return;
  panel_->SetFile(name);
  panel_->SetJobProgress(position);
  // The panel is painted at once, without waiting for the message loop.
  UpdateWindow(panel_->hwnd());
}

void CopyEngine::EndOperation(const std::string& changed_folder) {
  FlushLog();
  show_ = {};
  panel_->Reset();
  const int changed = PanesShowing(changed_folder, "");
  // As after a job, panes with a watcher are left out and the rest are refreshed.
  RefreshPanes(changed & ~resident_.EndFileOperation(changed));
  if (stock_.Count() == 0) ShowPanel(false);
  running_ = false;
}

void CopyEngine::StartLine(std::string_view line) {
  Log(line);
  // The open line stays last in pending_lines_ until FinishLine replaces it with the line that
  // carries the result.
  line_open_ = true;
}

// A job's lines reach the log in batches, each time the copy bar is brought up to date: the log control
// lays itself out once per batch, not once per line.
void CopyEngine::Log(std::string_view line) { pending_lines_.emplace_back(line); }

// The element's line is finished before it reaches the log: another command may write to the log
// meanwhile, so the last line of the log need not be this one.
void CopyEngine::FinishLine(std::string_view line) {
  // This needs the open line to still be the last pending one: a Log call between StartLine and
  // FinishLine would be overwritten.
  pending_lines_.back() = std::string(line);
  line_open_ = false;
}

void CopyEngine::FlushLog() {
  std::string open_line;
  // An unfinished element line is held back from the log and put back afterwards, so it only
  // reaches the log with its result.
  if (line_open_) {
    open_line = std::move(pending_lines_.back());
    pending_lines_.pop_back();
  }
  if (!pending_lines_.empty()) {
    form_.Log().LogAddLines(pending_lines_);
    pending_lines_.clear();
    form_.Log().LogScrollEnd();
  }
  if (line_open_) pending_lines_.push_back(std::move(open_line));
}

}  // namespace karvo
