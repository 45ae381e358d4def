// The command line and outside-program commands (see command_line_commands.h).
#include "karvo/alias/win/command_line_commands.h"

#include <vector>

#include "karvo/alias/command_history.h"
#include "karvo/alias/exe_dialog_rules.h"
#include "karvo/alias/external_tools.h"
#include "karvo/alias/log_lines.h"
#include "karvo/alias/win/command_line_dialog.h"
#include "karvo/alias/win/outside_programs.h"
#include "karvo/main/win/main_form.h"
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
  router.Register(kCommandLine, [this] { RunCommandLine(false); });
  router.Register(kCommandLineMenu, [this] { RunCommandLine(false); });
  router.Register(kCommandLineEmpty, [this] { RunCommandLine(true); });
  for (std::string_view name : {kTextEditor, kEditTextFileMenu, kEditWithEditorMenu})
    router.Register(name, [this] { RunExternalEditor(false); });
  router.Register(kBinaryEditor, [this] { RunExternalEditor(true); });
  for (int tag = 0; tag < 3; ++tag) {
    router.Register(kSystemToolMenus[tag], [this, tag] { RunSystemTool(tag); });
    router.Register(kSystemToolButtons[tag], [this, tag] { RunSystemTool(tag); });
  }
}

void CommandLineCommands::RunCommandLine(bool empty) {
  // The viewer setting is off while the command line runs, so that an accepted document is opened
  // rather than viewed.
  bool& viewer_mode = form_.Settings().key_info.enter_starts_viewer;
  const bool saved_viewer_mode = viewer_mode;
  viewer_mode = false;
  CommandLineRequest request;
  const TKVFLIST& pane = form_.ActiveList();
  if (const FileInfo* item = pane.CursorItem(); item && !empty)
    request.prefill = exe_dialog::CommandLinePrefill(pane.Directory(), item->Name());
  const auto text = AskCommandLine(form_.hwnd(), prompter_, form_.SettingsAccess(), form_.Histories, request);
  if (text) ExecuteCommandLine(*text);
  viewer_mode = saved_viewer_mode;
  Ready();
}

void CommandLineCommands::ExecuteCommandLine(const std::string& text) {
  RememberCommand(form_.Histories.commands, text);
  SaveSettings(form_.SettingsAccess(), form_.Histories);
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
  if (marked.empty() && (!item || item->Name() == kParentName)) {  // nothing to edit
    Ready();
    return;
  }
  const ExternalEditorLaunch launch =
      PlanExternalEditor(pane.Directory(), item ? std::string(item->Name()) : std::string(), marked);
  for (size_t i = 0; i < launch.recorded.size() && i < launch.recorded_echo.size(); ++i)
    Record(launch.recorded[i], launch.recorded_echo[i]);
  form_.AppendLog(launch.log_line);
  const SetSettings& set = form_.Settings().set;
  StartExternalEditor(form_.hwnd(), binary ? set.binary_editor : set.edit, launch);
  Ready();
}

void CommandLineCommands::RunSystemTool(int tag) {
  StartSystemTool(form_.hwnd(), tag, StripTailYen(form_.ActiveList().Directory()));
  Ready();
}

void CommandLineCommands::Record(const std::string& command, const std::string& echo) {
  if (form_.RecordAliasCommand(command)) form_.AppendLog(echo);
}

void CommandLineCommands::Ready() { form_.AppendLog(log_line::kReady); }

}  // namespace karvo
