// A text file read and decoded at once (see text_file_reading.h).
#include "editor/text_file_reading.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace karvo {

TextFileReading::TextFileReading(FileSystem& files, std::string path) : files_(files), path_(std::move(path)) {
  reader_ = std::thread([this] { Read(); });
  try {
    decoder_ = std::thread([this] { Decode(); });
  } catch (...) {
    reader_.join();
    throw;
  }
}

TextFileReading::~TextFileReading() {
  if (reader_.joinable()) reader_.join();
  if (decoder_.joinable()) decoder_.join();
}

void TextFileReading::Read() {
  bool read = false;
  std::exception_ptr failure;
  try {
    read = files_.ReadFileInBlocks(path_, bytes_, [this](char* data, std::size_t filled, std::size_t size) {
      bool wake = false;
      {
        const std::lock_guard lock(mutex_);
        data_ = data;
        filled_ = filled;
        size_ = size;
        wake = filled >= wanted_;
      }
      if (wake) changed_.notify_one();
    });
  } catch (...) {
    failure = std::current_exception();
  }
  {
    const std::lock_guard lock(mutex_);
    over_ = true;
    read_ = read && !failure;
    read_failure_ = failure;
  }
  changed_.notify_one();
}

// Decodes what has come in whenever more has; the rest once the read is over.
constexpr std::size_t kDecodeStep = std::size_t{4} << 20;

void TextFileReading::Decode() {
  try {
    std::unique_ptr<TextFileDecoder> decoder;
    std::size_t seen = 0;
    for (;;) {
      std::unique_lock lock(mutex_);
      if (!over_ && filled_ <= seen) {
        // Caught up with the reader: woken again a step later (each wake-up costs), or at the end.
        wanted_ = seen + kDecodeStep;
        changed_.wait(lock, [&] { return over_ || filled_ >= wanted_; });
      }
      if (over_) {
        if (!read_) return;
        break;
      }
      char* const data = data_;
      const std::size_t filled = filled_, size = size_;
      lock.unlock();
      if (!decoder) decoder = std::make_unique<TextFileDecoder>(data, size);
      // A step at a time: once the read is over, the rest goes faster in two parts at once.
      seen = std::min(filled, seen + kDecodeStep);
      decoder->Advance(seen);
    }
    result_ = decoder ? decoder->Finish(std::move(bytes_)) : DecodeTextFile(std::move(bytes_));
  } catch (...) {
    decode_failure_ = std::current_exception();
  }
}

std::optional<LoadedText> TextFileReading::Take() {
  if (reader_.joinable()) reader_.join();
  if (decoder_.joinable()) decoder_.join();
  if (read_failure_) std::rethrow_exception(read_failure_);
  if (decode_failure_) std::rethrow_exception(decode_failure_);
  return std::move(result_);
}

}  // namespace karvo
