// The file search of "ファイル検索": a breadth-first walk from a start folder that reports every name
// matching the typed pattern, or in junk mode every name matching one of the junk masks. It runs on any
// thread; a stop flag ends it between two items.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/directory.h"

namespace karvo {

struct FileSearchSpec {
  std::string start;    // the start folder
  std::string pattern;  // normal mode: the name pattern ("*" and "?")
  bool junk = false;
  std::vector<std::string> junk_masks;  // junk mode
};

// Walks `spec.start` and its subfolders breadth first and hands each match, as folder + "\" + name, to
// `found`. Answers false when `stop` ended the walk.
bool SearchFiles(FolderService& folders, const FileSearchSpec& spec, const std::atomic<bool>& stop,
                 const std::function<void(std::string path)>& found);

}  // namespace karvo
