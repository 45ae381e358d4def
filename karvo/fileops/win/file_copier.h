// Copying one file's data for the copy engine: through the job's buffer, block by block until the end
// of the file, with 64-bit sizes and a cancel flag the main thread sets. A target that existed before
// is replaced only after the new copy is complete (the copy is made under a temporary name in the same
// folder); a copy that fails or is cancelled leaves no partial file behind. Also the append ("結合") of
// one file to another, built the same way.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/handles.h"

namespace karvo {

// Shared between the thread that copies and the main thread that shows the progress.
struct CopyProgress {
  std::atomic<bool> cancel{false};
  std::atomic<uint64_t> done{0};   // bytes of the current file
  std::atomic<uint64_t> total{0};  // size of the current file
  std::atomic<bool> writing{false};
};

enum class CopyResult {
  kCopied,
  kCancelled,
  kSourceFailed,  // cannot be opened
  kTargetFailed,  // cannot be created or replaced
  kReadFailed,
  kWriteFailed,
  kVerifyFailed,  // the copy differs from the source
};

// The source's record as the engine saw it.
struct SourceFile {
  uint64_t size = 0;
  FILETIME last_write{};
  DWORD attributes = 0;
};

// A buffer for one job, aligned for unbuffered-friendly reads.
class CopyBuffer {
 public:
  explicit CopyBuffer(size_t size);
  ~CopyBuffer();
  CopyBuffer(const CopyBuffer&) = delete;
  CopyBuffer& operator=(const CopyBuffer&) = delete;
  char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
};

struct CopyFileOptions {
  bool verify = false;  // compare the copy with the source (size and checksum) before it counts
};

// Copies `source` to `target` (full UTF-8 paths). The target gets the source's last-write time and
// attributes. An existing target stays untouched until the copy is complete, then is replaced (its
// read-only and hidden bits do not stop that).
CopyResult CopyFileData(const std::string& source, const std::string& target, const CopyBuffer& buffer,
                        CopyProgress& progress, const CopyFileOptions& options = {});

// A small file to a name that is free: the system's own copy (the fastest under Wine), which keeps the
// time and attributes. A copy that fails or comes out shorter than `size` is removed; nullopt when the
// name was taken after all (then CopyFileData replaces it the safe way).
std::optional<CopyResult> CopyToFreeName(const std::string& source, const std::string& target, uint64_t size);

// "結合": `target` becomes its own bytes followed by the source's. The joined file is written beside
// the target and replaces it only when the whole append succeeded.
CopyResult AppendFileData(const std::string& source, const std::string& target, const CopyBuffer& buffer,
                          CopyProgress& progress);

// Appends everything `from` gives until its end to `to`, whatever the length of each read (a network
// drive or a pipe may answer with less than asked before the end); with `limit`, at most that many
// bytes (`copied` tells how many came, so that the end of `from` shows as fewer than the limit).
CopyResult CopyStream(HANDLE from, HANDLE to, const CopyBuffer& buffer, CopyProgress& progress);
CopyResult CopyStream(HANDLE from, HANDLE to, const CopyBuffer& buffer, CopyProgress& progress, uint64_t limit,
                      uint64_t& copied);

// The files the copier works with: a source opened for sequential reading (others may still read,
// write and delete it), and a new file, which fails when the name exists unless `replace` is set.
win::UniqueFile OpenSourceFile(const std::string& path);
win::UniqueFile CreateTargetFile(const std::string& path, bool replace);
// Puts a finished file under the target's name, replacing what is there (its read-only, hidden and
// system bits do not stop that); false when the target stays as it was.
bool ReplaceTarget(const std::string& finished, const std::string& target);

// The source's size, time and attributes; false when it cannot be read.
bool ReadSourceFile(const std::string& path, SourceFile& file);

// The resolution of last-write times on the volume of `folder` (0 when exact, 2 s on FAT).
uint64_t FolderTimeResolution(const std::string& folder);

}  // namespace karvo
