// Deleting without the shell (see delete_list.h).
#include "karvo/fileops/delete_list.h"

#include "karvo/common/log_lines.h"
#include "platform/directory.h"
#include "platform/text/paths.h"

namespace karvo {
namespace {

// Lists and deletes file trees through FileOpsService, so the same code runs on the real disk and
// on a fake. ListTree reads one folder at a time and adds matching entries to a caller-owned
// vector. It can clear read-only and hidden bits as it goes, and it adds each folder before
// recursing into it, so a parent always comes before its contents. DeleteList first tries each
// path as a file. When that fails, it lists the whole tree and removes the entries in reverse
// order, so contents go before their folder. Last it removes the folder itself and judges success
// by whether the path is still there.
bool IsFolderLink(uint32_t attributes) {
  return (attributes & kAttrFolder) != 0 && (attributes & kAttrReparsePoint) != 0;
}

// Attributes of 0 and exactly kAttrNormal both count as plain; a value with any other bit set does
// not.
bool IsPlain(uint32_t attributes) { return attributes == 0 || attributes == kAttrNormal; }

// Removes one listed entry: as a file, and when that fails as a (by now empty) folder or folder link.
bool RemoveEntry(FileOpsService& files, const std::string& entry) {
  // Folder entries end in "\" when listed with slash_folders, and the trailing backslash is
  // stripped before either removal is tried.
  const std::string path = StripTailYen(entry);
  return files.RemoveFile(path) || files.RemoveFolder(path);
}

}  // namespace

void ListTree(FileOpsService& files, std::string_view folder, const ListTreeOptions& options,
              std::vector<std::string>& list, bool clear_first) {
  if (clear_first) list.clear();
  for (TreeItem& item : files.ListFolder(StripTailYen(folder))) {
    const std::string path = JoinPath(folder, item.name);
    if (options.clear_read_only && (item.attributes & (kAttrReadOnly | kAttrHidden)) != 0) {
      item.attributes &= ~(kAttrReadOnly | kAttrHidden);
      // The cleared value is stored back into item.attributes, so the listing and recursion checks
      // below see it. Clearing the only set bits leaves 0, which is written as kAttrNormal
      // instead.
      files.SetAttributes(path, item.attributes == 0 ? kAttrNormal : item.attributes);
    }
    const bool folder_item = (item.attributes & kAttrFolder) != 0;
    // With attribute_mask 0xFFFFFFFF any entry that has a bit set matches, and include_plain adds
    // those whose attributes are 0.
    if ((item.attributes & options.attribute_mask) != 0 || (options.include_plain && IsPlain(item.attributes)))
      list.push_back(folder_item && options.slash_folders ? path + "\\" : path);
    // Recursion happens after the folder's own path was pushed. DeleteList relies on this order
    // when it walks the list backwards.
    if (folder_item && options.recurse && (options.enter_links || !IsFolderLink(item.attributes)))
      ListTree(files, path, options, list, false);
  }
}

int DeleteList(FileOpsService& files, Prompter& prompter, const LogWriter& log, const std::vector<std::string>& paths) {
  int failures = 0;
  for (const std::string& path : paths) {
    // A ".." entry is never deleted.
    if (FileNamePart(path) == "..") continue;
    const uint32_t attributes = files.Attributes(path).value_or(0);
    // Only archive is kept, plus the reparse bit if the entry had it, so read-only, hidden and
    // system no longer block the removal. A path that does not exist reads as attributes 0.
    files.SetAttributes(path, kAttrArchive | (attributes & kAttrReparsePoint));
    if (files.RemoveFile(path)) {
      log(log_line::Delete(path, true));
      continue;
    }
    // A folder link is never listed, so nothing reached through it is deleted; the RemoveFolder
    // call below then removes only the link.
    if (!IsFolderLink(attributes)) {
      std::vector<std::string> tree;
      ListTreeOptions all;
      all.attribute_mask = 0xFFFFFFFFu;
      all.include_plain = true;
      all.clear_read_only = true;
      all.slash_folders = true;
      all.recurse = true;
      ListTree(files, path, all, tree, true);
      // Walking backwards deletes the deepest entries first, because ListTree put every folder
      // ahead of what it contains.
      for (auto entry = tree.rbegin(); entry != tree.rend(); ++entry)
        log(log_line::Delete(*entry, RemoveEntry(files, *entry)));
    }
    files.RemoveFolder(path);
    // Success is judged by whether anything is left at the path, not by the return values. A file
    // or folder that survived every attempt is logged, reported once and counted.
    if (files.Attributes(path)) {
      log(log_line::Delete(path, false));
      prompter.Inform(std::string(kDeleteFailedMessage));
      ++failures;
    }
  }
  return failures;
}

}  // namespace karvo
