// The file services that pure code needs, as an interface: the Win32 implementation is the real one,
// tests use an in-memory one. Paths are UTF-8 Windows paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace karvo {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The whole file as bytes; nullopt when it does not exist or cannot be read.
  virtual std::optional<std::string> ReadFile(std::string_view path) = 0;
  // Writes to a temporary file beside `path` and renames it over the old file, so a crash never leaves
  // half a file. False when any step fails (the old file is then untouched).
  virtual bool WriteFileAtomic(std::string_view path, std::string_view bytes) = 0;
  virtual bool FileExists(std::string_view path) = 0;
  virtual bool FolderExists(std::string_view path) = 0;
  // Creates one folder; true when it exists afterwards.
  virtual bool CreateFolder(std::string_view path) = 0;
  virtual bool RemoveFile(std::string_view path) = 0;
};

// The program's real file system (Win32 in the programs).
FileSystem& SystemFileSystem();

}  // namespace karvo
