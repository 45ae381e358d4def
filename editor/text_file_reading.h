// A text file read and decoded at once: one thread reads it block by block while another decodes the
// whole lines of each block as it comes in, and the caller does something else in the meantime.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "editor/text_file_codec.h"
#include "platform/file_system.h"

namespace karvo {

class TextFileReading {
 public:
  // Starts reading `path`.
  TextFileReading(FileSystem& files, std::string path);
  ~TextFileReading();
  TextFileReading(const TextFileReading&) = delete;
  TextFileReading& operator=(const TextFileReading&) = delete;

  // Waits for the file, decoded as DecodeTextFile decodes it; nullopt when it could not be read. What the
  // reading or the decoding threw (running out of memory) is thrown here.
  std::optional<LoadedText> Take();

 private:
  void Read();
  void Decode();

  FileSystem& files_;
  const std::string path_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // What the reader has told, under mutex_.
  char* data_ = nullptr;
  std::size_t filled_ = 0, size_ = 0;
  bool over_ = false, read_ = false;
  std::size_t wanted_ = SIZE_MAX;  // the decoding waits until this much is read
  std::exception_ptr read_failure_;
  std::string bytes_;  // the reader's until the read is over, then the decoder's
  std::optional<LoadedText> result_;
  std::exception_ptr decode_failure_;
  std::thread reader_, decoder_;
};

}  // namespace karvo
