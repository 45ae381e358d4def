// Starts the outside programs through the shell: the external editors with their launch plan and the
// system tools by their item tag. A program the shell cannot find gives no message of ours.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "karvo/alias/external_tools.h"

namespace karvo {

// The shell's open of `target` (no verb) with the parameters and working folder, normal show state.
void ShellOpen(HWND owner, std::string_view target, std::string_view parameters, std::string_view folder);

// The full path of the program (or document) a command text names, found without planting: a name
// with a folder part is taken as written (relative to the current folder); a bare program name is
// looked for in the system folders and the PATH, never in the current folder; a bare document name is
// the current folder's file. Answers nothing when there is no such file or nothing can open it.
std::optional<std::string> ResolveProgram(std::string_view candidate);

// Starts `program` (a full path) as a new process with the parameters, in the current folder; answers
// 0 or the system's error code.
unsigned long StartProcess(const std::string& program, const std::string& parameters);

// `program` is the setting "EDIT" or "BEDIT".
void StartExternalEditor(HWND owner, std::string_view program, const ExternalEditorLaunch& launch);

// Tag 0 registry editor, 1 control panel, 2 command prompt; opened with the pane's folder as working
// folder. Other tags do nothing.
void StartSystemTool(HWND owner, int tag, std::string_view pane_folder);

}  // namespace karvo
