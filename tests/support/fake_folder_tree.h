// A folder tree in memory for the native tests of code that reads folders: drive and network paths,
// items in the order they were added (after "." and ".." in subfolders, as the system lists them),
// folders that cannot be opened, and the process's current folder.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/directory.h"

namespace karvo::testing {

class FakeFolderTree final : public FolderService {
 public:
  // Adds a folder or file and any missing parent folders. Paths are Windows paths ("C:\A\b.txt",
  // "\\SERVER\share\c.txt"); names compare ignoring ASCII case.
  FakeFolderTree& AddFolder(std::string_view path, uint32_t attributes = kAttrFolder, int32_t dos_time = 0);
  FakeFolderTree& AddFile(std::string_view path, uint64_t size = 0, uint32_t attributes = kAttrArchive,
                          int32_t dos_time = 0);
  // Removes a file, or a folder with everything in it.
  void Remove(std::string_view path);
  // The folder still exists but cannot be opened (no access).
  void Lock(std::string_view path) { locked_.insert(Key(path)); }
  // Whether a folder lists "." and ".." (subfolders do, drive roots and share roots do not by default).
  void SetDotEntries(std::string_view path, bool listed);

  std::unique_ptr<FolderEnumeration> Enumerate(std::string_view folder) override;
  bool IsFolder(std::string_view path) override;
  bool SetCurrentFolder(std::string_view path) override;

  const std::string& current_folder() const { return current_; }
  int enumerations() const { return enumerations_; }

 private:
  struct Folder {
    std::vector<FolderItem> items;
    bool dots = true;
  };
  static std::string Key(std::string_view path);
  Folder& Ensure(std::string_view path);

  std::map<std::string, Folder> folders_;
  std::set<std::string> locked_;
  std::string current_;
  int enumerations_ = 0;
};

}  // namespace karvo::testing
