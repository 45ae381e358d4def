// Win32 file access for the engines (UTF-8 paths become UTF-16 here, long paths included).
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "archivers/engine_fs.h"
#include "platform/win/file_writes.h"
#include "platform/win/wide.h"

namespace karvo::arc {

namespace {

using karvo::win::WidePath;

// The number of 100-nanosecond intervals between the FILETIME epoch and the Unix epoch.
constexpr int64_t kUnixEpochAsFileTime = 116444736000000000LL;

// Converts 100-ns ticks to whole seconds since the Unix epoch: the constant itself gives 0, and
// the constant plus 10,000,000 gives 1. The division truncates toward zero.
int64_t UnixFromFileTime(const FILETIME& ft) {
  const int64_t value = static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
  return (value - kUnixEpochAsFileTime) / 10000000;
}

// The inverse, at whole-second precision: 1 second gives the constant plus 10,000,000, split into
// its low and high 32-bit halves.
FILETIME FileTimeFromUnix(int64_t seconds) {
  const uint64_t value = static_cast<uint64_t>(seconds * 10000000 + kUnixEpochAsFileTime);
  return {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// Owns the read handle and closes it on destruction. The size is fixed when the file is opened.
class WinInFile final : public InFile {
 public:
  WinInFile(HANDLE file, uint64_t size) : file_(file), size_(size) {}
  ~WinInFile() override { CloseHandle(file_); }
  uint64_t Size() const override { return size_; }
  // Returns 0 at or past the end or on a failed read; otherwise returns the bytes read, which may
  // be fewer than requested. A single request is capped at 1 GiB so it fits a DWORD.
  std::size_t ReadSome(uint64_t offset, void* data, std::size_t size) override {
    if (offset >= size_) return 0;
    DWORD got = 0;
    const DWORD want = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    return karvo::win::ReadAt(file_, offset, data, want, got) ? got : 0;
  }

 private:
  HANDLE file_;
  uint64_t size_;
};

// Owns a write handle. Destruction closes it unless Close already has.
class WinOutFile final : public PositionedOutFile {
 public:
  explicit WinOutFile(HANDLE file) : file_(file) {}
  ~WinOutFile() override { WinOutFile::Close(); }
  bool WriteAt(uint64_t offset, const void* data, std::size_t size) override {
    return karvo::win::WriteAllAt(file_, offset, data, size);
  }
  bool SetTime(int64_t mtime) override {
    const FILETIME time = FileTimeFromUnix(mtime);
    return SetFileTime(file_, nullptr, nullptr, &time) != 0;
  }
  // Through the open handle: under Wine, a rename by path opens the file again (three more round trips
  // to its server for every file extracted).
  bool MoveTo(const std::string& path) override {
    const std::wstring target = WidePath(path);
    // A read-only target makes the move fail at once. Rename, by contrast, clears the flag first.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
    const std::size_t name_bytes = target.size() * sizeof(wchar_t);
    // FILE_RENAME_INFO ends in a variable-length name, so the buffer holds the fixed part up to
    // FileName, then the name, then a wide terminator. FileNameLength counts bytes without the
    // terminator, so a 10-character path gives 20.
    std::vector<unsigned char> buffer(offsetof(FILE_RENAME_INFO, FileName) + name_bytes + sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name_bytes);
    std::memcpy(info->FileName, target.c_str(), name_bytes + sizeof(wchar_t));
    return SetFileInformationByHandle(file_, FileRenameInfo, info, static_cast<DWORD>(buffer.size())) != 0;
  }
  // Safe to call more than once: the handle is marked invalid after closing, so a second Close, or
  // the destructor, returns true without closing again.
  bool Close() override {
    if (file_ == INVALID_HANDLE_VALUE) return true;
    const bool ok = CloseHandle(file_) != 0;
    file_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE file_;
};

class WinFs final : public EngineFs {
 public:
  // Returns name joined to the folder of the module that holds this code. Returns an empty string
  // if the module or its path cannot be found.
  std::string CompanionFile(std::string_view name) override {
    // Beside the DLL this code is in, wherever that was loaded from.
    HMODULE self = nullptr;
    // The address of SystemFs identifies the module. UNCHANGED_REFCOUNT takes no reference, so
    // nothing needs releasing.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&SystemFs), &self))
      return {};
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      // A result equal to the buffer size means the path was cut off, so the buffer doubles and
      // the call repeats.
      const DWORD n = GetModuleFileNameW(self, path.data(), static_cast<DWORD>(path.size()));
      if (n == 0) return {};
      if (n < path.size()) {
        path.resize(n);
        break;
      }
      path.resize(path.size() * 2);
    }
    // Keeps the folder with its trailing separator. With no separator at all, npos + 1 is 0 and
    // the result is name alone.
    path.resize(path.find_last_of(L"\\/") + 1);
    return karvo::win::Utf8(path) + std::string(name);
  }

  std::unique_ptr<InFile> OpenRead(const std::string& path) override {
    // Other handles may read and write the file while it is open here.
    const HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
      CloseHandle(file);
      return nullptr;
    }
    // The size is read only here, so reads stop at the size seen when the file was opened.
    return std::make_unique<WinInFile>(file, static_cast<uint64_t>(size.QuadPart));
  }
  std::unique_ptr<OutFile> Create(const std::string& path) override {
    // A new file is made as new: Wine truncates a file opened to be overwritten even when it made it just
    // then, and on ext4 a truncated file starts its write-back when closed, in the closing thread.
    // DELETE: to be renamed while open.
    const std::wstring wide = WidePath(path);
    // Opened exclusively, with share mode 0. CREATE_NEW fails with ERROR_FILE_EXISTS for an
    // existing file, and only then is the file opened with CREATE_ALWAYS to overwrite it. Any
    // other failure returns null.
    HANDLE file =
        CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS)
      file =
          CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<WinOutFile>(file);
  }
  FileStatus Stat(const std::string& path) override {
    FileStatus status;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A missing or unreadable path returns a default FileStatus.
    if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) return status;
    status.exists = true;
    status.is_dir = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.is_link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // Folders report size 0. For files, the two 32-bit halves are combined.
    status.size = status.is_dir ? 0 : (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    status.mtime = UnixFromFileTime(data.ftLastWriteTime);
    // Keeps the read-only, hidden, system, folder and archive bits.
    status.attributes = data.dwFileAttributes & 0x37;
    return status;
  }
  bool MakeFolders(const std::string& path) override {
    // Creates each prefix that ends at a separator, then the whole path. A prefix is skipped when
    // it ends at the start, right after a drive colon, or right after another separator. For
    // "C:\a\b" this creates "C:\a" and then "C:\a\b".
    for (std::size_t i = 0; i <= path.size(); ++i) {
      if (i != path.size() && !IsPathSeparator(path[i])) continue;
      if (i == 0 || path[i - 1] == ':' || (i >= 1 && IsPathSeparator(path[i - 1]))) continue;
      const std::string partial = path.substr(0, i);
      // A failure other than "already exists" is accepted if something now exists at the prefix;
      // the final check decides the result.
      if (!CreateDirectoryW(WidePath(partial).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        const DWORD attributes = GetFileAttributesW(WidePath(partial).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return false;
      }
    }
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    // Succeeds only if the full path ends up as a folder, so an existing file with that name gives
    // false.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool ListFolder(const std::string& path, std::vector<FolderItem>& items) override {
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileExW(WidePath(JoinFsPath(path, "*")).c_str(), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // No matches means an empty folder, which counts as success. Any other error fails.
    if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
      const std::wstring_view name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      // Folders that are reparse points are listed as non-folders.
      const bool folder =
          (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
      items.push_back({karvo::win::Utf8(name), folder});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
  }
  bool Remove(const std::string& path) override {
    const std::wstring wide = WidePath(path);
    // Clears read-only so the delete can succeed, ignoring the result. Then tries to remove the
    // path as a file, and then as an empty folder.
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileW(wide.c_str()) || RemoveDirectoryW(wide.c_str());
  }
  bool Rename(const std::string& from, const std::string& to) override {
    const std::wstring target = WidePath(to);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // Clears read-only on an existing target so that MOVEFILE_REPLACE_EXISTING can replace it.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    return MoveFileExW(WidePath(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  }
  bool SetTimeAndAttributes(const std::string& path, int64_t mtime, uint32_t attributes) override {
    const std::wstring wide = WidePath(path);
    const DWORD current = GetFileAttributesW(wide.c_str());
    if (current == INVALID_FILE_ATTRIBUTES) return false;
    // Folders need FILE_FLAG_BACKUP_SEMANTICS to be opened as a handle.
    const bool folder = current & FILE_ATTRIBUTE_DIRECTORY;
    const HANDLE file = CreateFileW(wide.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, folder ? FILE_FLAG_BACKUP_SEMANTICS : 0, nullptr);
    bool ok = false;
    if (file != INVALID_HANDLE_VALUE) {
      const FILETIME time = FileTimeFromUnix(mtime);
      ok = SetFileTime(file, nullptr, nullptr, &time) != 0;
      CloseHandle(file);
    }
    // Only the four DOS bits are applied, and only to files. Setting them replaces all current
    // attributes, while zero leaves them unchanged. A true result needs the time to be set, and
    // the attributes too when they are applied.
    const DWORD wanted =
        attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    if (!folder && wanted) ok = SetFileAttributesW(wide.c_str(), wanted) && ok;
    return ok;
  }
};

}  // namespace

// One WinFs serves the whole process and is created on first use.
EngineFs& SystemFs() {
  static WinFs fs;
  return fs;
}

}  // namespace karvo::arc
