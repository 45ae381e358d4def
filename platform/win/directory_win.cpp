// Reading folders through FindFirstFileExW with the basic information level and large fetches.
#include <windows.h>

#include "platform/directory.h"
#include "platform/dos_time.h"
#include "platform/text/paths.h"
#include "platform/text/utf.h"
#include "platform/win/error_mode.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

uint64_t Ticks(const FILETIME& time) { return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime; }

// FileTimeToLocalFileTime applies the bias in force now to every time stamp; taking it once per
// folder gives the same results without a call per item.
int64_t CurrentLocalBias() {
  FILETIME utc;
  GetSystemTimeAsFileTime(&utc);
  FILETIME local;
  FileTimeToLocalFileTime(&utc, &local);
  return static_cast<int64_t>(Ticks(local) - Ticks(utc));
}

class FindEnumeration final : public FolderEnumeration {
 public:
  FindEnumeration(win::UniqueFind find, const WIN32_FIND_DATAW& first)
      : find_(std::move(find)), data_(first), pending_(true), bias_(CurrentLocalBias()) {}
  FindEnumeration() = default;  // an empty folder

  bool Next(FolderItem& item) override {
    if (!find_) return false;
    if (!pending_ && !FindNextFileW(find_.get(), &data_)) return false;
    pending_ = false;
    item.name = Utf16ToUtf8(reinterpret_cast<const char16_t*>(data_.cFileName));
    item.attributes = data_.dwFileAttributes;
    item.size = static_cast<uint64_t>(data_.nFileSizeHigh) << 32 | data_.nFileSizeLow;
    if (item.attributes & FILE_ATTRIBUTE_DIRECTORY) item.size = 0;
    item.dos_time =
        DosTimeFromFileTime(static_cast<uint64_t>(static_cast<int64_t>(Ticks(data_.ftLastWriteTime)) + bias_));
    return true;
  }

 private:
  win::UniqueFind find_;
  WIN32_FIND_DATAW data_{};
  bool pending_ = false;
  int64_t bias_ = 0;
};

class Win32Folders final : public FolderService {
 public:
  std::unique_ptr<FolderEnumeration> Enumerate(std::string_view folder) override {
    win::QuietDriveErrors quiet;
    WIN32_FIND_DATAW data;
    win::UniqueFind find(FindFirstFileExW(win::WidePath(JoinPath(folder, "*")).c_str(), FindExInfoBasic, &data,
                                          FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (find) return std::make_unique<FindEnumeration>(std::move(find), data);
    // A folder with nothing in it at all (an empty drive root) has no first item to give.
    if (GetLastError() == ERROR_FILE_NOT_FOUND && IsFolder(folder)) return std::make_unique<FindEnumeration>();
    return nullptr;
  }

  bool IsFolder(std::string_view path) override {
    win::QuietDriveErrors quiet;
    std::string full(path);
    if (full.size() == 2 && full[1] == ':') full += '\\';  // "C:" alone would mean C's current folder
    const DWORD attributes = GetFileAttributesW(win::WidePath(full).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }

  bool SetCurrentFolder(std::string_view path) override {
    win::QuietDriveErrors quiet;
    return SetCurrentDirectoryW(win::WidePath(path).c_str()) != 0;
  }
};

}  // namespace

FolderService& SystemFolders() {
  static Win32Folders folders;
  return folders;
}

}  // namespace karvo
