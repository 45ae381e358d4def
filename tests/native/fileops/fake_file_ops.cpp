// The in-memory file tree (see fake_file_ops.h).
#include "tests/native/fileops/fake_file_ops.h"

#include <algorithm>
#include <cstdio>

namespace karvo::testing {

// Exact string match against locked, so letter case and trailing backslashes must agree.
bool FakeFileOps::Locked(std::string_view path) const {
  return std::find(locked.begin(), locked.end(), path) != locked.end();
}

// Every key beginning with path plus a backslash sorts after that string and is contiguous in the
// map. The first key above it is therefore a child exactly when it starts with that prefix.
// "C:\w\t2" does not count for "C:\w\t", because '2' is not a backslash.
bool FakeFileOps::HasChildren(const std::string& path) const {
  const auto next = nodes_.upper_bound(path + "\\");
  return next != nodes_.end() && next->first.starts_with(path + "\\");
}

std::optional<uint32_t> FakeFileOps::Attributes(std::string_view path) {
  const auto node = nodes_.find(std::string(path));
  if (node == nodes_.end()) return std::nullopt;
  return node->second.attributes;
}

// Bits 16 and 0x400 are kept from the node, and the rest come from the argument minus 0x80. For
// example, setting ro.txt (1) to 0 gives 0, which is stored as 0x80. Setting a 16|2 folder to 0
// leaves 16.
bool FakeFileOps::SetAttributes(std::string_view path, uint32_t attributes) {
  const auto node = nodes_.find(std::string(path));
  if (node == nodes_.end() || Locked(path)) return false;
  const uint32_t kept = node->second.attributes & (16 | 0x400);
  node->second.attributes = kept | (attributes & ~uint32_t{0x80});
  if (node->second.attributes == 0) node->second.attributes = 0x80;  // as the system reports it
  return true;
}

// A link is followed one level to its target's key. Only direct children are returned, by relative
// name in byte order.
std::vector<TreeItem> FakeFileOps::ListFolder(std::string_view folder) {
  std::string real(folder);
  if (const auto node = nodes_.find(real); node != nodes_.end() && !node->second.link_target.empty())
    real = node->second.link_target;
  std::vector<TreeItem> items;
  const std::string prefix = real + "\\";
  for (auto it = nodes_.lower_bound(prefix); it != nodes_.end() && it->first.starts_with(prefix); ++it) {
    const std::string rest = it->first.substr(prefix.size());
    if (rest.find('\\') == std::string::npos) items.push_back({rest, it->second.attributes});
  }
  return items;
}

// Bits 1 and 16 refuse removal, so folders and links never go through here, and a read-only file
// needs its attributes reset first.
bool FakeFileOps::RemoveFile(std::string_view path) {
  const auto node = nodes_.find(std::string(path));
  if (node == nodes_.end() || Locked(path) || (node->second.attributes & (1 | 16)) != 0) return false;
  nodes_.erase(node);
  return true;
}

// A link's children live under its target's key, so erasing the link node leaves the target
// untouched.
bool FakeFileOps::RemoveFolder(std::string_view path) {
  const auto node = nodes_.find(std::string(path));
  if (node == nodes_.end() || Locked(path) || (node->second.attributes & 16) == 0) return false;
  if (node->second.link_target.empty() && HasChildren(node->first)) return false;
  nodes_.erase(node);
  return true;
}

// Only the node itself moves; keys below from keep their old paths.
bool FakeFileOps::Rename(std::string_view from, std::string_view to) {
  const auto node = nodes_.find(std::string(from));
  if (node == nodes_.end() || Locked(from) || nodes_.count(std::string(to))) return false;
  const Node moved = node->second;
  nodes_.erase(node);
  nodes_[std::string(to)] = moved;
  return true;
}

bool FakeFileOps::CreateFolder(std::string_view path) {
  if (nodes_.count(std::string(path))) return false;
  AddFolder(std::string(path));
  return true;
}

// Only records the time in set_times; the node is unchanged.
bool FakeFileOps::SetLastWriteTime(std::string_view path, int year, int month, int day, int hour, int minute,
                                   int second) {
  if (!nodes_.count(std::string(path)) || Locked(path)) return false;
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  set_times.push_back(std::string(path) + "=" + text);
  return true;
}

}  // namespace karvo::testing
