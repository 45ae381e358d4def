// What every program of ours does first: safe DLL search and its own file locations.
#pragma once

#include <string>

namespace karvo::win {

// Removes the current folder from the DLL search order (the panes move it everywhere) and fills
// Locations() from the running module's path.
void InitialiseProcess();

// The full path of the running program.
std::string ModulePath();
// The full path of a loaded module (an HMODULE); empty when it cannot be had.
std::string ModuleFilePath(void* module);

}  // namespace karvo::win
