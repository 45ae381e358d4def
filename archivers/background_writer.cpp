// The writing thread of extraction (see background_writer.h).
#include "archivers/background_writer.h"

#include <algorithm>
#include <cstring>

namespace karvo::arc {

// Collects the current file's data into buffers and hands each full one to the writer. A decoder that
// asks for Space() decodes straight into the buffer.
class BackgroundWriter::Sink final : public DataSink {
 public:
  explicit Sink(BackgroundWriter& owner) : owner_(owner) {}

  std::span<char> Space() override {
    if (!buffer_) buffer_ = owner_.TakeBuffer();
    return {buffer_ + filled_, kBufferSize - filled_};
  }

  bool Write(const void* data, std::size_t size) override {
    if (owner_.failed_ticket_.load(std::memory_order_relaxed) == owner_.last_ticket_ || owner_.denied_.load())
      return false;
    const char* bytes = static_cast<const char*>(data);
    if (buffer_ && bytes == buffer_ + filled_ && size <= kBufferSize - filled_) {
      filled_ += size;  // decoded in place
      if (filled_ == kBufferSize) Hand();
      return true;
    }
    while (size > 0) {
      if (!buffer_) buffer_ = owner_.TakeBuffer();
      const std::size_t n = std::min(size, kBufferSize - filled_);
      std::memcpy(buffer_ + filled_, bytes, n);
      filled_ += n;
      bytes += n;
      size -= n;
      if (filled_ == kBufferSize) Hand();
    }
    return true;
  }

  // Hands over what the buffer holds.
  void Hand() {
    if (!buffer_) return;
    if (filled_ == 0) {
      owner_.GiveBack(buffer_);
    } else {
      owner_.Push(owner_.Current(), {Op::kData, {}, buffer_, filled_});
    }
    buffer_ = nullptr;
    filled_ = 0;
  }

  // Drops what the buffer holds.
  void Drop() {
    if (buffer_) owner_.GiveBack(buffer_);
    buffer_ = nullptr;
    filled_ = 0;
  }

 private:
  BackgroundWriter& owner_;
  char* buffer_ = nullptr;
  std::size_t filled_ = 0;
};

BackgroundWriter::BackgroundWriter(EngineFs& fs, std::function<void()> on_wait)
    : fs_(fs), on_wait_(std::move(on_wait)), sink_(std::make_unique<Sink>(*this)) {
  for (std::size_t i = 0; i < kBuffers; ++i) {
    storage_.push_back(std::make_unique<char[]>(kBufferSize));
    free_.push_back(storage_.back().get());
  }
}

BackgroundWriter::~BackgroundWriter() {
  if (last_ticket_ == 0) return;
  Deny();
  if (open_) {
    // A file begun and neither finished nor abandoned (an exception went through the caller) goes.
    sink_->Drop();
    Push(Current(), {Op::kAbandon, {}});
  }
  for (Lane& lane : lanes_) {
    if (!lane.thread.joinable()) continue;
    Push(lane, {Op::kStop, {}});
    lane.thread.join();
  }
}

uint64_t BackgroundWriter::Begin(FileJob job) {
  ++last_ticket_;
  Lane& lane = Current();
  // Each thread starts with its first file: an archive of folders alone needs none.
  if (!lane.thread.joinable()) lane.thread = std::thread([this, &lane] { Run(lane); });
  Push(lane, {Op::kBegin, std::move(job), nullptr, 0, last_ticket_});
  open_ = true;
  return last_ticket_;
}

DataSink& BackgroundWriter::Data() { return *sink_; }

void BackgroundWriter::Finish() {
  sink_->Hand();
  Push(Current(), {Op::kFinish, {}});
  open_ = false;
}

void BackgroundWriter::Abandon() {
  sink_->Drop();
  Push(Current(), {Op::kAbandon, {}});
  open_ = false;
}

void BackgroundWriter::Permit(uint64_t ticket) {
  std::unique_lock lock(mutex_);
  if (permitted_ >= ticket) return;
  permitted_ = ticket;
  WakeAll(lock);
}

void BackgroundWriter::Deny() {
  std::unique_lock lock(mutex_);
  denied_ = true;
  WakeAll(lock);
}

bool BackgroundWriter::IsDone(uint64_t ticket) {
  std::lock_guard lock(mutex_);
  return done_.count(ticket) > 0;
}

void BackgroundWriter::WaitDone(uint64_t ticket) {
  std::unique_lock lock(mutex_);
  if (done_.count(ticket)) return;
  Kick(lock);
  caller_waiting_ = true;
  room_.wait(lock, [&] { return done_.count(ticket) > 0; });
  caller_waiting_ = false;
}

int BackgroundWriter::Result(uint64_t ticket) {
  std::lock_guard lock(mutex_);
  const auto found = done_.find(ticket);
  if (found == done_.end()) return kOk;
  const int result = found->second;
  done_.erase(found);
  return result;
}

void BackgroundWriter::Push(Lane& lane, Op op) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (op.kind == Op::kData) ++lane.queued_buffers;
    if (op.kind == Op::kFinish || op.kind == Op::kAbandon) ++lane.queued_ends;
    // A waiting thread is woken for a batch of work, not for each piece: every wake-up is a round trip
    // through the system, and a dear one on a busy machine. The caller wakes it before waiting itself.
    wake =
        lane.waiting && (op.kind == Op::kStop || lane.queued_buffers >= kBuffers / 2 || lane.queued_ends >= kEndsBatch);
    lane.ops.push_back(std::move(op));
  }
  if (wake) lane.work.notify_one();
}

