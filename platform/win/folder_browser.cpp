// The folder browser (see folder_browser.h).
#include "platform/win/folder_browser.h"

#include <shlobj.h>

#include "platform/win/wide.h"

namespace karvo::win {
namespace {

// On BFFM_INITIALIZED, `start` is the wide path given in browse.lParam, and TRUE tells the dialog
// that the selection is a path. When start is 0, nothing is selected.
int CALLBACK BrowseStart(HWND window, UINT message, LPARAM, LPARAM start) {
  if (message == BFFM_INITIALIZED && start) SendMessageW(window, BFFM_SETSELECTIONW, TRUE, start);
  return 0;
}

}  // namespace

std::optional<std::string> BrowseForFolder(HWND owner, const std::string& start) {
  // start_wide must live until SHBrowseForFolderW returns, because its pointer goes through
  // browse.lParam to BrowseStart.
  const std::wstring start_wide = win::Wide(start);
  PIDLIST_ABSOLUTE computer = nullptr;
  // If this lookup fails, computer stays null and the tree has the default root.
  if (start.empty()) SHGetSpecialFolderLocation(owner, CSIDL_DRIVES, &computer);
  wchar_t display[MAX_PATH] = {};
  BROWSEINFOW browse{};
  browse.hwndOwner = owner;
  browse.pidlRoot = computer;
  browse.pszDisplayName = display;
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  browse.lpfn = BrowseStart;
  browse.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start_wide.c_str());
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  if (computer) CoTaskMemFree(computer);
  if (!chosen) return std::nullopt;
  // The buffer of 32768 characters leaves room for long paths; c_str() stops at the first null, so
  // the padding is not converted.
  std::wstring path(32768, L'\0');
  const bool got = SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
  CoTaskMemFree(chosen);
  if (!got) return std::nullopt;
  return win::Utf8(path.c_str());
}

}  // namespace karvo::win
