// Copying one file's data (see file_copier.h).
#include "karvo/fileops/win/file_copier.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "karvo/fileops/copy_rules.h"
#include "platform/text/paths.h"
#include "platform/win/file_writes.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// Only these five bits pass from the source to the copy, through ApplyAttributes; any other
// attribute of the source is dropped.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// CopyBuffer's block starts on a 4096-byte boundary, through _aligned_malloc.
constexpr size_t kAlignment = 4096;
// Each read asks for at least kSmallRead and at most kLargestRead bytes, and never more than the
// buffer or a limit allow.
constexpr uint64_t kSmallRead = 65536;
constexpr uint64_t kLargestRead = 4 * 1048576;

// A name of our own in the target's folder, for the copy that will replace an existing file.
std::wstring TemporaryBeside(const std::string& target) {
  // The counter is atomic and shared by every call, so calls from the worker thread and the main
  // thread never get the same number. The process id also tells the temporaries of two processes
  // apart.
  static std::atomic<unsigned> counter{0};
  wchar_t name[48];
  swprintf(name, 48, L"~kvcopy%lx_%x.tmp", GetCurrentProcessId(), counter.fetch_add(1));
  // The temporary is made in the target's own folder, so Replace's MoveFileExW only moves it
  // within that folder.
  return win::WidePath(JoinPath(ParentPath(target), win::Utf8(name)));
}

