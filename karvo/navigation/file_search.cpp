// The breadth-first file search (see file_search.h).
#include "karvo/navigation/file_search.h"

#include <memory>
#include <optional>

#include "karvo/navigation/selection_rules.h"
#include "platform/text/paths.h"

namespace karvo {

bool SearchFiles(FolderService& folders, const FileSearchSpec& spec, const std::atomic<bool>& stop,
                 const std::function<void(std::string path)>& found) {
  std::optional<selection::NamePattern> pattern;
  // In junk mode no pattern is made and names are tested against the junk masks instead; an empty
  // mask list then matches nothing.
  if (!spec.junk) pattern.emplace(spec.pattern);
  std::vector<std::string> queue{StripTailYen(spec.start)};
  FolderItem item;
  // The queue grows while it is walked, so it is read by index: push_back may move its storage.
  // Every item of one folder is read before any of its subfolders.
  for (size_t next = 0; next < queue.size(); ++next) {
    // The stop flag is read once per folder, so a stop takes effect after the current folder's
    // items are done.
    if (stop.load(std::memory_order_relaxed)) return false;
    const std::string folder = queue[next];
    const std::unique_ptr<FolderEnumeration> items = folders.Enumerate(folder);
    // A folder that cannot be enumerated is skipped and the walk goes on.
    if (!items) continue;
    while (items->Next(item)) {
      if (item.name == "." || item.name == "..") continue;
      // Folders are queued and are also tested below, so a folder whose name matches is reported
      // too.
      if (item.attributes & kAttrFolder) queue.push_back(JoinPath(folder, item.name));
      bool match = false;
      if (pattern) {
        match = pattern->Matches(item.name);
      } else {
        for (const std::string& mask : spec.junk_masks) {
          if (selection::IsJunk(item.name, mask)) {
            match = true;
            break;
          }
        }
      }
      if (match) found(JoinPath(folder, item.name));
    }
  }
  return true;
}

}  // namespace karvo
