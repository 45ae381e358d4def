// The shell icons of a pane: the jobs queued while painting rows whose icon is not cached yet, and the
// two caches they fill (up to 200 extensions; every "EXE", "COM" and "LNK" file by its name). Images
// are numbered by the view's image lists; a new folder read empties both caches.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace karvo {

struct IconJob {
  std::string name;
  std::string ext;
  int row = 0;  // the entry's index
};

enum class IconCacheKind { Extension, File };

class IconCache {
 public:
  static constexpr size_t kExtensionLimit = 200;

  // Programs and shortcuts have icons of their own; every other file shares its extension's.
  static IconCacheKind KindOf(std::string_view ext);
  // The cached image of an entry, if any.
  std::optional<int> Find(std::string_view name, std::string_view ext) const;
  // Where a freshly fetched icon goes: into the per-file cache, into the extension cache while it holds
  // 199 icons or fewer, or nowhere (drawn without being cached).
  std::optional<IconCacheKind> PlaceFor(std::string_view ext) const;
  void Store(std::string_view name, std::string_view ext, int image);
  void Clear();
  size_t ExtensionCount() const { return by_extension_.size(); }
  size_t FileCount() const { return by_file_.size(); }

 private:
  std::unordered_map<std::string, int> by_extension_;  // upper-cased extension
  std::unordered_map<std::string, int> by_file_;       // upper-cased name
};

// The jobs of the current paint; a new paint drops what the last one left.
class IconJobQueue {
 public:
  void Queue(IconJob job) { jobs_.push_back(std::move(job)); }
  std::optional<IconJob> Next();
  void Drop() {
    jobs_.clear();
    next_ = 0;
  }
  bool Empty() const { return next_ >= jobs_.size(); }
  size_t Size() const { return jobs_.size() - next_; }

 private:
  std::vector<IconJob> jobs_;
  size_t next_ = 0;
};

}  // namespace karvo
