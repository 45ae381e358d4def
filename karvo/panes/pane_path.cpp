// Kinds of pane folder (see pane_path.h).
#include "karvo/panes/pane_path.h"

#include <algorithm>

#include "platform/text/paths.h"

namespace karvo {
namespace {

// The path up to (not including) its n-th backslash, or the whole path when it has fewer.
std::string_view BeforeBackslash(std::string_view path, int n) {
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '\\' && --n == 0) return path.substr(0, i);
  }
  return path;
}

}  // namespace

PanePathKind PanePathKindOf(std::string_view path) {
  if (path.empty()) return PanePathKind::Empty;
  if (path == kNetRoot) return PanePathKind::NetRoot;
  if (!path.starts_with("\\\\")) return PanePathKind::Drive;
  const std::string trimmed = StripTailYen(path);
  switch (std::count(trimmed.begin(), trimmed.end(), '\\')) {
    case 2: return PanePathKind::Server;
    case 3: return PanePathKind::ShareRoot;
    default: return PanePathKind::DeepNetwork;
  }
}

std::string ServerPathOf(std::string_view path) {
  if (!path.starts_with("\\\\")) return std::string(path);
  return std::string(BeforeBackslash(path, 3));
}

std::string ShareRootOf(std::string_view path) {
  if (!path.starts_with("\\\\")) return std::string(path);
  return std::string(BeforeBackslash(path, 4));
}

std::string DriveRootOf(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return std::string(path.substr(0, 2)) + "\\";
  return std::string(path);
}

}  // namespace karvo
