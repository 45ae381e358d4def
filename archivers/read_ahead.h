// Reading a file from start to end with the next piece read on a thread of its own while the caller
// decodes the one before (the copy out of the system's cache then leaves the decoder's thread).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "archivers/engine_fs.h"

namespace karvo::arc {

class ReadAhead {
 public:
  ReadAhead(InFile& file, std::size_t piece);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Up to a piece of bytes from `offset` (fewer only at the end of the file; none at or past it or on an
  // error). They stay valid until the next call.
  std::span<const unsigned char> Read(uint64_t offset);

 private:
  void Run();

  InFile& file_;
  std::size_t piece_;
  std::vector<unsigned char> buffers_[2];
  int current_ = 0;  // the buffer the caller holds

  std::mutex mutex_;
  std::condition_variable changed_;
  bool wanted_ = false;  // the thread is to read `ahead_offset_` into the other buffer
  bool ready_ = false;   // and has: `ahead_size_` bytes
  bool stop_ = false;
  uint64_t ahead_offset_ = 0;
  std::size_t ahead_size_ = 0;
  std::thread thread_;
};

}  // namespace karvo::arc
