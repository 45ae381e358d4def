// The shell's context menu and property sheet (see shell_menu.h).
#include "platform/win/shell_menu.h"

#include <shellapi.h>

#include "platform/win/wide.h"

namespace karvo::win {
namespace {

// Command ids start at 1 because TrackPopupMenuEx with TPM_RETURNCMD returns 0 when nothing is
// chosen. Each id minus kFirstCommand is the offset the menu object expects.
constexpr UINT kFirstCommand = 1;
constexpr UINT kLastCommand = 0x7FFF;
constexpr wchar_t kHostClass[] = L"KarvoShellMenuHost";

// The absolute ID lists of paths, freed together.
class IdLists {
 public:
  // Frees every parsed list, including on the early returns in For.
  ~IdLists() {
    for (PIDLIST_ABSOLUTE item : items_) CoTaskMemFree(item);
  }
  bool Add(const std::string& path) {
    PIDLIST_ABSOLUTE item = nullptr;
    if (FAILED(SHParseDisplayName(Wide(path).c_str(), nullptr, &item, 0, nullptr)) || !item) return false;
    items_.push_back(item);
    return true;
  }
  const std::vector<PIDLIST_ABSOLUTE>& items() const { return items_; }

 private:
  std::vector<PIDLIST_ABSOLUTE> items_;
};

std::wstring FolderOf(const std::string& path) {
  std::wstring wide = Wide(path);
  // Examples: C:\a.txt gives C:\, keeping the slash so it names the drive root; C:\dir\a.txt gives
  // C:\dir; a path without a backslash gives an empty string.
  const size_t slash = wide.find_last_of(L'\\');
  if (slash == std::wstring::npos) return {};
  if (slash == 2 && wide[1] == L':') return wide.substr(0, 3);
  return wide.substr(0, slash);
}

}  // namespace

std::unique_ptr<ShellContextMenu> ShellContextMenu::For(HWND owner, const std::vector<std::string>& paths) {
  if (paths.empty()) return nullptr;
  IdLists lists;
  // Any path that cannot be parsed makes the whole menu fail.
  for (const std::string& path : paths)
    if (!lists.Add(path)) return nullptr;
  IShellFolder* parent = nullptr;
  PCUITEMID_CHILD first = nullptr;
  if (FAILED(SHBindToParent(lists.items().front(), IID_IShellFolder, reinterpret_cast<void**>(&parent), &first)))
    return nullptr;
  // Every item is a child of the first one's folder: the marked entries of one pane.
  std::vector<PCUITEMID_CHILD> children;
  // ILFindLastID gives each item's last part, which is taken relative to the first item's parent.
  for (PIDLIST_ABSOLUTE item : lists.items()) children.push_back(ILFindLastID(item));
  IContextMenu* menu = nullptr;
  const HRESULT got = parent->GetUIObjectOf(owner, static_cast<UINT>(children.size()), children.data(),
                                            IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu));
  // The parent is released once the menu object is obtained; from here the made object owns the
  // menu.
  parent->Release();
  if (FAILED(got) || !menu) return nullptr;
  // The first path's folder becomes the working directory passed on each invoke.
  return Filled(owner, menu, FolderOf(paths.front()));
}

std::unique_ptr<ShellContextMenu> ShellContextMenu::Of(HWND owner, IContextMenu* menu, const std::string& folder) {
  if (!menu) return nullptr;
  // This extra reference is the one the destructor releases; the caller keeps its own.
  menu->AddRef();
  return Filled(owner, menu, Wide(folder));
}

std::unique_ptr<ShellContextMenu> ShellContextMenu::Filled(HWND owner, IContextMenu* menu, std::wstring folder) {
  std::unique_ptr<ShellContextMenu> made(new ShellContextMenu(owner, menu, std::move(folder)));
  made->menu_ = CreatePopupMenu();
  // On failure the unique_ptr's destructor releases the menu interface and destroys any popup
  // created.
  if (!made->menu_ || FAILED(menu->QueryContextMenu(made->menu_, 0, kFirstCommand, kLastCommand, CMF_NORMAL)))
    return nullptr;
  return made;
}

ShellContextMenu::ShellContextMenu(HWND owner, IContextMenu* menu, std::wstring folder)
    : owner_(owner), menu_interface_(menu), folder_(std::move(folder)) {
  // The newer interfaces are optional; HostProc skips whichever is absent.
  menu->QueryInterface(IID_IContextMenu3, reinterpret_cast<void**>(&menu3_));
  menu->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(&menu2_));
}

ShellContextMenu::~ShellContextMenu() {
  if (menu_) DestroyMenu(menu_);
  if (menu3_) menu3_->Release();
  if (menu2_) menu2_->Release();
  menu_interface_->Release();
}

