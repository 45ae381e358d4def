// The main window of Karvo (see main_form.h).
#include "karvo/main/win/main_form.h"

namespace karvo {

bool MainForm::Create(int show_command) {
  CreateParams params;
  params.class_name = kClassName;
  params.caption = kTitle;
  params.width = 900;
  params.height = 650;
  if (!Window::Create(params)) return false;
  ShowWindow(hwnd(), show_command);
  UpdateWindow(hwnd());
  return true;
}

LRESULT MainForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return Window::HandleMessage(message, wparam, lparam);
}

void MainForm::OnDestroyed() { PostQuitMessage(0); }

}  // namespace karvo
