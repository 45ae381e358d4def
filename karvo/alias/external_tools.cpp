// The outside programs' launch plans.
#include "karvo/alias/external_tools.h"

#include "karvo/common/log_lines.h"
#include "platform/text/paths.h"

namespace karvo {
namespace {

// Joins a verb and its argument with one space, so Command("cd", "x") gives "cd x".
std::string Command(std::string_view verb, std::string_view argument) {
  std::string out(verb);
  out.append(1, ' ').append(argument);
  return out;
}

}  // namespace

ExternalEditorLaunch PlanExternalEditor(std::string_view pane_folder, std::string_view cursor_name,
                                        const std::vector<std::string>& marked_names) {
  ExternalEditorLaunch launch;
  // The trimmed folder builds the cursor path and the recorded cd command, while working_folder
  // keeps the pane folder exactly as passed.
  const std::string folder = StripTailYen(pane_folder);
  launch.working_folder = std::string(pane_folder);
  if (marked_names.empty()) {
    const std::string path = JoinPath(folder, cursor_name);
    launch.parameter = Quoted(path);
    launch.log_line = log_line::Edit(path);
    launch.recorded = {Command("edit", Quoted(path))};
  } else {
    // With marks, the parameter holds bare names relative to the pane folder, so the editor must
    // start in that folder and the recording replays a cd before the edit.
    launch.set_current_folder = true;
    for (const std::string& name : marked_names) {
      // The space goes only between names, so there is no leading or trailing space.
      if (!launch.parameter.empty()) launch.parameter += ' ';
      launch.parameter += Quoted(name);
    }
    launch.log_line = log_line::Edit(launch.parameter);
    launch.recorded = {Command("cd", Quoted(folder)), Command("edit", launch.parameter)};
  }
  // Each recorded command gets one echo, in the same order.
  for (const std::string& command : launch.recorded) launch.recorded_echo.push_back(log_line::AliasEcho(command, true));
  return launch;
}

std::optional<std::string_view> SystemToolProgram(int tag) {
  switch (tag) {
    case 0: return "RegEdit";
    case 1: return "Control";
    case 2: return "Command";
    // Any tag outside 0 to 2 answers nullopt.
    default: return std::nullopt;
  }
}

}  // namespace karvo
