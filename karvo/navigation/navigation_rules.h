// The text rules of folder navigation: what a typed path means, the path history, and the jump list
// (its limit, the name offered for a folder, moving entries and choosing one by its initial letter).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/settings/karvo_settings.h"

namespace karvo::navigation {

inline constexpr size_t kPathHistoryLength = 10;

// "パス変更": exactly "ftp" opens the FTP dialog; any other text is a folder, one character being a
// drive letter (the drive's current folder).
struct PathInput {
  bool ftp = false;
  std::string folder;
};
PathInput ParsePathInput(std::string_view text);

// The folder now entered goes to the front of the path history; every entry equal to it ignoring case
// goes. The history keeps its length (empty entries at the end).
void RememberPath(std::vector<std::string>& history, std::string_view folder, size_t length = kPathHistoryLength);

// The name offered for a new jump entry: the folder's last component, the whole folder for a drive root.
std::string JumpNameOf(std::string_view folder);
// The folder as a jump entry keeps it: without its trailing backslash.
std::string JumpPathOf(std::string_view folder);
bool CanAddJump(const JumpList& list);

// Moves entry `index` to the top; the entries above it move down one place.
void MoveJumpToTop(std::vector<JumpEntry>& entries, size_t index);
// Swaps entry `index` with its neighbour above (up) or below; answers the entry's new index (unchanged
// at the ends).
size_t SwapJump(std::vector<JumpEntry>& entries, size_t index, bool up);

// A key pressed in the jump list: the next entry after `selected` (wrapping to the top once) whose name's
// first character, upper-cased, is `key`; `jump` when exactly one name begins with it.
struct InitialPick {
  size_t index = 0;
  bool jump = false;
};
std::optional<InitialPick> PickByInitial(const std::vector<JumpEntry>& entries, std::optional<size_t> selected,
                                         unsigned key);

// Where a jump goes: the entry's folder when it can be entered, else its drive's root, else `own`.
std::string JumpTarget(std::string_view folder, std::string_view own,
                       const std::function<bool(std::string_view)>& can_enter);

}  // namespace karvo::navigation
