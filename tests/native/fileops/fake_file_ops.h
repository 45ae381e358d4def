// An in-memory file tree behind FileOpsService: files, folders and folder links (whose listing is
// their target's, as the system shows it), with the system's refusals: a read-only file is not
// deleted, a folder that is not empty is not removed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/fileops/file_ops_service.h"

namespace karvo::testing {

class FakeFileOps final : public FileOpsService {
 public:
  void AddFolder(const std::string& path, uint32_t attributes = 16) { nodes_[path] = {attributes | 16, {}}; }
  void AddFile(const std::string& path, uint32_t attributes = 32) { nodes_[path] = {attributes, {}}; }
  void AddFolderLink(const std::string& path, const std::string& target) { nodes_[path] = {16 | 0x400, target}; }
  bool Exists(const std::string& path) const { return nodes_.count(path) != 0; }
  // Paths that refuse every change.
  std::vector<std::string> locked;
  std::vector<std::string> set_times;  // "path=yyyy/mm/dd hh:nn:ss"

  std::optional<uint32_t> Attributes(std::string_view path) override;
  bool SetAttributes(std::string_view path, uint32_t attributes) override;
  std::vector<TreeItem> ListFolder(std::string_view folder) override;
  bool RemoveFile(std::string_view path) override;
  bool RemoveFolder(std::string_view path) override;
  bool Rename(std::string_view from, std::string_view to) override;
  bool CreateFolder(std::string_view path) override;
  bool SetLastWriteTime(std::string_view path, int year, int month, int day, int hour, int minute, int second) override;

 private:
  struct Node {
    uint32_t attributes = 0;
    std::string link_target;
  };
  bool Locked(std::string_view path) const;
  bool HasChildren(const std::string& path) const;
  std::map<std::string, Node> nodes_;
};

}  // namespace karvo::testing
