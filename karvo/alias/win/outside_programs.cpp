// The outside programs.
#include "karvo/alias/win/outside_programs.h"

#include <shellapi.h>

#include "platform/win/wide.h"

namespace karvo {
namespace {

void ShellOpen(HWND owner, std::string_view target, std::string_view parameters, std::string_view folder) {
  const std::wstring wide_target = win::Wide(target);
  const std::wstring wide_parameters = win::Wide(parameters);
  const std::wstring wide_folder = win::Wide(folder);  // the shell takes no "\\?\" prefix
  ShellExecuteW(owner, nullptr, wide_target.c_str(), wide_parameters.empty() ? nullptr : wide_parameters.c_str(),
                wide_folder.empty() ? nullptr : wide_folder.c_str(), SW_SHOWNORMAL);
}

}  // namespace

void StartExternalEditor(HWND owner, std::string_view program, const ExternalEditorLaunch& launch) {
  if (launch.set_current_folder) SetCurrentDirectoryW(win::WidePath(launch.working_folder).c_str());
  ShellOpen(owner, program, launch.parameter, launch.working_folder);
}

void StartSystemTool(HWND owner, int tag, std::string_view pane_folder) {
  if (const auto program = SystemToolProgram(tag)) ShellOpen(owner, *program, {}, pane_folder);
}

}  // namespace karvo
