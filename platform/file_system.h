// The file services that pure code needs, as an interface: the Win32 implementation is the real one,
// tests use an in-memory one. Paths are UTF-8 Windows paths.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace karvo {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The whole file as bytes; nullopt when it does not exist or cannot be read.
  virtual std::optional<std::string> ReadFile(std::string_view path) = 0;
  // The same into `bytes`, whose memory is reused: for reading many files one after another. False
  // (`bytes` then unspecified) when the file cannot be read.
  virtual bool ReadFileInto(std::string_view path, std::string& bytes) {
    std::optional<std::string> read = ReadFile(path);
    if (!read) return false;
    bytes = std::move(*read);
    return true;
  }
  // The same, block by block, for a reader that works on the bytes while the rest is read: after each
  // block, `arrived(data, filled, size)` with the bytes [0, filled) of the file in `data`, which has room
  // for the `size` bytes the file holds and stays where it is (it is `bytes.data()`) until the read is
  // over. False (`bytes` then unspecified) when the file cannot be read.
  virtual bool ReadFileInBlocks(std::string_view path, std::string& bytes,
                                const std::function<void(char* data, size_t filled, size_t size)>& arrived) {
    if (!ReadFileInto(path, bytes)) return false;
    if (!bytes.empty()) arrived(bytes.data(), bytes.size(), bytes.size());
    return true;
  }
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
