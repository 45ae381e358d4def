// An icon in the task tray: added while Registered, with a tip, a double-click event and optional pop-up
// menus for the left and right buttons. Every instance of the process has its own icon ID; one hidden
// window receives the tray's notices for all of them, and puts the icons back when the shell restarts.
#pragma once

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace karvo {

class TTaskTray {
 public:
  // The tray's notice to the hidden window.
  static constexpr UINT kCallbackMessage = WM_USER + 102;

  // The ID is one more than the last living instance's, or 1.
  explicit TTaskTray(HWND owner);
  ~TTaskTray();
  TTaskTray(const TTaskTray&) = delete;
  TTaskTray& operator=(const TTaskTray&) = delete;

  // Each raises std::runtime_error with the user's message when the shell refuses or a value is wrong.
  void SetRegistered(bool registered);
  void SetTipString(const std::string& tip);
  void SetIcon(HICON icon);
  void SetIconID(int id);

  bool Registered() const { return registered_; }
  bool Added() const { return added_; }
  int IconID() const { return id_; }

  // The button (VK_LBUTTON or VK_RBUTTON) double-clicked.
  std::function<void(int button)> OnDblClick;
  // Shown at the pointer on a press of that button, when set.
  HMENU PopupMenuL = nullptr;
  HMENU PopupMenuR = nullptr;
  // A command chosen from a pop-up menu.
  std::function<void(UINT command)> OnMenuCommand;

  // The tray's notice (what the hidden window passes on; tests call it directly).
  void OnNotice(UINT mouse_message);

 private:
  friend LRESULT CALLBACK TrayWindowProcedure(HWND, UINT, WPARAM, LPARAM);
  void Register();
  void Unregister();
  void Popup(HMENU menu);

  HWND owner_;
  int id_;
  std::wstring tip_;
  HICON icon_ = nullptr;
  bool registered_ = false;
  bool added_ = false;
};

}  // namespace karvo
