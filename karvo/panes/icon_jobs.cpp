// The shell icons of a pane (see icon_jobs.h).
#include "karvo/panes/icon_jobs.h"

#include "platform/text/ascii_case.h"

namespace karvo {

// EXE, COM and LNK files are cached by their whole name; every other file is cached by its
// extension.
IconCacheKind IconCache::KindOf(std::string_view ext) {
  for (std::string_view own : {"EXE", "COM", "LNK"}) {
    if (EqualsIgnoringAsciiCase(ext, own)) return IconCacheKind::File;
  }
  return IconCacheKind::Extension;
}

std::optional<int> IconCache::Find(std::string_view name, std::string_view ext) const {
  const auto& cache = KindOf(ext) == IconCacheKind::File ? by_file_ : by_extension_;
  // Keys are upper-cased here as in Store, so "a.exe" finds an entry stored for "A.EXE".
  const auto found = cache.find(AsciiUppered(KindOf(ext) == IconCacheKind::File ? name : ext));
  if (found == cache.end()) return std::nullopt;
  return found->second;
}

std::optional<IconCacheKind> IconCache::PlaceFor(std::string_view ext) const {
  if (KindOf(ext) == IconCacheKind::File) return IconCacheKind::File;
  // The extension cache stops taking entries at kExtensionLimit, even for a key it already holds;
  // the per-file cache has no limit here.
  if (by_extension_.size() < kExtensionLimit) return IconCacheKind::Extension;
  return std::nullopt;
}

void IconCache::Store(std::string_view name, std::string_view ext, int image) {
  const std::optional<IconCacheKind> place = PlaceFor(ext);
  // When there is no place, the image is silently not stored.
  if (!place) return;
  if (*place == IconCacheKind::File) {
    by_file_[AsciiUppered(name)] = image;
  } else {
    by_extension_[AsciiUppered(ext)] = image;
  }
}

void IconCache::Clear() {
  by_extension_.clear();
  by_file_.clear();
}

std::optional<IconJob> IconJobQueue::Next() {
  if (Empty()) return std::nullopt;
  // The job is moved out and `next_` advanced; the moved-from entry stays in `jobs_`.
  return std::move(jobs_[next_++]);
}

}  // namespace karvo