void BackgroundWriter::Kick(std::unique_lock<std::mutex>& lock) {
  bool wake[kLanes] = {};
  bool any = false;
  for (std::size_t i = 0; i < kLanes; ++i) any |= wake[i] = lanes_[i].waiting && !lanes_[i].ops.empty();
  if (!any) return;
  lock.unlock();
  for (std::size_t i = 0; i < kLanes; ++i)
    if (wake[i]) lanes_[i].work.notify_one();
  lock.lock();
}

void BackgroundWriter::WakeAll(std::unique_lock<std::mutex>& lock) {
  bool wake[kLanes] = {};
  for (std::size_t i = 0; i < kLanes; ++i) wake[i] = lanes_[i].waiting;
  lock.unlock();
  for (std::size_t i = 0; i < kLanes; ++i)
    if (wake[i]) lanes_[i].work.notify_one();
  lock.lock();
}

char* BackgroundWriter::TakeBuffer() {
  for (;;) {
    uint64_t seen = 0;
    {
      std::lock_guard lock(mutex_);
      seen = done_count_;
    }
    // Files done are taken first: a thread may be waiting for the next one's permit.
    if (on_wait_) on_wait_();
    std::unique_lock lock(mutex_);
    if (!free_.empty()) {
      char* buffer = free_.back();
      free_.pop_back();
      return buffer;
    }
    // Woken when half the buffers are free again, not for each one, or when a file is done.
    Kick(lock);
    caller_waiting_ = true;
    room_.wait(lock, [&] { return free_.size() >= kBuffers / 2 || done_count_ != seen; });
    caller_waiting_ = false;
  }
}

void BackgroundWriter::GiveBack(char* buffer) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    free_.push_back(buffer);
    wake = caller_waiting_ && free_.size() == kBuffers / 2;
  }
  if (wake) room_.notify_one();
}

void BackgroundWriter::Done(uint64_t ticket, int result) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    done_[ticket] = result;
    ++done_count_;
    wake = caller_waiting_;
  }
  if (wake) room_.notify_one();
}

void BackgroundWriter::Run(Lane& lane) {
  std::unique_ptr<OutFile> out;
  FileJob job;
  uint64_t ticket = 0;
  int result = kOk;
  for (;;) {
    Op op;
    {
      std::unique_lock lock(mutex_);
      if (lane.ops.empty()) {
        lane.waiting = true;
        lane.work.wait(lock, [&] { return !lane.ops.empty(); });
        lane.waiting = false;
      }
      op = std::move(lane.ops.front());
      lane.ops.pop_front();
      if (op.kind == Op::kData) --lane.queued_buffers;
      if (op.kind == Op::kFinish || op.kind == Op::kAbandon) --lane.queued_ends;
    }
    switch (op.kind) {
      case Op::kBegin:
        job = std::move(op.job);
        ticket = op.ticket;
        out = fs_.Create(job.temporary);
        result = out ? kOk : kErrorCannotWrite;
        break;
      case Op::kData:
        if (result == kOk && !out->Write(op.buffer, op.size)) result = kErrorCannotWrite;
        GiveBack(op.buffer);
        break;
      case Op::kFinish:
        if (AwaitPermit(lane, ticket)) {
          result = Complete(std::move(out), job, result);
          Done(ticket, result);
          break;
        }
        [[fallthrough]];
      case Op::kAbandon:
      case Op::kStop:
        if (out) {
          out->Close();
          out.reset();
          fs_.Remove(job.temporary);
        }
        if (op.kind == Op::kStop) return;
        Done(ticket, result);
        break;
    }
    if (result != kOk) failed_ticket_.store(ticket, std::memory_order_relaxed);
  }
}

bool BackgroundWriter::AwaitPermit(Lane& lane, uint64_t ticket) {
  std::unique_lock lock(mutex_);
  if (permitted_ < ticket && !denied_) {
    lane.waiting = true;
    lane.work.wait(lock, [&] { return permitted_ >= ticket || denied_; });
    lane.waiting = false;
  }
  return permitted_ >= ticket;
}

int BackgroundWriter::Complete(std::unique_ptr<OutFile> out, const FileJob& job, int result) {
  if (!out) return result;
  // Time and name through the open file: no second open for either.
  if (result == kOk) out->SetTime(job.mtime);
  const bool moved = result == kOk && out->MoveTo(job.path);
  if (!out->Close() && result == kOk) result = kErrorCannotWrite;
  out.reset();
  if (result != kOk) {
    if (!moved) fs_.Remove(job.temporary);  // one under its name already has all its data: it stays
    return result;
  }
  if (!moved && !fs_.Rename(job.temporary, job.path)) {
    fs_.Remove(job.temporary);
    return kErrorCannotWrite;
  }
  // New files have the archive attribute already; the others need a call of their own.
  if (job.attributes & 0x07) fs_.SetTimeAndAttributes(job.path, job.mtime, job.attributes & 0x27);
  return kOk;
}

}  // namespace karvo::arc
