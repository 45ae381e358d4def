// Reading folders: the enumeration of one folder's items and the process's current folder, as an
// interface (Win32 in the programs, a fake folder tree in the native tests). Paths are UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace karvo {

// Attribute bits as Windows gives them and the panes keep them.
constexpr uint32_t kAttrReadOnly = 1;
constexpr uint32_t kAttrHidden = 2;
constexpr uint32_t kAttrSystem = 4;
constexpr uint32_t kAttrFolder = 16;
constexpr uint32_t kAttrArchive = 32;

struct FolderItem {
  std::string name;         // exactly as enumerated, "." and ".." included
  uint64_t size = 0;        // bytes; 0 for folders
  uint32_t attributes = 0;  // kAttr* bits (and any others the system sets)
  int32_t dos_time = 0;     // last write time, local, packed DOS date-time; 0 when outside 1980-2107
};

class FolderEnumeration {
 public:
  virtual ~FolderEnumeration() = default;
  // The next item in the system's order, written over `item` (its buffers are reused); false at the end.
  virtual bool Next(FolderItem& item) = 0;
};

class FolderService {
 public:
  virtual ~FolderService() = default;
  // Every item of `folder` (hidden and system ones too); nullptr when the folder cannot be opened.
  virtual std::unique_ptr<FolderEnumeration> Enumerate(std::string_view folder) = 0;
  // Whether `path` names a folder that exists (any length of path).
  virtual bool IsFolder(std::string_view path) = 0;
  // Sets the process's current folder, which programs started from a pane inherit. False when the
  // system refuses (a missing folder, or a path too long for a current folder).
  virtual bool SetCurrentFolder(std::string_view path) = 0;
};

// The real folders (Win32 in the programs).
FolderService& SystemFolders();

}  // namespace karvo
