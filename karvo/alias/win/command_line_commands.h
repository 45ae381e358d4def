// The commands of the command line and of the outside programs: "コマンドライン実行" and its empty
// variant, the external text and binary editors and the system tools. They read the active pane, keep
// the command history of the main window and write their log lines.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "karvo/common/command_router.h"
#include "karvo/common/win/main_context.h"
#include "platform/prompter.h"

namespace karvo {

class CommandLineCommands {
 public:
  // Runs an accepted command text (the alias language); without one the text is only logged.
  using Executor = std::function<void(const std::string& text)>;

  CommandLineCommands(MainContext& form, Prompter& prompter) : form_(form), prompter_(prompter) {}

  // The command table's commands of the command line and the editors, and the system tools' menu and
  // tool-bar items.
  void RegisterCommands(CommandRouter& router);
  void SetExecutor(Executor executor) { executor_ = std::move(executor); }

  // The command line dialog, pre-filled from the cursor entry unless `empty`; an accepted text goes to
  // ExecuteCommandLine. "Ready." is written either way. A `preset` text (an alias run from a menu, the
  // launcher or a key) is taken as entered without showing the dialog.
  void RunCommandLine(bool empty, std::optional<std::string> preset = std::nullopt);
  // Enters `text` into the command history (written to "Rireki.Dat" at once), logs it and runs it.
  void ExecuteCommandLine(const std::string& text);
  // The editor of the setting "EDIT" (text) or "BEDIT" (binary) on the cursor entry or the marked ones.
  void RunExternalEditor(bool binary);
  // Tag 0 registry editor, 1 control panel, 2 command prompt, in the active pane's folder.
  void RunSystemTool(int tag);

 private:
  void Record(const std::string& command, const std::string& echo);
  void Ready();

  MainContext& form_;
  Prompter& prompter_;
  Executor executor_;
};

}  // namespace karvo
