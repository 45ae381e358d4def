// Where the program keeps its files and registry values. Everything that reads or writes settings asks
// here, so tests can point the program at a temporary folder and a registry key of their own.
#pragma once

#include <string>
#include <string_view>

namespace karvo {

struct AppLocations {
  std::string program_path;                                // full path of the running program, e.g. C:\Tools\karvo.exe
  std::string program_folder;                              // its folder, without a trailing backslash
  std::string registry_root = "SOFTWARE\\Bremo\\KARVOFM";  // under HKEY_CURRENT_USER
  std::string editor_registry_root = "Software\\Bremo\\KARVOPAD";  // shared with KarvoPad
};

const AppLocations& Locations();
void SetLocations(AppLocations locations);

// The program folder plus a fixed name: the one way program files are named.
std::string ProgramFile(std::string_view name);
// The settings file: the program path with its extension replaced by ".ini".
std::string SettingsFilePath();

}  // namespace karvo
