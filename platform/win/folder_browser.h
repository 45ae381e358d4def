// The folder browser: the system's folder dialog opened on a start folder, answering the chosen folder.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace karvo::win {

// The chosen folder, or nothing when the user cancelled. An empty `start` opens on the computer.
std::optional<std::string> BrowseForFolder(HWND owner, const std::string& start);

}  // namespace karvo::win
