// Extracted files written on a thread of their own: while it makes, fills, names and closes one file
// (each step a wait on the system), the caller decodes the next one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "archivers/archive_entry.h"
#include "archivers/engine_fs.h"

namespace karvo::arc {

// A file to write: its data goes to `temporary`, which takes the name `path` once all of it is written.
struct FileJob {
  std::string temporary;
  std::string path;
  int64_t mtime = 0;
  uint32_t attributes = 0;  // DOS attributes; read-only, hidden and system are set after the naming
};

// The files are written in the order they are begun. A finished file takes its name only once the
// caller permits it (after telling the user it begins), so that a cancel leaves no later file behind.
class BackgroundWriter {
 public:
  // The data travels in buffers of this size, at most this many of them on the way at once.
  static constexpr std::size_t kBufferSize = std::size_t{1} << 20;
  static constexpr std::size_t kBuffers = 8;
  // A waiting writer is woken once this many files are complete, or half the buffers are full.
  static constexpr std::size_t kEndsBatch = 4;

  // `on_wait` is called on the caller's thread whenever it would wait for a buffer and whenever a file
  // is done meanwhile: it takes what is done and permits the next names.
  BackgroundWriter(EngineFs& fs, std::function<void()> on_wait);
  // Abandons a file still being written and every one not permitted, then ends the thread.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Starts the next file (the one before must have been finished or abandoned); answers its ticket.
  uint64_t Begin(FileJob job);
  // Takes the current file's data; its Write fails once writing that file has failed or Deny was called.
  DataSink& Data();
  // The current file is complete: once permitted it takes its time, its name and then its attributes.
  void Finish();
  // The current file is not wanted: it is closed and removed.
  void Abandon();
  // The files up to `ticket` may take their names.
  void Permit(uint64_t ticket);
  // No file not yet permitted takes its name: each is removed.
  void Deny();
  bool IsDone(uint64_t ticket);
  // Waits until the file of `ticket` is done.
  void WaitDone(uint64_t ticket);
  // What became of a file done: kOk, or the error that stopped it. Once for each ticket.
  int Result(uint64_t ticket);

 private:
  struct Op {
    enum Kind { kBegin, kData, kFinish, kAbandon, kStop } kind;
    FileJob job;
    char* buffer = nullptr;
    std::size_t size = 0;
  };
  class Sink;

  void Push(Op op);
  // Wakes the writer where it waits with work queued: before the caller itself waits.
  void Kick(std::unique_lock<std::mutex>& lock);
  char* TakeBuffer();
  void GiveBack(char* buffer);
  void Run();
  bool AwaitPermit(uint64_t ticket);
  int Complete(std::unique_ptr<OutFile> out, const FileJob& job, int result);
  void Done(uint64_t ticket, int result);

  EngineFs& fs_;
  std::function<void()> on_wait_;
  std::unique_ptr<Sink> sink_;
  std::vector<std::unique_ptr<char[]>> storage_;
  uint64_t last_ticket_ = 0;
  bool open_ = false;                       // the last file begun is neither finished nor abandoned
  std::atomic<uint64_t> failed_ticket_{0};  // the last file whose writing failed
  std::atomic<bool> denied_{false};

  std::mutex mutex_;
  std::condition_variable work_;  // the writer waits for operations and permits
  std::condition_variable room_;  // the caller waits for buffers and for files done
  std::deque<Op> ops_;
  std::vector<char*> free_;
  std::map<uint64_t, int> results_;
  uint64_t done_ticket_ = 0;
  uint64_t permitted_ = 0;
  std::size_t queued_buffers_ = 0;  // data and ends of files among the operations
  std::size_t queued_ends_ = 0;
  bool writer_waiting_ = false;
  bool caller_waiting_ = false;
  std::thread thread_;
};

}  // namespace karvo::arc
