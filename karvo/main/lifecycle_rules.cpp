// The decisions of the main window's life (see lifecycle_rules.h).
#include "karvo/main/lifecycle_rules.h"

#include "karvo/settings/karvo_settings.h"

namespace karvo {

// Negative or out-of-range panes give nothing. The view points into `arguments`, so the vector
// must outlive it.
std::optional<std::string_view> PaneArgument(const std::vector<std::string>& arguments, int pane) {
  if (pane < 0 || static_cast<size_t>(pane) >= arguments.size()) return std::nullopt;
  return std::string_view(arguments[static_cast<size_t>(pane)]);
}

StartFolders FallBackStartFolders(StartFolders chosen, std::string_view first_fixed_root,
                                  const std::function<bool(std::string_view)>& can_list) {
  // A left folder of kNoFolder sends both panes to the root at once, without looking at the right
  // folder or calling `can_list`.
  if (chosen.left == kNoFolder) return {std::string(first_fixed_root), std::string(first_fixed_root)};
  // Each pane is checked on its own. `can_list` runs only for a non-empty folder other than
  // kNoFolder, so an unlistable right folder falls back while a good left one stays.
  for (std::string* folder : {&chosen.left, &chosen.right})
    if (folder->empty() || *folder == kNoFolder || !can_list(*folder)) *folder = std::string(first_fixed_root);
  return chosen;
}

// Checked in this order: resident mode hides even when the editor holds a modified text, and the
// exit question comes only when nothing earlier applies.
CloseAction DecideClose(const CloseState& state) {
  if (state.resident) return CloseAction::HideResident;
  if (state.editor_modified) return CloseAction::KeepForEditor;
  if (state.exit_check) return CloseAction::AskToExit;
  return CloseAction::Close;
}

ExitAction DecideExit(bool copy_bar_shown, bool operation_busy) {
  // A shown copy bar wins even while an operation is busy.
  if (copy_bar_shown) return ExitAction::CancelCopy;
  if (operation_busy) return ExitAction::Ignore;
  return ExitAction::Close;
}

}  // namespace karvo
