// Window base class (see window.h).
#include "platform/win/window.h"

#include "platform/win/wide.h"

namespace karvo::win {

Window::~Window() { Destroy(); }

bool Window::Create(const CreateParams& p) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{sizeof existing};
  // A class name is registered only once; later windows of that name reuse the first registration,
  // so their class_style, icon and background are ignored.
  if (!GetClassInfoExW(instance, p.class_name.c_str(), &existing)) {
    WNDCLASSEXW wc{sizeof wc};
    wc.style = p.class_style;
    wc.lpfnWndProc = &Window::WindowProc;
    wc.hInstance = instance;
    wc.hIcon = p.icon;
    wc.hIconSm = p.icon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = p.background;
    wc.lpszClassName = p.class_name.c_str();
    if (!RegisterClassExW(&wc)) return false;
  }
  // `this` travels as lpCreateParams so WindowProc can bind the object at WM_NCCREATE; the
  // caption's temporary lives until the call returns.
  const HWND created = CreateWindowExW(p.ex_style, p.class_name.c_str(), Wide(p.caption).c_str(), p.style, p.x, p.y,
                                       p.width, p.height, p.parent, p.menu_or_id, instance, this);
  return created != nullptr;
}

void Window::Destroy() {
  // hwnd_ is not cleared here but in WindowProc at WM_NCDESTROY.
  if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT Window::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Window* self = nullptr;
  // Messages before WM_NCCREATE find no object in GWLP_USERDATA and go to DefWindowProcW.
  if (message == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    // WM_NCDESTROY is the last message, so the object is unlinked only after its handler ran; no
    // later message reaches it.
    const LRESULT result = self->HandleMessage(message, wparam, lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    self->OnDestroyed();
    return result;
  }
  return self->HandleMessage(message, wparam, lparam);
}

void SetWindowTextUtf8(HWND hwnd, std::string_view text) { SetWindowTextW(hwnd, Wide(text).c_str()); }

std::string GetWindowTextUtf8(HWND hwnd) {
  // The extra unit leaves room for the terminator; the resize keeps only what GetWindowTextW
  // actually copied.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return Utf8(text);
}

}  // namespace karvo::win
