// Starts the outside programs through the shell: the external editors with their launch plan and the
// system tools by their item tag. A program the shell cannot find gives no message of ours.
#pragma once

#include <windows.h>

#include <string_view>

#include "karvo/alias/external_tools.h"

namespace karvo {

// `program` is the setting "EDIT" or "BEDIT".
void StartExternalEditor(HWND owner, std::string_view program, const ExternalEditorLaunch& launch);

// Tag 0 registry editor, 1 control panel, 2 command prompt; opened with the pane's folder as working
// folder. Other tags do nothing.
void StartSystemTool(HWND owner, int tag, std::string_view pane_folder);

}  // namespace karvo
