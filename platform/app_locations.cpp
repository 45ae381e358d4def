// Program folder and registry roots (see app_locations.h).
#include "platform/app_locations.h"

#include "platform/text/paths.h"

namespace karvo {
namespace {

// A function-local static, so one AppLocations is built on first use and shared by every caller;
// SetLocations overwrites it in place, and later Locations calls see the new values.
AppLocations& Current() {
  static AppLocations locations;
  return locations;
}

}  // namespace

const AppLocations& Locations() { return Current(); }

void SetLocations(AppLocations locations) { Current() = std::move(locations); }

// The name is joined onto the folder, which is kept without a trailing backslash.
std::string ProgramFile(std::string_view name) { return JoinPath(Locations().program_folder, name); }

std::string SettingsFilePath() { return ReplaceExtension(Locations().program_path, ".ini"); }

}  // namespace karvo
