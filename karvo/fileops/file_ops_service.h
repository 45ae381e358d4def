// The file changes the single-folder operations make (delete, rename, make folder, attributes, time
// stamps), as an interface: Win32 in the program, a fake in the native tests. Paths are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

// Set on a junction or a symbolic link: the entry is a link, not the thing it points to.
constexpr uint32_t kAttrReparsePoint = 0x400;
constexpr uint32_t kAttrNormal = 0x80;

struct TreeItem {
  std::string name;  // without the folder, never "." or ".."
  uint32_t attributes = 0;
};

class FileOpsService {
 public:
  virtual ~FileOpsService() = default;
  // The attributes of the file, folder or link itself; nullopt when nothing is there.
  virtual std::optional<uint32_t> Attributes(std::string_view path) = 0;
  virtual bool SetAttributes(std::string_view path, uint32_t attributes) = 0;
  // The items of one folder ("." and ".." left out); empty when it cannot be read.
  virtual std::vector<TreeItem> ListFolder(std::string_view folder) = 0;
  virtual bool RemoveFile(std::string_view path) = 0;
  // Removes an empty folder, or a folder link itself (never its target's contents).
  virtual bool RemoveFolder(std::string_view path) = 0;
  virtual bool Rename(std::string_view from, std::string_view to) = 0;
  virtual bool CreateFolder(std::string_view path) = 0;
  // Sets the last write time (local, "yyyy/mm/dd hh:nn:ss" parts) of a file or folder opened for
  // writing; false when it cannot be opened.
  virtual bool SetLastWriteTime(std::string_view path, int year, int month, int day, int hour, int minute,
                                int second) = 0;
};

// The real file system (Win32 in the program).
FileOpsService& SystemFileOps();

}  // namespace karvo
