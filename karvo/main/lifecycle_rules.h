// The decisions of the main window's life: which start folder each pane gets, what a close request
// does, what the exit commands do, and the log banner written at the first show.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

// The command-line argument for a pane (0 left, 1 right), as given; nothing when there is none.
// Whether it is taken as a folder (the "$" rule) is ChooseStartFolder's decision.
std::optional<std::string_view> PaneArgument(const std::vector<std::string>& arguments, int pane);

// After the start folders are chosen: when the left one is "No" (never stored) both panes start at the
// first fixed drive's root; otherwise a folder that cannot be listed starts there.
struct StartFolders {
  std::string left;
  std::string right;
  bool operator==(const StartFolders&) const = default;
};
StartFolders FallBackStartFolders(StartFolders chosen, std::string_view first_fixed_root,
                                  const std::function<bool(std::string_view)>& can_list);

// What a close request does, after the registry values have been written.
enum class CloseAction {
  HideResident,   // resident mode: minimise and hide, keep running
  KeepForEditor,  // the editor holds a modified text: say so and stay
  AskToExit,      // ask "KARVOを終了しますか？"; Cancel stays
  Close,          // close for good
};
struct CloseState {
  bool resident = false;
  bool editor_modified = false;  // the editor panel is shown and its text is modified
  bool exit_check = true;        // setting "ExitChk"
};
CloseAction DecideClose(const CloseState& state);

// What an exit command does once `LeaveArchive` has said the active pane was not in an archive.
enum class ExitAction { CancelCopy, Ignore, Close };
ExitAction DecideExit(bool copy_bar_shown, bool operation_busy);

}  // namespace karvo
