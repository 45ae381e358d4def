// In-memory folder tree (see fake_folder_tree.h).
#include "tests/support/fake_folder_tree.h"

#include <algorithm>

#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"

namespace karvo::testing {
namespace {

// A drive root is a two-character key ending in a colon; a network path counts as a root while it
// has at most three backslashes, so "\\srv" and "\\srv\share" are roots and "\\srv\share\dir"
// (four) is not.
bool IsRoot(std::string_view key) {
  if (key.size() == 2 && key[1] == ':') return true;  // "c:"
  return key.starts_with("\\\\") && std::count(key.begin(), key.end(), '\\') <= 3;
}

// Gives out a list fixed when Enumerate built it, one item per Next in order, and false once all
// are given, so later changes to the tree do not reach an enumeration already open.
class ListEnumeration final : public FolderEnumeration {
 public:
  explicit ListEnumeration(std::vector<FolderItem> items) : items_(std::move(items)) {}
  bool Next(FolderItem& item) override {
    if (next_ >= items_.size()) return false;
    item = items_[next_++];
    return true;
  }

 private:
  std::vector<FolderItem> items_;
  size_t next_ = 0;
};

}  // namespace

// Every folder lookup goes through this key: the path after StripTailYen, lowered in ASCII, so
// paths that differ only in ASCII case or in that trailing part name one folder.
std::string FakeFolderTree::Key(std::string_view path) { return AsciiLowered(StripTailYen(path)); }

// An existing folder is returned untouched; a missing non-root is made through AddFolder, which
// also lists it in its parent, while a missing root is only registered and never lists dots.
FakeFolderTree::Folder& FakeFolderTree::Ensure(std::string_view path) {
  const std::string key = Key(path);
  auto found = folders_.find(key);
  if (found != folders_.end()) return found->second;
  if (!IsRoot(key)) AddFolder(path);
  Folder& folder = folders_[key];
  folder.dots = !IsRoot(key);
  return folder;
}

// A folder already known keeps its entry, attributes and time, and a second call adds no duplicate
// item. A root or an empty path is only registered, without dots and without a parent entry.
FakeFolderTree& FakeFolderTree::AddFolder(std::string_view path, uint32_t attributes, int32_t dos_time) {
  const std::string trimmed = StripTailYen(path);
  if (folders_.contains(Key(trimmed))) return *this;
  if (IsRoot(Key(trimmed)) || trimmed.empty()) {
    folders_[Key(trimmed)].dots = false;
    return *this;
  }
  // Parents come into being on the way up: AddFolder("C:\A\B") ensures "C:\A", which ensures the
  // root "c:", lists "A" there, and then lists "B" in "c:\a".
  Ensure(ParentPath(trimmed)).items.push_back({FileNamePart(trimmed), 0, attributes | kAttrFolder, dos_time});
  folders_[Key(trimmed)].dots = true;
  return *this;
}

// A file is only an item of its parent with the folder bit cleared; it gets no key of its own, so
// IsFolder is false for it, and adding it twice lists it twice.
FakeFolderTree& FakeFolderTree::AddFile(std::string_view path, uint64_t size, uint32_t attributes, int32_t dos_time) {
  Ensure(ParentPath(path)).items.push_back({FileNamePart(path), size, attributes & ~kAttrFolder, dos_time});
  return *this;
}

// The name is dropped from the parent's items ignoring ASCII case, then the folder and every key
// below it; the "\\" after the key keeps "c:\ab" when "c:\a" is removed. Locks stay in place.
void FakeFolderTree::Remove(std::string_view path) {
  const std::string key = Key(path);
  auto parent = folders_.find(Key(ParentPath(StripTailYen(path))));
  if (parent != folders_.end()) {
    std::erase_if(parent->second.items, [&](const FolderItem& item) {
      return AsciiLowered(item.name) == AsciiLowered(FileNamePart(StripTailYen(path)));
    });
  }
  std::erase_if(folders_, [&](const auto& entry) { return entry.first == key || entry.first.starts_with(key + "\\"); });
}

// Creates the folder, and any missing parents, when it is not known yet.
void FakeFolderTree::SetDotEntries(std::string_view path, bool listed) { Ensure(path).dots = listed; }

// Every call is counted, including those that fail; an unknown or locked folder gives null,
// otherwise "." and ".." come first when enabled, then the items in the order they were added.
std::unique_ptr<FolderEnumeration> FakeFolderTree::Enumerate(std::string_view folder) {
  ++enumerations_;
  const std::string key = Key(folder);
  auto found = folders_.find(key);
  if (found == folders_.end() || locked_.contains(key)) return nullptr;
  std::vector<FolderItem> items;
  if (found->second.dots) {
    items.push_back({".", 0, kAttrFolder, 0});
    items.push_back({"..", 0, kAttrFolder, 0});
  }
  items.insert(items.end(), found->second.items.begin(), found->second.items.end());
  return std::make_unique<ListEnumeration>(std::move(items));
}

bool FakeFolderTree::IsFolder(std::string_view path) { return folders_.contains(Key(path)); }

// The path is stored as given, not as its key; unknown and locked folders are refused and leave
// the current folder as it was.
bool FakeFolderTree::SetCurrentFolder(std::string_view path) {
  if (!IsFolder(path) || locked_.contains(Key(path))) return false;
  current_ = path;
  return true;
}

}  // namespace karvo::testing
