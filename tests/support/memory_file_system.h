// An in-memory file system for tests: files and folders keyed by path (case-insensitive, as on Windows),
// with switches that make writes fail.
#pragma once

#include <map>
#include <set>

#include "platform/file_system.h"

namespace karvo::testing {

class MemoryFileSystem final : public FileSystem {
 public:
  std::optional<std::string> ReadFile(std::string_view path) override;
  bool WriteFileAtomic(std::string_view path, std::string_view bytes) override;
  bool FileExists(std::string_view path) override;
  bool FolderExists(std::string_view path) override;
  bool CreateFolder(std::string_view path) override;
  bool RemoveFile(std::string_view path) override;

  void Put(std::string_view path, std::string_view bytes) { files_[Key(path)] = std::string(bytes); }
  void SetReadOnly(std::string_view path) { read_only_.insert(Key(path)); }
  size_t write_count() const { return write_count_; }

 private:
  static std::string Key(std::string_view path);

  std::map<std::string, std::string> files_;
  std::set<std::string> folders_;
  std::set<std::string> read_only_;
  size_t write_count_ = 0;
};

}  // namespace karvo::testing
