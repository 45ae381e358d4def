// The running program's version text (see program_version.h).
#include "karvo/main/win/program_version.h"

#include <windows.h>

#include "platform/win/process_setup.h"
#include "platform/win/wide.h"

namespace karvo {

// Loads version.dll from the system folder, looks up its three version functions by name, reads
// the running module's version resource into a buffer and returns that resource's FileVersion text
// as UTF-8; each failure along the way returns an empty string.
std::string ProgramFileVersion() {
  using SizeFunction = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
  using InfoFunction = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
  using QueryFunction = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);
  // The static holds the module for the whole process and is set on the first call only, so a
  // failed load is never retried and every later call returns empty.
  static const HMODULE version = LoadLibraryExW(L"version.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!version) return {};
  const auto size_of =
      reinterpret_cast<SizeFunction>(reinterpret_cast<void*>(GetProcAddress(version, "GetFileVersionInfoSizeW")));
  const auto info_of =
      reinterpret_cast<InfoFunction>(reinterpret_cast<void*>(GetProcAddress(version, "GetFileVersionInfoW")));
  const auto query =
      reinterpret_cast<QueryFunction>(reinterpret_cast<void*>(GetProcAddress(version, "VerQueryValueW")));
  if (!size_of || !info_of || !query) return {};
  const std::wstring path = win::Wide(win::ModulePath());
  DWORD ignored = 0;
  const DWORD size = size_of(path.c_str(), &ignored);
  // A size of zero means the module has no version resource or the size query failed.
  if (size == 0) return {};
  std::string block(size, '\0');
  if (!info_of(path.c_str(), 0, size, block.data())) return {};
  void* text = nullptr;
  UINT length = 0;
  // Only this one language and code-page block is looked up, so a resource whose strings sit in
  // another block gives an empty result.
  if (!query(block.data(), L"\\StringFileInfo\\041103a4\\FileVersion", &text, &length) || !text || length == 0)
    return {};
  const auto* chars = static_cast<const wchar_t*>(text);
  // wcsnlen stops at the first null within `length` characters, so a terminator counted in
  // `length` is left out of the result.
  return win::Utf8(std::wstring_view(chars, wcsnlen(chars, length)));
}

}  // namespace karvo
