// The program as karvo.exe wires it, for tests: the main window with every subsystem of
// ProgramSubsystems, the test's prompter and registry key, the given start folders, created and shown.
// Header only: it needs the main window's types, which the test programs link and the support library
// does not.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/main/win/wired_program.h"
#include "tests/support/win/message_pump.h"

namespace karvo::testing {

class RunningProgram {
 public:
  // `adjust` changes the options before the window is made (the dialogs the settings dialog opens).
  RunningProgram(Prompter& prompter, ValueStore& registry, std::vector<std::string> start_folders,
                 const std::function<void(MainFormOptions&)>& adjust = {})
      : program_(prompter, registry, Options(std::move(start_folders), adjust)) {
    created_ = form().Create();
    if (!created_) return;
    form().Show(SW_SHOWNORMAL);
    PumpMessages(150, Preview());
  }

  bool created() const { return created_; }
  TKVFORM& form() { return program_.form(); }
  MainRoles& roles() { return program_.roles(); }
  ProgramSubsystems& subsystems() { return program_.subsystems(); }
  // The program's key preview, for pumping messages as its loop does.
  MessagePreview Preview() {
    return [this](MSG& message) { return form().PreviewMessage(message); };
  }

 private:
  static MainFormOptions Options(std::vector<std::string> start_folders,
                                 const std::function<void(MainFormOptions&)>& adjust) {
    MainFormOptions options;
    options.arguments = std::move(start_folders);
    options.quit_on_destroy = false;
    if (adjust) adjust(options);
    return options;
  }

  WiredProgram program_;
  bool created_ = false;
};

// A double click on the row of the pane's entry `name`, as the mouse gives it (press, release, double
// click, release); false when the pane has no such entry.
inline bool DoubleClickEntry(TKVFORM& form, TKVFLIST& pane, std::string_view name, const MessagePreview& preview) {
  int row = 0;
  while (row < pane.Count() && pane.Item(row).Name() != name) ++row;
  if (row == pane.Count()) return false;
  HWND lines = FindWindowExW(form.ListWindow(pane).hwnd(), nullptr, L"TKVFLISTLines", nullptr);
  if (!lines) return false;
  const LPARAM at = MAKELPARAM(20, (row - pane.TopLine) * pane.LineHeight + pane.LineHeight / 2);
  for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
    SendMessageW(lines, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
  PumpMessages(50, preview);
  return true;
}

}  // namespace karvo::testing
