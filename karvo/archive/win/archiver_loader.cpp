// Win32 loading of archiver DLLs (see archiver_loader.h).
#include "karvo/archive/win/archiver_loader.h"

#include <windows.h>

#include <vector>

#include "platform/text/paths.h"
#include "platform/win/process_setup.h"
#include "platform/win/wide.h"

namespace karvo::archive::win {

namespace {

// A bare file name: a name with a folder part (or a drive) would bypass the search order.
bool IsBareName(std::string_view name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos && name != "." && name != "..";
}

// The folders of the system's search order, without the current folder (which follows the panes
// everywhere) and without relative PATH entries: the program's folder, the DLL folder set by
// SetDllDirectoryW, the system folder, the Windows folder, then the absolute folders of PATH. Each DLL
// is then loaded by its full path, so the order does not depend on the process' DLL search settings.
std::vector<std::wstring> SearchFolders() {
  std::vector<std::wstring> folders;
  folders.push_back(karvo::win::Wide(ParentPath(karvo::win::ModulePath())));
  wchar_t buffer[MAX_PATH + 1] = {};
  if (const DWORD n = GetDllDirectoryW(MAX_PATH, buffer); n > 0 && n < MAX_PATH) folders.emplace_back(buffer, n);
  if (const UINT n = GetSystemDirectoryW(buffer, MAX_PATH); n > 0 && n < MAX_PATH) folders.emplace_back(buffer, n);
  if (const UINT n = GetWindowsDirectoryW(buffer, MAX_PATH); n > 0 && n < MAX_PATH) folders.emplace_back(buffer, n);
  const DWORD path_length = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(path_length, L'\0');
  if (path_length) path.resize(GetEnvironmentVariableW(L"PATH", path.data(), path_length));
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring folder = path.substr(start, end - start);
    start = end + 1;
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
      folder = folder.substr(1, folder.size() - 2);
    const bool absolute = (folder.size() >= 3 && folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/')) ||
                          (folder.size() >= 2 && folder[0] == L'\\' && folder[1] == L'\\');
    if (absolute) folders.push_back(folder);
  }
  return folders;
}

HMODULE LoadFullPath(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

SystemArchiverLoader::SystemArchiverLoader(std::string fallback_folder) : fallback_folder_(std::move(fallback_folder)) {
  if (fallback_folder_.empty()) fallback_folder_ = JoinPath(ParentPath(karvo::win::ModulePath()), "archivers");
}

ModuleHandle SystemArchiverLoader::Load(std::string_view dll_name) {
  if (!IsBareName(dll_name)) return nullptr;
  const UINT old_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  const std::wstring name = karvo::win::Wide(dll_name);
  HMODULE module = nullptr;
  for (const std::wstring& folder : SearchFolders()) {
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    if ((module = LoadFullPath(path + name))) break;
  }
  if (!module && !fallback_folder_.empty())
    module = LoadFullPath(karvo::win::WidePath(JoinPath(fallback_folder_, dll_name)));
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

std::string FindOnSearchPath(std::string_view name) {
  if (!IsBareName(name)) return {};
  const std::wstring wide = karvo::win::Wide(name);
  for (std::wstring path : SearchFolders()) {
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    path += wide;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      return karvo::win::Utf8(path);
  }
  return {};
}

std::shared_ptr<ArchiverModuleLoader> SharedArchiverLoader() {
  static const std::shared_ptr<ArchiverModuleLoader> loader = std::make_shared<SystemArchiverLoader>();
  return loader;
}

}  // namespace karvo::archive::win
