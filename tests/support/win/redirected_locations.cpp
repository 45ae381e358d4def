// Test locations (see redirected_locations.h).
#include "tests/support/win/redirected_locations.h"

#include <windows.h>

#include "platform/win/wide.h"

namespace karvo::testing {

// `saved_` takes the current locations before SetLocations replaces them, so the destructor can
// put them back.
RedirectedLocations::RedirectedLocations(const TempFolder& program_folder, std::string registry_root)
    : registry_root_(std::move(registry_root)), saved_(Locations()) {
  AppLocations locations;
  locations.program_path = program_folder.File("karvo.exe");
  locations.program_folder = program_folder.path();
  locations.registry_root = registry_root_;
  locations.editor_registry_root = registry_root_ + "\\KARVOPAD";  // the editor's file types, below ours
  SetLocations(locations);
  // Deleting the key here drops whatever an earlier run with the same root left behind, so the
  // test starts from empty settings.
  RegDeleteTreeW(HKEY_CURRENT_USER, win::Wide(registry_root_).c_str());
}

RedirectedLocations::~RedirectedLocations() {
  RegDeleteTreeW(HKEY_CURRENT_USER, win::Wide(registry_root_).c_str());
  SetLocations(saved_);
}

}  // namespace karvo::testing
