// The Win32 file changes behind FileOpsService (see file_ops_service.h).
#include <windows.h>

#include "karvo/fileops/file_ops_service.h"
#include "platform/text/paths.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// Compares ordinally with case ignored (the TRUE argument), so no locale rules apply, and both
// lengths are passed so each whole wstring is compared.
bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

class Win32FileOps final : public FileOpsService {
 public:
  // Returns nullopt when GetFileAttributesW fails, for example when the path does not exist;
  // otherwise it returns the raw Win32 attribute bits unchanged.
  std::optional<uint32_t> Attributes(std::string_view path) override {
    const DWORD attributes = GetFileAttributesW(win::WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return attributes;
  }
  bool SetAttributes(std::string_view path, uint32_t attributes) override {
    return SetFileAttributesW(win::WidePath(path).c_str(), attributes) != 0;
  }
  // Returns an empty vector when the folder cannot be opened, which callers cannot tell apart from
  // an empty folder; entries come in the order FindNextFileW returns them.
  std::vector<TreeItem> ListFolder(std::string_view folder) override {
    std::vector<TreeItem> items;
    WIN32_FIND_DATAW data{};
    win::UniqueFind find(FindFirstFileW(win::WidePath(JoinPath(folder, "*.*")).c_str(), &data));
    if (!find) return items;
    // A do-while is used because FindFirstFileW has already filled `data` with the first entry,
    // which must be handled before the next call overwrites it.
    do {
      const std::wstring_view name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      items.push_back({win::Utf8(name), data.dwFileAttributes});
    } while (FindNextFileW(find.get(), &data));
    return items;
  }
  bool RemoveFile(std::string_view path) override { return DeleteFileW(win::WidePath(path).c_str()) != 0; }
  // RemoveDirectoryW takes a junction or directory link away without entering it.
  bool RemoveFolder(std::string_view path) override { return RemoveDirectoryW(win::WidePath(path).c_str()) != 0; }
  // Names that differ other than by case go straight through MoveFileW, which without flags fails
  // when the target already exists.
  bool Rename(std::string_view from, std::string_view to) override {
    const std::wstring old_path = win::WidePath(from);
    const std::wstring new_path = win::WidePath(to);
    if (!SameIgnoringCase(old_path, new_path)) return MoveFileW(old_path.c_str(), new_path.c_str()) != 0;
    // A change of letter case only goes through a name of its own: some file systems take a direct
    // rename onto the same name (ignoring case) as done and leave the old spelling.
    const std::wstring step = old_path + L".~kvren";
    // If the first step fails, nothing has moved yet, so returning false leaves the file exactly
    // as it was.
    if (!MoveFileW(old_path.c_str(), step.c_str())) return false;
    if (MoveFileW(step.c_str(), new_path.c_str())) return true;
    // The second step failed, so the file is moved back to its old spelling; that restore's own
    // result is not checked and false is returned either way. Example: "a.txt" to "A.TXT" goes
    // "a.txt" to "a.txt.~kvren" to "A.TXT".
    MoveFileW(step.c_str(), old_path.c_str());
    return false;
  }
  bool CreateFolder(std::string_view path) override {
    return CreateDirectoryW(win::WidePath(path).c_str(), nullptr) != 0;
  }
  // The fields are local time. SystemTimeToFileTime rejects out-of-range values such as month 13,
  // which returns false; LocalFileTimeToFileTime then converts the result to UTC.
  bool SetLastWriteTime(std::string_view path, int year, int month, int day, int hour, int minute,
                        int second) override {
    SYSTEMTIME local{};
    local.wYear = static_cast<WORD>(year);
    local.wMonth = static_cast<WORD>(month);
    local.wDay = static_cast<WORD>(day);
    local.wHour = static_cast<WORD>(hour);
    local.wMinute = static_cast<WORD>(minute);
    local.wSecond = static_cast<WORD>(second);
    FILETIME local_time{};
    FILETIME utc{};
    if (!SystemTimeToFileTime(&local, &local_time) || !LocalFileTimeToFileTime(&local_time, &utc)) return false;
    // Backup semantics open folders too.
    win::UniqueFile file(CreateFileW(win::WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // Only the last-write time is set; the null creation and access pointers leave those times
    // unchanged.
    return file && SetFileTime(file.get(), nullptr, nullptr, &utc) != 0;
  }
};

}  // namespace

// A function-local static, so one instance is built on the first call, its initialization is
// thread-safe, and every caller shares it.
FileOpsService& SystemFileOps() {
  static Win32FileOps files;
  return files;
}

}  // namespace karvo
