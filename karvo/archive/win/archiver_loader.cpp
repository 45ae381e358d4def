// Win32 loading of archiver DLLs (see archiver_loader.h).
#include "karvo/archive/win/archiver_loader.h"

#include <windows.h>

#include "platform/text/paths.h"
#include "platform/win/process_setup.h"
#include "platform/win/wide.h"

namespace karvo::archive::win {

namespace {

// A bare file name: a name with a folder part (or a drive) would bypass the search order.
bool IsBareName(std::string_view name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos && name != "." && name != "..";
}

}  // namespace

SystemArchiverLoader::SystemArchiverLoader(std::string fallback_folder) : fallback_folder_(std::move(fallback_folder)) {
  if (fallback_folder_.empty()) fallback_folder_ = JoinPath(ParentPath(karvo::win::ModulePath()), "archivers");
}

ModuleHandle SystemArchiverLoader::Load(std::string_view dll_name) {
  if (!IsBareName(dll_name)) return nullptr;
  const UINT old_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryExW(karvo::win::Wide(dll_name).c_str(), nullptr, 0);
  if (!module && !fallback_folder_.empty()) {
    const std::wstring path = karvo::win::WidePath(JoinPath(fallback_folder_, dll_name));
    module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  }
  SetErrorMode(old_mode);
  return module;
}

void* SystemArchiverLoader::Find(ModuleHandle module, const std::string& entry) {
  if (!module) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), entry.c_str()));
}

void SystemArchiverLoader::Free(ModuleHandle module) {
  if (module) FreeLibrary(static_cast<HMODULE>(module));
}

std::string SystemArchiverLoader::PathOf(ModuleHandle module) { return karvo::win::ModuleFilePath(module); }

std::shared_ptr<ArchiverModuleLoader> SharedArchiverLoader() {
  static const std::shared_ptr<ArchiverModuleLoader> loader = std::make_shared<SystemArchiverLoader>();
  return loader;
}

}  // namespace karvo::archive::win
