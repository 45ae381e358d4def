// The command line dialog.
#include "karvo/alias/win/command_line_dialog.h"

#include "karvo/common/win/exe_dialog.h"

namespace karvo {

// Settings are loaded into `histories` before the preset check, so a preset text also comes back
// with the history lists freshly read.
std::optional<std::string> AskCommandLine(HWND owner, Prompter& prompter, const SettingsServices& services,
                                          HistoryLists& histories, const CommandLineRequest& request) {
  LoadSettings(services, histories);
  if (request.preset) return request.preset;
  TExeDlg dialog(prompter);
  dialog.caption = exe_dialog::kRun;
  dialog.selector = exe_dialog::SelectorOfRole(exe_dialog::kRun);
  dialog.combo_text = request.prefill;
  dialog.combo_items = histories.commands;
  dialog.command_history = &histories.commands;
  // The dialog edits `histories.commands` through the pointer, and each change it reports is saved
  // at once; the captured references live for the whole modal run.
  dialog.history_changed = [&] { SaveSettings(services, histories); };
  if (dialog.RunModal(owner) != IDOK) return std::nullopt;
  return dialog.Text();
}

}  // namespace karvo