// Opening with read, write and delete sharing lets a file that another program holds open still be
// read.
win::UniqueFile OpenForReading(const std::wstring& path) {
  return win::UniqueFile(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

// CREATE_NEW fails with ERROR_FILE_EXISTS when the name is taken, which CopyFileData uses to tell
// a new target from an existing one. Sharing 0 keeps others out while it is written.
win::UniqueFile CreateNew(const std::wstring& path) {
  return win::UniqueFile(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

// Appends everything from `from` (read to its end, whatever the size of each read), or its next `limit`
// bytes, to `to`; `copied` counts what came.
CopyResult Pump(HANDLE from, HANDLE to, const CopyBuffer& buffer, CopyProgress& progress, uint64_t limit = UINT64_MAX,
                uint64_t* copied = nullptr) {
  // `count` holds only this call's bytes, while progress.done can build up over two Pump calls, as
  // in AppendFileData.
  uint64_t count = 0;
  const auto result = [&](CopyResult r) {
    if (copied) *copied = count;
    return r;
  };
  for (;;) {
    // With a limit, the `limit - count` term in the request makes the copy stop at exactly `limit`
    // bytes.
    if (count == limit) return result(CopyResult::kCopied);
    if (progress.cancel.load(std::memory_order_relaxed)) return CopyResult::kCancelled;
    // Anyone reading the progress can tell from `writing` whether the worker is reading or
    // writing.
    progress.writing.store(false, std::memory_order_relaxed);
    // A read asks for what the file still holds (the system checks the whole buffer it is handed, which
    // for a small file in a large buffer costs more than the copy), and never less than a small block.
    const uint64_t total = progress.total.load(std::memory_order_relaxed);
    const uint64_t done = progress.done.load(std::memory_order_relaxed);
    // When the file has grown past `total`, remaining is 0, so the read falls back to kSmallRead.
    const uint64_t remaining = total > done ? total - done : 0;
    // For example, with an 8 MiB buffer and 1000 bytes left the request is 65536, and with 10 MiB
    // left it is 4194304.
    const DWORD request = static_cast<DWORD>(
        std::min({uint64_t{buffer.size()}, kLargestRead, std::max<uint64_t>(remaining, kSmallRead), limit - count}));
    DWORD read = 0;
    if (!ReadFile(from, buffer.data(), request, &read, nullptr)) {
      // A broken pipe counts as the end of the data, not as a failure.
      if (GetLastError() == ERROR_BROKEN_PIPE) return result(CopyResult::kCopied);  // a pipe's writer has finished
      return result(CopyResult::kReadFailed);
    }
    if (read == 0) return result(CopyResult::kCopied);  // the end of the file, not a short block, ends the copy
    progress.writing.store(true, std::memory_order_relaxed);
    if (!win::WriteAll(to, buffer.data(), read)) return result(CopyResult::kWriteFailed);
    // `done` grows only after the write has succeeded, so it counts bytes that reached `to`.
    progress.done.fetch_add(read, std::memory_order_relaxed);
    count += read;
  }
}

// Compares two open files from their starts, byte for byte, through the two halves of the buffer.
bool SameContents(HANDLE a, HANDLE b, const CopyBuffer& buffer, CopyProgress& progress) {
  LARGE_INTEGER zero{};
  // Both files are rewound, because `b` was just written and its pointer is at its end.
  if (!SetFilePointerEx(a, zero, nullptr, FILE_BEGIN) || !SetFilePointerEx(b, zero, nullptr, FILE_BEGIN)) return false;
  // CopyBuffer is at least 2 bytes, so each half holds at least 1.
  const DWORD half = static_cast<DWORD>(std::max<size_t>(buffer.size() / 2, 1));
  char* first = buffer.data();
  char* second = buffer.data() + half;
  for (;;) {
    if (progress.cancel.load(std::memory_order_relaxed)) return false;
    DWORD read_a = 0;
    DWORD read_b = 0;
    if (!ReadFile(a, first, half, &read_a, nullptr)) return false;
    // The second file is read to the same length, in as many reads as it takes.
    while (read_b < read_a) {
      DWORD step = 0;
      // A read of 0 here means `b` ended before `a`, so the files differ.
      if (!ReadFile(b, second + read_b, read_a - read_b, &step, nullptr) || step == 0) return false;
      read_b += step;
    }
    // `a` has ended, so the files match only if a 1-byte read of `b` also finds its end.
    if (read_a == 0) {
      DWORD extra = 0;
      return ReadFile(b, second, 1, &extra, nullptr) && extra == 0;
    }
    if (std::memcmp(first, second, read_a) != 0) return false;
  }
}

uint64_t SizeOf(HANDLE file) {
  LARGE_INTEGER size{};
  // A size that cannot be read comes back as 0, which fails the size checks for any file that is
  // not empty.
  return GetFileSizeEx(file, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
}

// Puts the finished copy under the target's name, replacing what is there.
bool Replace(const std::wstring& temporary, const std::wstring& target) {
  // The read-only, hidden and system bits are cleared before the replace; if the move fails, the
  // old attributes are set back.
  const DWORD old_attributes = GetFileAttributesW(target.c_str());
  if (old_attributes != INVALID_FILE_ATTRIBUTES &&
      (old_attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0)
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_ARCHIVE);
  if (MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  if (old_attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(target.c_str(), old_attributes);
  return false;
}

void ApplyAttributes(const std::wstring& target, DWORD attributes) {
  attributes &= kKeptAttributes;
  // A new file is plain and has the archive bit already.
  if (attributes != 0 && attributes != FILE_ATTRIBUTE_ARCHIVE) SetFileAttributesW(target.c_str(), attributes);
}

}  // namespace

CopyResult CopyStream(HANDLE from, HANDLE to, const CopyBuffer& buffer, CopyProgress& progress) {
  // Copies until the end of `from`, with no limit.
  return Pump(from, to, buffer, progress);
}

CopyResult CopyStream(HANDLE from, HANDLE to, const CopyBuffer& buffer, CopyProgress& progress, uint64_t limit,
                      uint64_t& copied) {
  // Copies at most `limit` bytes and reports in `copied` how many came.
  return Pump(from, to, buffer, progress, limit, &copied);
}

win::UniqueFile OpenSourceFile(const std::string& path) { return OpenForReading(win::WidePath(path)); }

win::UniqueFile CreateTargetFile(const std::string& path, bool replace) {
  // With `replace`, CREATE_ALWAYS truncates an existing file and writes it in place; without it,
  // the call fails on an existing name.
  if (!replace) return CreateNew(win::WidePath(path));
  return win::UniqueFile(CreateFileW(win::WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

bool ReplaceTarget(const std::string& finished, const std::string& target) {
  return Replace(win::WidePath(finished), win::WidePath(target));
}

// The size is at least 2 so that SameContents gets two non-empty halves. If the allocation fails,
// a smaller 8192-byte block is tried instead.
CopyBuffer::CopyBuffer(size_t size) : size_(std::max<size_t>(size, 2)) {
  data_ = static_cast<char*>(_aligned_malloc(size_, kAlignment));
  if (!data_) {
    size_ = 8192;
    data_ = static_cast<char*>(_aligned_malloc(size_, kAlignment));
  }
}

CopyBuffer::~CopyBuffer() { _aligned_free(data_); }

bool ReadSourceFile(const std::string& path, SourceFile& file) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(win::WidePath(path).c_str(), GetFileExInfoStandard, &data)) return false;
  // The size is put together from its high and low 32-bit halves.
  file.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  file.last_write = data.ftLastWriteTime;
  file.attributes = data.dwFileAttributes;
  return true;
}

CopyResult CopyFileData(const std::string& source, const std::string& target, const CopyBuffer& buffer,
                        CopyProgress& progress, const CopyFileOptions& options) {
  // The progress counters are reset for this file; `total` stays 0 until the source is open.
  progress.done = 0;
  progress.total = 0;
  const std::wstring source_path = win::WidePath(source);
  const std::wstring target_path = win::WidePath(target);
  win::UniqueFile from = OpenForReading(source_path);
  if (!from) return CopyResult::kSourceFailed;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(from.get(), &info)) return CopyResult::kSourceFailed;
  progress.total = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;

  // A new name is written directly; an existing file is replaced only by a finished copy.
  std::wstring written_path = target_path;
  win::UniqueFile to = CreateNew(written_path);
  if (!to) {
    const DWORD error = GetLastError();
    // Any error other than an existing name is a target failure.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return CopyResult::kTargetFailed;
    written_path = TemporaryBeside(target);
    to = CreateNew(written_path);
    if (!to) return CopyResult::kTargetFailed;
  }
  // True only when the data went to a temporary that must still replace the target.
  const bool replaces = written_path != target_path;
  // The handle is closed before DeleteFileW, because the file was opened with no sharing.
  const auto discard = [&](CopyResult result) {
    to.reset();
    DeleteFileW(written_path.c_str());
    return result;
  };

  const CopyResult pumped = Pump(from.get(), to.get(), buffer, progress);
  if (pumped != CopyResult::kCopied) return discard(pumped);
  // The size is checked against what the source holds now: a copy that came out short never counts.
  if (progress.done != SizeOf(from.get())) return discard(CopyResult::kReadFailed);
  // SameContents rewinds both handles. A cancel during the comparison is reported as kCancelled,
  // not as a failed verify.
  if (options.verify && !SameContents(from.get(), to.get(), buffer, progress))
    return discard(progress.cancel ? CopyResult::kCancelled : CopyResult::kVerifyFailed);
  // The copy gets the source's last-write time while its handle is still open; if that fails, the
  // copy is thrown away.
  if (!SetFileTime(to.get(), nullptr, nullptr, &info.ftLastWriteTime)) return discard(CopyResult::kWriteFailed);
  // The handle is closed before the rename, since the temporary was opened without delete sharing.
  to.reset();
  if (replaces && !Replace(written_path, target_path)) {
    DeleteFileW(written_path.c_str());
    return CopyResult::kTargetFailed;
  }
  // The source's attributes are applied last, after the data, the time and the rename, so a
  // read-only bit cannot block those steps.
  ApplyAttributes(target_path, info.dwFileAttributes);
  return CopyResult::kCopied;
}

// Copies with the system copier and fails if the name exists; nullopt tells the caller the name is
// taken.
std::optional<CopyResult> CopyToFreeName(const std::string& source, const std::string& target, uint64_t size) {
  const std::wstring target_path = win::WidePath(target);
  if (!CopyFileExW(win::WidePath(source).c_str(), target_path.c_str(), nullptr, nullptr, nullptr,
                   COPY_FILE_FAIL_IF_EXISTS)) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return std::nullopt;
    // A partial target left by the failed copy is made plain and removed.
    if (GetFileAttributesW(target_path.c_str()) != INVALID_FILE_ATTRIBUTES) {
      SetFileAttributesW(target_path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(target_path.c_str());
    }
    // A missing, locked or unreadable source counts as a source failure; anything else counts as a
    // write failure.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION
               ? CopyResult::kSourceFailed
               : CopyResult::kWriteFailed;
  }
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // The copy counts only if its size equals the `size` the caller expects.
  const bool whole = GetFileAttributesExW(target_path.c_str(), GetFileExInfoStandard, &data) &&
                     ((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow) == size;
  if (whole) return CopyResult::kCopied;
  // The bad copy is made plain first, so a read-only bit it took over cannot stop its deletion.
  SetFileAttributesW(target_path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(target_path.c_str());
  return CopyResult::kReadFailed;
}

// Writes the old target followed by the source into a temporary, then replaces the target with it,
// so the target stays whole if anything fails.
CopyResult AppendFileData(const std::string& source, const std::string& target, const CopyBuffer& buffer,
                          CopyProgress& progress) {
  progress.done = 0;
  progress.total = 0;
  const std::wstring target_path = win::WidePath(target);
  win::UniqueFile from = OpenForReading(win::WidePath(source));
  if (!from) return CopyResult::kSourceFailed;
  win::UniqueFile old = OpenForReading(target_path);
  if (!old) return CopyResult::kTargetFailed;
  // `total` spans both files, since `done` builds up across both Pump calls.
  progress.total = SizeOf(from.get()) + SizeOf(old.get());
  const std::wstring joined_path = TemporaryBeside(target);
  win::UniqueFile joined = CreateNew(joined_path);
  if (!joined) return CopyResult::kTargetFailed;
  const auto discard = [&](CopyResult result) {
    joined.reset();
    DeleteFileW(joined_path.c_str());
    return result;
  };
  CopyResult result = Pump(old.get(), joined.get(), buffer, progress);
  if (result == CopyResult::kCopied) result = Pump(from.get(), joined.get(), buffer, progress);
  // The joined size must equal the two sizes added together, or the join is dropped.
  if (result == CopyResult::kCopied && SizeOf(joined.get()) != SizeOf(from.get()) + SizeOf(old.get()))
    result = CopyResult::kReadFailed;
  if (result != CopyResult::kCopied) return discard(result);
  // Both handles are closed before Replace moves the temporary over the target.
  old.reset();
  joined.reset();
  if (!Replace(joined_path, target_path)) {
    DeleteFileW(joined_path.c_str());
    return CopyResult::kTargetFailed;
  }
  return CopyResult::kCopied;
}

// Finds the volume root of `folder`, reads its file-system name and passes it to
// copying::TimeResolution. It returns 0 when either lookup fails.
uint64_t FolderTimeResolution(const std::string& folder) {
  std::wstring root(MAX_PATH + 1, L'\0');
  if (!GetVolumePathNameW(win::WidePath(folder).c_str(), root.data(), static_cast<DWORD>(root.size()))) return 0;
  wchar_t file_system[MAX_PATH + 1] = {};
  if (!GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, file_system, MAX_PATH)) return 0;
  return copying::TimeResolution(win::Utf8(file_system));
}

}  // namespace karvo
