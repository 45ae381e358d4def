// The read-ahead of whole files (see read_ahead.h).
#include "archivers/read_ahead.h"

namespace karvo::arc {

// Only the first buffer is allocated here. The second buffer and the thread appear only when a
// full piece is read and more of the file remains.
ReadAhead::ReadAhead(InFile& file, std::size_t piece) : file_(file), piece_(piece) { buffers_[0].resize(piece); }

// Wakes the thread and joins it, so it never touches `file_` or the buffers after they are gone.
ReadAhead::~ReadAhead() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

std::span<const unsigned char> ReadAhead::Read(uint64_t offset) {
  std::size_t got = 0;
  bool have = false;
  if (thread_.joinable()) {
    std::unique_lock lock(mutex_);
    // Waits for any requested read to finish, so the thread is never writing into the buffer about
    // to be handed out.
    changed_.wait(lock, [&] { return !wanted_ || ready_; });
    // The read-ahead is used only when the caller asks for the offset it predicted. The buffers
    // are then swapped by flipping `current_`. Any other offset throws the prefetched data away
    // and reads synchronously.
    if (wanted_ && ahead_offset_ == offset) {
      current_ ^= 1;
      got = ahead_size_;
      have = true;
    }
    wanted_ = false;
    ready_ = false;
  }
  if (!have) got = file_.ReadSome(offset, buffers_[current_].data(), piece_);
  const std::span<const unsigned char> result(buffers_[current_].data(), got);
  // The next piece, while the caller decodes this one; the first piece alone (a look at the start of
  // the file) starts no thread.
  const uint64_t next = offset + got;
  // For example, with a piece of 1 MiB and a file of 3 MiB, reading 0 prefetches 1 MiB. Reading 2
  // MiB gives next = 3 MiB, which is not below the size, so nothing more is requested.
  if (got == piece_ && next < file_.Size()) {
    if (!thread_.joinable()) {
      buffers_[1].resize(piece_);
      thread_ = std::thread([this] { Run(); });
    }
    {
      std::lock_guard lock(mutex_);
      ahead_offset_ = next;
      wanted_ = true;
    }
    changed_.notify_all();
  }
  return result;
}

void ReadAhead::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || (wanted_ && !ready_); });
    if (stop_) return;
    const uint64_t offset = ahead_offset_;
    // The thread fills the buffer the caller does not hold. The lock is released during the read
    // so Read can wait on the condition.
    unsigned char* const into = buffers_[current_ ^ 1].data();
    lock.unlock();
    const std::size_t n = file_.ReadSome(offset, into, piece_);
    lock.lock();
    ahead_size_ = n;
    ready_ = true;
    changed_.notify_all();
  }
}

}  // namespace karvo::arc
