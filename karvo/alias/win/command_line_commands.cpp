// The command line and outside-program commands (see command_line_commands.h).
#include "karvo/alias/win/command_line_commands.h"

#include <vector>

#include "karvo/alias/external_tools.h"
#include "karvo/alias/win/command_line_dialog.h"
#include "karvo/alias/win/outside_programs.h"
#include "karvo/common/command_history.h"
#include "karvo/common/exe_dialog_rules.h"
#include "karvo/common/log_lines.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/settings_service.h"
#include "platform/text/paths.h"

namespace karvo {
namespace {

std::vector<std::string> MarkedNames(const TKVFLIST& pane) {
  std::vector<std::string> names;
  for (int i = 0; i < pane.Count(); ++i)
    if (pane.Marked(i)) names.emplace_back(pane.Item(i).Name());
  return names;
}

}  // namespace

void CommandLineCommands::RegisterCommands(CommandRouter& router) {
  using namespace outside_commands;
  router.Register(command::kCommandLine, [this] { RunCommandLine(false); });
  router.Register(command::kCommandLineEmpty, [this] { RunCommandLine(true); });
  router.Register(command::kTextEditor, [this] { RunExternalEditor(false); });
  router.Register(command::kBinaryEditor, [this] { RunExternalEditor(true); });
  // There are three system tools, each reachable from a menu item and a button that share its tag.
  for (int tag = 0; tag < 3; ++tag) {
    router.RegisterItem(kSystemToolMenus[tag], [this, tag] { RunSystemTool(tag); });
    router.RegisterItem(kSystemToolButtons[tag], [this, tag] { RunSystemTool(tag); });
  }
}

void CommandLineCommands::RunCommandLine(bool empty, std::optional<std::string> preset) {
  // The viewer setting is off while the command line runs, so that an accepted document is opened
  // rather than viewed.
  bool& viewer_mode = form_.Settings().key_info.enter_starts_viewer;
  const bool saved_viewer_mode = viewer_mode;
  // The setting stays off through the dialog and the run, and is restored afterwards.
  viewer_mode = false;
  CommandLineRequest request;
  request.preset = std::move(preset);
  const TKVFLIST& pane = form_.ActiveList();
  // The prefill is built from the cursor entry unless the empty variant was asked for or there is
  // no cursor entry.
  if (const FileInfo* item = pane.CursorItem(); item && !empty)
    request.prefill = exe_dialog::CommandLinePrefill(pane.Directory(), item->Name());
  const auto text = AskCommandLine(form_.OwnerWindow(), prompter_, form_.SettingsAccess(), form_.Histories(), request);
  if (text) ExecuteCommandLine(*text);
  viewer_mode = saved_viewer_mode;
  // "Ready" is logged whether the dialog was accepted or cancelled.
  Ready();
}

void CommandLineCommands::ExecuteCommandLine(const std::string& text) {
  RememberCommand(form_.Histories().commands, text);
  // The history is saved before the text runs.
  SaveSettings(form_.SettingsAccess(), form_.Histories());
  // AliasSubsystem installs the executor; without one, the text is only logged.
  if (executor_) {
    executor_(text);
  } else {
    form_.AppendLog(log_line::Command(text));
  }
}

void CommandLineCommands::RunExternalEditor(bool binary) {
  const TKVFLIST& pane = form_.ActiveList();
  const FileInfo* item = pane.CursorItem();
  const std::vector<std::string> marked = MarkedNames(pane);
  // With no marks and no cursor entry other than the parent, there is nothing to edit.
  if (marked.empty() && (!item || item->Name() == kParentName)) {  // nothing to edit
    Ready();
    return;
  }
  const ExternalEditorLaunch launch =
      PlanExternalEditor(pane.Directory(), item ? std::string(item->Name()) : std::string(), marked);
  // Recorded lines and their echoes pair by index, up to the length of the shorter list.
  for (size_t i = 0; i < launch.recorded.size() && i < launch.recorded_echo.size(); ++i)
    Record(launch.recorded[i], launch.recorded_echo[i]);
  form_.AppendLog(launch.log_line);
  const SetSettings& set = form_.Settings().set;
  StartExternalEditor(form_.OwnerWindow(), binary ? set.binary_editor : set.edit, launch);
  Ready();
}

void CommandLineCommands::RunSystemTool(int tag) {
  StartSystemTool(form_.OwnerWindow(), tag, StripTailYen(form_.ActiveList().Directory()));
  Ready();
}

void CommandLineCommands::Record(const std::string& command, const std::string& echo) {
  // The echo appears only when a recording accepted the line.
  if (form_.RecordAliasCommand(command)) form_.AppendLog(echo);
}

void CommandLineCommands::Ready() { form_.AppendLog(log_line::kReady); }

}  // namespace karvo
