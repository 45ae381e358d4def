// The shell's own context menu of files and folders (the items of IShellFolder::GetUIObjectOf /
// IContextMenu), shown at a point with the menu messages forwarded to IContextMenu2/3 so that owner-drawn
// items and sub-menus work, and the shell's property sheet. The thread must have initialised COM.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

namespace karvo::win {

class ShellContextMenu {
 public:
  // The common menu of `paths` (full paths in one folder); null when the shell has none for them.
  static std::unique_ptr<ShellContextMenu> For(HWND owner, const std::vector<std::string>& paths);
  // The menu of a menu object the caller has (it keeps its own reference), commands run in `folder`;
  // null when it fills no menu.
  static std::unique_ptr<ShellContextMenu> Of(HWND owner, IContextMenu* menu, const std::string& folder);
  ~ShellContextMenu();
  ShellContextMenu(const ShellContextMenu&) = delete;
  ShellContextMenu& operator=(const ShellContextMenu&) = delete;

  // The filled menu (the shell's items, from command 1 on).
  HMENU Menu() const { return menu_; }
  // The language-independent verb of an item ("open", "copy", "properties"), empty when it has none.
  std::string VerbOf(UINT command) const;
  // Shows the menu at the screen point and runs the chosen item; true when one ran.
  bool Track(POINT screen);
  // Runs the item with this verb without showing the menu; true when the shell took it.
  bool InvokeVerb(const char* verb, POINT screen);

 private:
  ShellContextMenu(HWND owner, IContextMenu* menu, std::wstring folder);
  // Takes over the one reference of `menu` and fills the menu from it.
  static std::unique_ptr<ShellContextMenu> Filled(HWND owner, IContextMenu* menu, std::wstring folder);
  bool Invoke(UINT command, POINT screen);
  static LRESULT CALLBACK HostProc(HWND host, UINT message, WPARAM wparam, LPARAM lparam);

  HWND owner_;
  IContextMenu* menu_interface_;
  IContextMenu2* menu2_ = nullptr;
  IContextMenu3* menu3_ = nullptr;
  std::wstring folder_;
  HMENU menu_ = nullptr;
};

// The shell's property sheet of `path`: the "properties" verb of its command list, else the shell's
// ShellExecuteEx of that verb (no error user interface); false when neither could show it.
bool ShowShellProperties(HWND owner, const std::string& path);

}  // namespace karvo::win
