// The main window of Karvo (window class "TKVForm", caption "KARVO").
#pragma once

#include "platform/win/window.h"

namespace karvo {

class MainForm final : public win::Window {
 public:
  static constexpr wchar_t kClassName[] = L"TKVForm";
  static constexpr char kTitle[] = "KARVO";

  bool Create(int show_command);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void OnDestroyed() override;
};

}  // namespace karvo
