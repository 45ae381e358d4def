/*
 * Keeps one task-tray icon for each TTaskTray, all tied to one hidden window that the first
 * Register creates and the destructor of the last instance destroys. Instances() maps each icon ID
 * to its object, so TrayWindowProcedure can pass the tray's callback message, whose wparam is that
 * ID, to the object's OnNotice. OnNotice opens a pop-up menu or reports a double-click.
 * registered_ means the icon is wanted and added_ that the shell holds it; Register adds or
 * modifies, Unregister deletes and clears both. On the shell's TaskbarCreated broadcast every
 * wanted icon is added again.
 */
#include "karvo/resident/win/task_tray.h"

#include <shellapi.h>

#include <map>

#include "platform/win/wide.h"

namespace karvo {

namespace {

constexpr wchar_t kNotifyClass[] = L"TNotifyWindow";

// Every living instance by its icon ID, and the one hidden window of the process.
std::map<int, TTaskTray*>& Instances() {
  static std::map<int, TTaskTray*> instances;
  return instances;
}
HWND g_notify_window = nullptr;
UINT g_taskbar_created = 0;

}  // namespace

LRESULT CALLBACK TrayWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // wparam is the uID that Register gave the shell; an ID with no living instance is ignored.
  if (message == TTaskTray::kCallbackMessage) {
    const auto found = Instances().find(static_cast<int>(wparam));
    if (found != Instances().end()) found->second->OnNotice(static_cast<UINT>(lparam));
    return 0;
  }
  // RegisterWindowMessageW answers 0 on failure; the second test keeps WM_NULL, which Popup posts
  // to this window, from counting as a tray restart.
  if (message == g_taskbar_created && g_taskbar_created != 0) {
    // The shell started again with an empty tray: every wanted icon goes back.
    for (auto& [id, tray] : Instances()) {
      if (!tray->registered_) continue;
      // The new tray holds no icon, so added_ is cleared and Register sends NIM_ADD rather than
      // NIM_MODIFY.
      tray->added_ = false;
      // A refusal is swallowed here, so one icon does not stop the others and nothing is thrown
      // out of the window procedure.
      try {
        tray->Register();
      } catch (const std::exception&) {
      }
    }
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

namespace {

HWND NotifyWindow(HWND owner) {
  if (g_notify_window) return g_notify_window;
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = TrayWindowProcedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kNotifyClass;
  RegisterClassW(&window_class);
  g_taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
  // A hidden top-level window owned by the main window: it hears the shell's broadcast when the tray is
  // made again.
  g_notify_window = CreateWindowExW(WS_EX_TOOLWINDOW, kNotifyClass, L"", WS_POPUP, 0, 0, 0, 0, owner, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
  return g_notify_window;
}

}  // namespace

TTaskTray::TTaskTray(HWND owner) : owner_(owner) {
  // The largest living ID plus one, so gaps are not refilled: with IDs 1 and 4 alive the next is
  // 5.
  id_ = Instances().empty() ? 1 : Instances().rbegin()->first + 1;
  Instances()[id_] = this;
}

TTaskTray::~TTaskTray() {
  Unregister();
  Instances().erase(id_);
  if (Instances().empty() && g_notify_window) {
    DestroyWindow(g_notify_window);
    g_notify_window = nullptr;
  }
}

void TTaskTray::SetRegistered(bool registered) {
  // Returns only when the wish and the shell's state already agree; a wanted icon that is not
  // added, such as after a refused add, is tried again.
  if (registered == registered_ && registered == added_) return;
  if (registered) {
    if (!icon_) throw std::runtime_error("アイコンが指定されていません");
    // Set before Register, so a refusal that throws still leaves the icon wanted and a
    // TaskbarCreated broadcast retries it.
    registered_ = true;
    Register();
  } else {
    Unregister();
  }
}

void TTaskTray::SetTipString(const std::string& tip) {
  tip_ = win::Wide(tip);
  // When the icon is not wanted the tip is only kept for the next Register.
  if (registered_) Register();
}

void TTaskTray::SetIcon(HICON icon) {
  icon_ = icon;
  // A null icon also clears registered_, through Unregister.
  if (!icon_) {
    Unregister();
    return;
  }
  if (registered_) Register();
}

void TTaskTray::SetIconID(int id) {
  if (id <= 0) throw std::runtime_error("0以下は指定できません");
  if (id == id_) return;
  // Checked before anything changes, so a throw leaves the ID, the map and the icon as they were.
  if (Instances().count(id)) throw std::runtime_error("同じアイコン識別子が有ります");
  const bool was_registered = registered_;
  // The shell knows the icon by window and uID, so the old ID's icon is deleted before the ID
  // changes.
  Unregister();
  Instances().erase(id_);
  id_ = id;
  Instances()[id_] = this;
  if (was_registered) {
    registered_ = true;
    Register();
  }
}

void TTaskTray::Register() {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = NotifyWindow(owner_);
  data.uID = static_cast<UINT>(id_);
  data.uFlags = NIF_ICON | NIF_MESSAGE;
  data.uCallbackMessage = kCallbackMessage;
  data.hIcon = icon_;
  if (!tip_.empty()) {
    data.uFlags |= NIF_TIP;
    // lstrcpynW cuts a long tip to fit szTip, terminator included.
    lstrcpynW(data.szTip, tip_.c_str(), static_cast<int>(std::size(data.szTip)));
  }
  if (!Shell_NotifyIconW(added_ ? NIM_MODIFY : NIM_ADD, &data))
    throw std::runtime_error("タスクトレイに登録できません");
  added_ = true;
}

void TTaskTray::Unregister() {
  if (added_) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    // The same window that Register passed, since the shell matches it with uID.
    data.hWnd = g_notify_window;
    data.uID = static_cast<UINT>(id_);
    Shell_NotifyIconW(NIM_DELETE, &data);
  }
  added_ = false;
  registered_ = false;
}

void TTaskTray::OnNotice(UINT mouse_message) {
  switch (mouse_message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      if (owner_) SetForegroundWindow(owner_);
      HMENU menu = mouse_message == WM_LBUTTONDOWN ? PopupMenuL : PopupMenuR;
      if (menu) Popup(menu);
      break;
    }
    case WM_LBUTTONDBLCLK:
      if (OnDblClick) OnDblClick(VK_LBUTTON);
      break;
    case WM_RBUTTONDBLCLK:
      if (OnDblClick) OnDblClick(VK_RBUTTON);
      break;
    default: break;
  }
}

void TTaskTray::Popup(HMENU menu) {
  POINT at{};
  GetCursorPos(&at);
  HWND window = g_notify_window ? g_notify_window : owner_;
  SetForegroundWindow(window);
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, at.x, at.y, 0, window, nullptr));
  PostMessageW(window, WM_NULL, 0, 0);  // so the menu closes when the user clicks elsewhere
  // With TPM_RETURNCMD a menu closed without a choice answers 0, which is not reported.
  if (chosen && OnMenuCommand) OnMenuCommand(chosen);
}

}  // namespace karvo
