// The Win32 file system service (see file_system.h).
#include <windows.h>

#include <algorithm>

#include "platform/file_system.h"
#include "platform/text/paths.h"
#include "platform/win/file_writes.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

bool WriteAll(HANDLE file, std::string_view bytes) { return win::WriteAll(file, bytes.data(), bytes.size()); }

// Opens a file for reading from start to end; `size` is its size, which a string can hold.
bool OpenToRead(std::string_view path, win::UniqueFile& file, size_t& size) {
  file.reset(CreateFileW(win::WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return false;
  LARGE_INTEGER length{};
  if (!GetFileSizeEx(file.get(), &length) || length.QuadPart < 0 ||
      static_cast<unsigned long long>(length.QuadPart) > std::string().max_size())
    return false;
  size = static_cast<size_t>(length.QuadPart);
  return true;
}

class Win32FileSystem final : public FileSystem {
 public:
  std::optional<std::string> ReadFile(std::string_view path) override {
    std::string bytes;
    if (!ReadFileInto(path, bytes)) return std::nullopt;
    return bytes;
  }

  bool ReadFileInto(std::string_view path, std::string& bytes) override {
    win::UniqueFile file;
    size_t size = 0;
    if (!OpenToRead(path, file, size)) return false;
    bytes.resize(size);
    size_t done = 0;
    while (done < bytes.size()) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
      DWORD got = 0;
      if (!::ReadFile(file.get(), bytes.data() + done, chunk, &got, nullptr)) return false;
      if (got == 0) break;  // the file shrank while we read it
      done += got;
    }
    bytes.resize(done);
    return true;
  }

  // In blocks small enough for the first to come in soon; the buffer is reserved whole, so that it never
  // moves, and each block zero-filled only just before it is read into.
  bool ReadFileInBlocks(std::string_view path, std::string& bytes,
                        const std::function<void(char* data, size_t filled, size_t size)>& arrived) override {
    constexpr size_t kBlock = size_t{2} << 20;
    win::UniqueFile file;
    size_t size = 0;
    if (!OpenToRead(path, file, size)) return false;
    bytes.clear();
    bytes.reserve(size);
    size_t done = 0;
    while (done < size) {
      const size_t chunk = std::min(size - done, kBlock);
      bytes.resize(done + chunk);
      DWORD got = 0;
      if (!::ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(chunk), &got, nullptr)) return false;
      done += got;
      bytes.resize(done);
      if (got == 0) break;  // the file shrank while we read it
      arrived(bytes.data(), done, size);
    }
    return true;
  }

  bool WriteFileAtomic(std::string_view path, std::string_view bytes) override {
    // A file the user made read-only stays as it is (not every file system refuses the rename).
    const DWORD old_attributes = GetFileAttributesW(win::WidePath(path).c_str());
    if (old_attributes != INVALID_FILE_ATTRIBUTES && (old_attributes & FILE_ATTRIBUTE_READONLY)) return false;
    const std::string temp = std::string(path) + ".~" + std::to_string(GetCurrentProcessId());
    const std::wstring wide_temp = win::WidePath(temp);
    {
      win::UniqueFile file(
          CreateFileW(wide_temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!file) return false;
      if (!WriteAll(file.get(), bytes) || !FlushFileBuffers(file.get())) {
        file.reset();
        DeleteFileW(wide_temp.c_str());
        return false;
      }
    }
    if (!MoveFileExW(wide_temp.c_str(), win::WidePath(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      DeleteFileW(wide_temp.c_str());
      return false;
    }
    return true;
  }

  bool FileExists(std::string_view path) override {
    const DWORD attr = GetFileAttributesW(win::WidePath(path).c_str());
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
  }

  bool FolderExists(std::string_view path) override {
    const DWORD attr = GetFileAttributesW(win::WidePath(path).c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
  }

  bool CreateFolder(std::string_view path) override {
    return CreateDirectoryW(win::WidePath(path).c_str(), nullptr) || FolderExists(path);
  }

  bool RemoveFile(std::string_view path) override { return DeleteFileW(win::WidePath(path).c_str()) != 0; }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static Win32FileSystem instance;
  return instance;
}

}  // namespace karvo
