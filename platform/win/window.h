// The base of every window of ours: registers a class once, creates the window and forwards its
// messages to the object that owns it. Handlers stay thin: decode the message, call a named operation.
#pragma once

#include <windows.h>

#include <string>

namespace karvo::win {

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND hwnd() const { return hwnd_; }

  struct CreateParams {
    std::wstring class_name;
    std::string caption;  // UTF-8
    DWORD style = WS_OVERLAPPEDWINDOW;
    DWORD ex_style = 0;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    HWND parent = nullptr;
    HMENU menu_or_id = nullptr;
    UINT class_style = CS_DBLCLKS;
    HICON icon = nullptr;
    HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  };
  // Registers the class on first use and creates the window; false when Windows refused.
  bool Create(const CreateParams& params);
  void Destroy();

 protected:
  // Called for every message after WM_NCCREATE; the default passes it to DefWindowProcW.
  virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // Called when the window is gone (after WM_NCDESTROY); hwnd() is null by then.
  virtual void OnDestroyed() {}

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  HWND hwnd_ = nullptr;
};

void SetWindowTextUtf8(HWND hwnd, std::string_view text);
std::string GetWindowTextUtf8(HWND hwnd);

}  // namespace karvo::win
