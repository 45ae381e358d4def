// The function and flag numbers of a shell file operation, as the file operations and the archive panes
// hand them to the one shell call (the values of the system's FO_* and FOF_* combinations).
#pragma once

#include <string_view>

namespace karvo {

enum ShellFunction : unsigned { kShellMove = 1, kShellCopy = 2, kShellDelete = 3 };

inline constexpr int kShellNoFlags = 0;
inline constexpr int kShellSilent = 20;  // no confirmation, no progress
inline constexpr int kShellRenameOnCollision = 24;
inline constexpr int kShellRecycle = 64;
inline constexpr int kShellRecycleSilent = 80;
inline constexpr int kShellSilentMakeFolders = 532;

// Target "nil" (or empty) means none.
inline constexpr std::string_view kNoTarget = "nil";

}  // namespace karvo
