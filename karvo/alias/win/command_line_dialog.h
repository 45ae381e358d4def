// The command line: the input dialog in its role "ファイルの実行", pre-filled from the cursor entry and
// offering the command history, which is read again from "Rireki.Dat" first and written after a
// change made in the dialog.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "karvo/settings/history_file.h"
#include "karvo/settings/settings_service.h"
#include "platform/prompter.h"

namespace karvo {

struct CommandLineRequest {
  std::string prefill;                // exe_dialog::CommandLinePrefill, or empty for the "（空）" commands
  std::optional<std::string> preset;  // a preset command: taken as the text without showing the dialog
};

// The text to execute, or nothing when the user cancelled. The caller executes it and then writes
// "Ready." and scrolls the log in both cases.
std::optional<std::string> AskCommandLine(HWND owner, Prompter& prompter, const SettingsServices& services,
                                          HistoryLists& histories, const CommandLineRequest& request);

}  // namespace karvo
