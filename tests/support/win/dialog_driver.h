// Answers the modal dialogs that the code a test runs opens on the test's own thread, as a user would:
// it waits until the dialog with the expected caption shows, types into the focused control with the
// key messages a keyboard sends, presses keys and clicks buttons, all through the dialog's own key
// handling (Enter on the default button, Esc, Tab). A dialog that does not show, one that was not
// expected and one its script leaves open are test failures; the driver closes the last two itself, so
// a test fails instead of hanging.
//
//   testing::DialogDriver driver;
//   driver.Expect("フォルダの作成", testing::TypeAndEnter("new folder"));
//   driver.Run([&] { form.InvokeCommand("フォルダの作成"); });
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo::testing {

// One shown dialog, as a script sees it.
class OpenDialog {
 public:
  explicit OpenDialog(HWND dialog) : dialog_(dialog) {}

  HWND hwnd() const { return dialog_; }
  std::string Caption() const;
  // A control by its ID, also one on a page (a child dialog) of the dialog.
  HWND Item(int id) const;
  std::string Text(int id) const;
  // The control with the keyboard focus, and its text.
  HWND Focus() const;
  std::string FocusText() const;
  // Still shown (End hides a modal dialog at once).
  bool Shown() const { return IsWindow(dialog_) && IsWindowVisible(dialog_); }

  // Types UTF-8 text into the focused control: a character the keyboard has comes as a key press
  // (WM_KEYDOWN, the WM_CHAR the system makes of it, WM_KEYUP; Shift held where the key needs it),
  // any other one as an input method hands it over (WM_CHAR).
  void Type(std::string_view text) const;
  // Presses and releases a key on the focused control, with Shift and Ctrl held as given.
  void Press(UINT vk, bool shift = false, bool ctrl = false) const;
  // Alt and a key, as an access key is pressed: the dialog's key handling finds the control it names.
  void PressWithAlt(UINT vk) const;
  // Clicks a button, found by its ID or by its caption (without the "&" of its access key). A button
  // that is missing, hidden or disabled cannot be clicked: that fails the test.
  void Click(int id) const;
  void Click(std::string_view caption) const;

 private:
  void Deliver(UINT message, WPARAM wparam, LPARAM lparam) const;
  HWND dialog_;
};

class DialogDriver {
 public:
  using Script = std::function<void(OpenDialog& dialog)>;

  // `timeout_ms`: how long a dialog may stay open after its script before the driver gives up on it.
  explicit DialogDriver(DWORD timeout_ms = 5000) : timeout_ms_(timeout_ms) {}
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;
  ~DialogDriver();

  // The next dialog to show must have this caption; `script` answers it.
  DialogDriver& Expect(std::string caption, Script script);
  // Runs `action`, which opens the expected dialogs one after another on this thread, and answers
  // each while its message loop runs. Dialogs already shown before are left alone.
  void Run(const std::function<void()>& action);
  // The captions of the dialogs answered so far.
  const std::vector<std::string>& answered() const { return answered_; }

 private:
  struct Expected {
    std::string caption;
    Script script;
  };
  struct Finished {
    HWND dialog;
    DWORD at;
  };
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
  void Tick();

  DWORD timeout_ms_;
  std::deque<Expected> expected_;
  std::vector<std::string> answered_;
  std::vector<HWND> before_;    // shown when Run started
  std::vector<HWND> running_;   // whose scripts are running (a script may open a dialog in turn)
  std::vector<Finished> done_;  // whose scripts ended, until they close
  UINT_PTR timer_ = 0;
};

// Scripts for the usual answers: type a text and press Enter (or click OK), or press Esc.
DialogDriver::Script TypeAndEnter(std::string text);
DialogDriver::Script TypeAndClickOk(std::string text);
DialogDriver::Script PressEscape();

}  // namespace karvo::testing
