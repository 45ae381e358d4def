// The kinds of folder a pane can show, told apart by the text of its path.
#pragma once

#include <string>
#include <string_view>

namespace karvo {

inline constexpr std::string_view kNetRoot = "<NET>";

enum class PanePathKind {
  Empty,
  NetRoot,      // "<NET>": every server of the network
  Server,       // "\\SERVER": its shares
  ShareRoot,    // "\\SERVER\share"
  DeepNetwork,  // "\\SERVER\share\folder..."
  Drive,        // "C:\", "C:\folder..."
};

PanePathKind PanePathKindOf(std::string_view path);

// Pseudo-folders are listed from the network, not read as folders.
inline bool IsNetworkPseudoFolder(PanePathKind kind) {
  return kind == PanePathKind::NetRoot || kind == PanePathKind::Server;
}

// "\\SERVER" of a network path; the path itself otherwise.
std::string ServerPathOf(std::string_view path);
// "\\SERVER\share" of a share root or a deeper network path; the path itself otherwise.
std::string ShareRootOf(std::string_view path);
// "C:\" of a drive path; the path itself when it names no drive.
std::string DriveRootOf(std::string_view path);

}  // namespace karvo
