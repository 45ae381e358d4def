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

// The files are written by two threads taking turns, so that one's waits on the system (making,
// naming and closing a file) overlap the other's work. A finished file takes its name only once the
// caller permits it (after telling the user it begins), so that a cancel leaves no later file behind;
// files the caller has not yet reported may be done in any order.
class BackgroundWriter {
 public:
  // The data travels in buffers of this size, at most this many of them on the way at once.
  static constexpr std::size_t kBufferSize = std::size_t{1} << 20;
  static constexpr std::size_t kBuffers = 8;
  // A waiting thread is woken once this many of its files are complete, or half the buffers are full.
  static constexpr std::size_t kEndsBatch = 2;

  // `on_wait` is called on the caller's thread whenever it would wait for a buffer and whenever a file
  // is done meanwhile: it takes what is done and permits the next names.
  BackgroundWriter(EngineFs& fs, std::function<void()> on_wait);
  // Abandons a file still being written and every one not permitted, then ends the threads.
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
    uint64_t ticket = 0;  // of a file begun
  };
  // One writing thread and the operations waiting for it.
  struct Lane {
    std::condition_variable work;  // the thread waits for operations and permits
    std::deque<Op> ops;
    std::size_t queued_buffers = 0;  // data and ends of files among the operations
    std::size_t queued_ends = 0;
    bool waiting = false;
    std::thread thread;
  };
  static constexpr std::size_t kLanes = 2;
  class Sink;

  Lane& Current() { return lanes_[last_ticket_ % kLanes]; }
  void Push(Lane& lane, Op op);
  // Wakes the threads that wait with work queued: before the caller itself waits.
  void Kick(std::unique_lock<std::mutex>& lock);
  void WakeAll(std::unique_lock<std::mutex>& lock);
  char* TakeBuffer();
  void GiveBack(char* buffer);
  void Run(Lane& lane);
  bool AwaitPermit(Lane& lane, uint64_t ticket);
  int Complete(std::unique_ptr<OutFile> out, const FileJob& job, int result);
  void Done(uint64_t ticket, int result);

  EngineFs& fs_;
  std::function<void()> on_wait_;
  std::unique_ptr<Sink> sink_;
  std::vector<std::unique_ptr<char[]>> storage_;
  uint64_t last_ticket_ = 0;
  bool open_ = false;                       // the last file begun is neither finished nor abandoned
  std::atomic<uint64_t> failed_ticket_{0};  // a file whose writing failed
  std::atomic<bool> denied_{false};

  std::mutex mutex_;
  std::condition_variable room_;  // the caller waits for buffers and for files done
  Lane lanes_[kLanes];
  std::vector<char*> free_;
  std::map<uint64_t, int> done_;  // files done and not yet asked for, with their results
  uint64_t done_count_ = 0;
  uint64_t permitted_ = 0;
  bool caller_waiting_ = false;
};

}  // namespace karvo::arc
