// Temporary test folders (see temp_folder.h).
#include "tests/support/win/temp_folder.h"

#include <windows.h>

#include <atomic>

#include "platform/text/paths.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"

namespace karvo::testing {

// The name joins the process ID and a counter shared by all TempFolder objects of the process; for
// example the third folder of process 412 ends in "karvo-test-412-2".
TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  wchar_t base[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, base);
  path_ = JoinPath(win::Utf8(base),
                   "karvo-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++));
  // A folder left by an earlier process with the same ID is removed first.
  RemoveTree(path_);
  CreateDirectoryW(win::WidePath(path_).c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveTree(path_); }

std::string TempFolder::File(std::string_view name) const { return JoinPath(path_, name); }

// Depth first: files are made writable and deleted, subfolders removed recursively, then the
// folder itself; a path that cannot be listed still goes to RemoveDirectoryW.
void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAW data;
  win::UniqueFind find(FindFirstFileW(win::WidePath(JoinPath(path, "*")).c_str(), &data));
  if (find) {
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::string child = JoinPath(path, win::Utf8(name));
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        SetFileAttributesW(win::WidePath(child).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(win::WidePath(child).c_str());
      }
    } while (FindNextFileW(find.get(), &data));
  }
  // The search handle is closed before RemoveDirectoryW runs on the folder it was listing.
  find.reset();
  RemoveDirectoryW(win::WidePath(path).c_str());
}

}  // namespace karvo::testing