std::string ShellContextMenu::VerbOf(UINT command) const {
  // Returns empty for ids below the range or when the menu has no verb. GetCommandString takes a
  // char pointer even for the wide form, hence the cast, with the size 128 counted in characters.
  if (command < kFirstCommand) return {};
  wchar_t verb[128] = {};
  if (FAILED(menu_interface_->GetCommandString(command - kFirstCommand, GCS_VERBW, nullptr,
                                               reinterpret_cast<char*>(verb), 128)))
    return {};
  return Utf8(verb);
}

// The menu's messages go to a hidden window of ours, which hands them to the shell's menu object.
LRESULT CALLBACK ShellContextMenu::HostProc(HWND host, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<ShellContextMenu*>(GetWindowLongPtrW(host, GWLP_USERDATA));
  if (self) {
    switch (message) {
      case WM_INITMENUPOPUP:
      case WM_DRAWITEM:
      case WM_MEASUREITEM:
      case WM_MENUCHAR:
      case WM_MENUSELECT: {
        LRESULT result = 0;
        // IContextMenu3 is tried first since it can return a result. IContextMenu2 cannot, so it
        // never gets WM_MENUCHAR, and for other messages a fixed answer is returned: 0 for
        // WM_INITMENUPOPUP, TRUE otherwise.
        if (self->menu3_ && SUCCEEDED(self->menu3_->HandleMenuMsg2(message, wparam, lparam, &result))) return result;
        if (self->menu2_ && message != WM_MENUCHAR && SUCCEEDED(self->menu2_->HandleMenuMsg(message, wparam, lparam)))
          return message == WM_INITMENUPOPUP ? 0 : TRUE;
        break;
      }
      default: break;
    }
  }
  return DefWindowProcW(host, message, wparam, lparam);
}

bool ShellContextMenu::Track(POINT screen) {
  // The window class is registered once per process, on the first Track.
  static const ATOM registered = [] {
    WNDCLASSEXW type{sizeof type};
    type.lpfnWndProc = HostProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = kHostClass;
    return RegisterClassExW(&type);
  }();
  if (!registered) return false;
  HWND host = CreateWindowExW(WS_EX_TOOLWINDOW, kHostClass, L"", WS_POPUP, 0, 0, 0, 0, owner_, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (!host) return false;
  // Messages that arrive before this line find no pointer and go to DefWindowProcW.
  SetWindowLongPtrW(host, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND, so the choice is handled
  // here.
  const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(
      menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, screen.x, screen.y, host, nullptr));
  // The host is destroyed before the command runs.
  DestroyWindow(host);
  if (chosen < kFirstCommand) return false;
  return Invoke(chosen, screen);
}

bool ShellContextMenu::InvokeVerb(const char* verb, POINT screen) {
  CMINVOKECOMMANDINFOEX info{sizeof info};
  const std::wstring wide_verb = Wide(verb);
  // Both the ANSI and wide forms of the verb are given; CMIC_MASK_UNICODE lets the menu read
  // lpVerbW.
  info.fMask = CMIC_MASK_UNICODE | CMIC_MASK_PTINVOKE;
  info.hwnd = owner_;
  info.lpVerb = verb;
  info.lpVerbW = wide_verb.c_str();
  info.lpDirectoryW = folder_.c_str();
  info.nShow = SW_SHOWNORMAL;
  info.ptInvoke = screen;
  return SUCCEEDED(menu_interface_->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info)));
}

bool ShellContextMenu::Invoke(UINT command, POINT screen) {
  CMINVOKECOMMANDINFOEX info{sizeof info};
  info.fMask = CMIC_MASK_UNICODE | CMIC_MASK_PTINVOKE;
  info.hwnd = owner_;
  // A command offset, not a string, goes into both verb fields through MAKEINTRESOURCE.
  info.lpVerb = MAKEINTRESOURCEA(command - kFirstCommand);
  info.lpVerbW = MAKEINTRESOURCEW(command - kFirstCommand);
  info.lpDirectoryW = folder_.c_str();
  info.nShow = SW_SHOWNORMAL;
  info.ptInvoke = screen;
  return SUCCEEDED(menu_interface_->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info)));
}

bool ShowShellProperties(HWND owner, const std::string& path) {
  // The item's own command list first: the system's ShellExecuteEx does the same, where it has it.
  if (std::unique_ptr<ShellContextMenu> menu = ShellContextMenu::For(owner, {path})) {
    POINT at{};
    GetCursorPos(&at);
    if (menu->InvokeVerb("properties", at)) return true;
  }
  // Falls back to ShellExecuteExW when no menu can be built or its verb fails; SEE_MASK_FLAG_NO_UI
  // keeps errors from showing a dialog.
  const std::wstring file = Wide(path);
  SHELLEXECUTEINFOW info{sizeof info};
  info.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
  info.hwnd = owner;
  info.lpVerb = L"properties";
  info.lpFile = file.c_str();
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&info) != FALSE;
}

}  // namespace karvo::win
