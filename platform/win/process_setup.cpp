// Process start-up common to both programs (see process_setup.h).
#include "platform/win/process_setup.h"

#include <windows.h>

#include "platform/app_locations.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo::win {

std::string ModulePath() { return ModuleFilePath(nullptr); }

std::string ModuleFilePath(void* module) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(static_cast<HMODULE>(module), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return Utf8(buffer);
    }
    buffer.resize(buffer.size() * 2);  // the path was cut: try a larger buffer
  }
}

void InitialiseProcess() {
  SetDllDirectoryW(L"");
  AppLocations locations;
  locations.program_path = ModulePath();
  locations.program_folder = ParentPath(locations.program_path);
  SetLocations(std::move(locations));
}

}  // namespace karvo::win
