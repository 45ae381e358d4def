// The copy queue and the job runner: up to ten jobs wait in CopyStock; the main window's 200 ms timer
// runs the lowest one. A job expands its entries, creates folders, settles each name that exists at the
// destination (the conflict dialog once per job, or the preset answer), applies the filters, and copies
// each file on a worker thread while the main thread keeps the window alive and shows the progress in
// the copy bar. A move deletes a source only after its copy is complete; a cancelled or failed element
// keeps its source.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/common/win/area_roles.h"
#include "karvo/common/win/main_context.h"
#include "karvo/fileops/copy_rules.h"
#include "karvo/fileops/file_ops_service.h"
#include "karvo/fileops/win/file_copier.h"
#include "platform/prompter.h"

namespace karvo {

class CopyPanel;

class CopyEngine {
 public:
  // `resident`: the folder watchers, told when a job starts and ends.
  CopyEngine(MainContext& form, Prompter& prompter, FileOpsService& files, ResidentRole& resident);
  ~CopyEngine();
  CopyEngine(const CopyEngine&) = delete;
  CopyEngine& operator=(const CopyEngine&) = delete;

  // StockCopyJob: takes the lowest free slot; false when all ten are taken.
  bool Queue(copying::CopyJob job);
  // The same, answering a ticket for JobDone (nullopt when all ten slots are taken).
  std::optional<uint64_t> QueueWithTicket(copying::CopyJob job);
  // Whether the job of this ticket has run (or was never queued).
  bool JobDone(uint64_t ticket) const;
  // CopyTimerTimer: runs the next job unless one is running.
  void OnTimer();
  // The cancel button, Esc, or an exit command while a job runs: the job stops after the current block.
  void Cancel();

  bool Running() const { return running_; }
  int QueuedJobs() const { return stock_.Count(); }
  // JobOptionText of the last job.
  const std::string& LastOptionText() const { return option_text_; }
  // The copy bar's controls (for tests and screenshots); null until the first job.
  CopyPanel* Panel() const { return panel_.get(); }

  // A file operation outside the queue ("ファイル分割", "ファイル結合") with the copy bar: `steps` is the
  // range of the job bar, `bytes` what the file bar counts up to. False while a job runs. Until
  // EndOperation the queue waits, Cancel stops the operation and the folder watchers hold their re-reads.
  bool BeginOperation(int steps, uint64_t bytes);
  // One step's data: `work` runs on the worker thread (a small step between two looks at the messages)
  // and counts its bytes in Progress(); the bar shows `name` in `folder` as step `position`.
  CopyResult RunStep(std::string_view name, std::string_view folder, int position, uint64_t size,
                     const std::function<CopyResult()>& work);
  CopyProgress& Progress() { return progress_; }
  // A step of an operation that works on the main thread (an archiver): the bar shows `name` as step
  // `position` at once.
  void ShowStep(std::string_view name, int position);
  bool CancelRequested() const { return cancel_; }
  // Its lines reach the log in batches, as a job's do; a line opened by StartLine waits for FinishLine.
  void Log(std::string_view line);
  void StartLine(std::string_view line);
  void FinishLine(std::string_view line);
  // Ends it: its lines reach the log, the panes that show `changed_folder` are read again, and the bar
  // closes unless jobs wait.
  void EndOperation(const std::string& changed_folder);
  // The buffer for files read from `source_folder` ("COPYBREAK", "BigFile", "CDMode").
  size_t BufferSize(std::string_view source_folder);

  // Files from this size on are copied on the worker thread; smaller ones take a moment on the main
  // thread between two looks at its messages.
  static constexpr uint64_t kWorkerThreshold = 2 * 1048576;

 private:
  struct JobState;

  void RunJob(const copying::CopyJob& job);
  void RunElements(const copying::CopyJob& job, const std::vector<std::string>& elements, JobState& state);
  // Settles one file element; false when the job stops.
  bool CopyElement(const copying::CopyJob& job, const std::string& element, size_t index, JobState& state);
  bool ShellMoveAll(const copying::CopyJob& job, JobState& state);
  void SyncFolder(const copying::CopyJob& job, const std::string& relative_folder);
  std::optional<copying::Conflict> AskConflict(const std::string& element, bool same_folder);
  void DeleteMovedSources(const copying::CopyJob& job, const std::vector<std::string>& elements, const JobState& state);
  void FinishJob(const copying::CopyJob& job, const JobState& state);
  // Runs `work` on a worker thread and processes messages until it ends.
  CopyResult OnWorker(uint64_t size, const std::function<CopyResult()>& work);
  void ProcessMessages();
  void ProcessMessagesIfDue();
  void ShowFileProgress();
  // The element the copy bar shows, brought up to date when the messages are looked at.
  void ShowElement();
  void ShowPanel(bool shown, int elements = 0);
  // The panes (1 left, 2 right) showing `destination`, or `moved_source` when not empty.
  int PanesShowing(std::string_view destination, std::string_view moved_source);
  void RefreshPanes(int panes);
  void FlushLog();

  MainContext& form_;
  Prompter& prompter_;
  ResidentRole& resident_;
  FileOpsService& files_;
  copying::CopyStock stock_;
  std::array<uint64_t, copying::CopyStock::kSlots> tickets_{};  // the ticket each slot holds, 0 when free
  uint64_t next_ticket_ = 0;
  std::unique_ptr<CopyPanel> panel_;
  CopyProgress progress_;
  bool running_ = false;
  bool cancel_ = false;
  std::string option_text_;
  uint64_t last_pump_ = 0;
  struct Shown {
    std::string file;
    std::string folder;
    int position = 0;
  };
  Shown show_;                              // what the copy bar should show
  Shown shown_;                             // what it shows
  std::vector<std::string> pending_lines_;  // log lines not yet in the log
  bool line_open_ = false;                  // the last of them waits for its element's result
  uint64_t last_shown_ = 0;
  uint64_t operation_progress_shown_ = 0;  // when RunStep last brought the file bar up to date
};

}  // namespace karvo
