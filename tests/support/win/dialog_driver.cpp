// The dialog driver of the Windows tests (see dialog_driver.h).
#include "tests/support/win/dialog_driver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win/wide.h"
#include "platform/win/window.h"

namespace karvo::testing {
namespace {

// Period of the thread timer that lets Tick run while the action sits in a modal loop.
constexpr UINT kTickMs = 30;
constexpr int kMostQueuedPerStep = 1000;  // a window that keeps posting to itself must not hold us

// The driver answering on this thread.
thread_local DialogDriver* t_driver = nullptr;

// "#32770" is the class of standard dialog boxes; names longer than the buffer are cut and never
// match.
bool IsShownDialog(HWND window) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  return std::wstring_view(name) == L"#32770" && IsWindowVisible(window);
}

// Returning TRUE keeps the enumeration going over every window of the thread.
BOOL CALLBACK AddShownDialog(HWND window, LPARAM list) {
  if (IsShownDialog(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

// The dialogs of this thread that are shown; the one taking input (enabled: its owner is disabled
// while it is open) first.
std::vector<HWND> ShownDialogs() {
  // stable_partition puts enabled dialogs first and keeps the enumeration order inside each group.
  std::vector<HWND> found;
  EnumThreadWindows(GetCurrentThreadId(), AddShownDialog, reinterpret_cast<LPARAM>(&found));
  std::stable_partition(found.begin(), found.end(), [](HWND window) { return IsWindowEnabled(window) != FALSE; });
  return found;
}

bool Contains(const std::vector<HWND>& list, HWND window) {
  return std::find(list.begin(), list.end(), window) != list.end();
}

// What a dialog's message loop does with a message: the dialog's keys (Tab, Enter, Esc) first, then
// WM_CHAR made from a key press, then the window's procedure.
void DeliverAsTheLoopDoes(HWND dialog, MSG& message) {
  // IsWindow guards against a dialog that an earlier message already closed; when IsDialogMessageW
  // handles the message (Tab moving focus, Enter pressing the default button), it must not be
  // dispatched again.
  if (IsWindow(dialog) && IsDialogMessageW(dialog, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

// Lets what the last message posted (the WM_CHAR of a key press, notifications) arrive, in order.
void DeliverQueued(HWND dialog) {
  // Only posted messages are taken, at most kMostQueuedPerStep per call.
  MSG message;
  for (int i = 0; i < kMostQueuedPerStep && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE); ++i) {
    // PeekMessageW has removed WM_QUIT from the queue; posting it again leaves it for the
    // enclosing loop, which must still end.
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    DeliverAsTheLoopDoes(dialog, message);
  }
}

bool IsExtendedKey(UINT vk) {
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT:
    case VK_DELETE: return true;
    default: return false;
  }
}

// Key data as the system builds it: repeat count 1, the scan code in bits 16 to 23, bit 24 for
// extended keys, and for a release bits 30 and 31 (key was down, now going up). Example: VK_LEFT
// pressed gives 1 | scan << 16 | 1 << 24.
LPARAM KeyData(UINT vk, bool release) {
  LPARAM data = 1 | static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) & 0xFF) << 16;
  if (IsExtendedKey(vk)) data |= LPARAM{1} << 24;
  if (release) data |= static_cast<LPARAM>(0xC0000000u);
  return data;
}

// Holds Shift, Ctrl and Alt in the thread's key state for one key press.
class HeldModifiers {
 public:
  // The generic and the left-hand key of each modifier get the high bit 0x80 (down) or 0, so
  // controls that read the thread's key state see the press as made with those keys; the old state
  // is restored on destruction.
  HeldModifiers(bool shift, bool ctrl, bool alt = false) {
    GetKeyboardState(saved_);
    BYTE state[256];
    std::copy(std::begin(saved_), std::end(saved_), state);
    state[VK_SHIFT] = state[VK_LSHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = state[VK_LCONTROL] = ctrl ? 0x80 : 0;
    state[VK_MENU] = state[VK_LMENU] = alt ? 0x80 : 0;
    SetKeyboardState(state);
  }
  ~HeldModifiers() { SetKeyboardState(saved_); }
  HeldModifiers(const HeldModifiers&) = delete;
  HeldModifiers& operator=(const HeldModifiers&) = delete;

 private:
  BYTE saved_[256] = {};
};

// '&' marks the mnemonic letter, so "&Cancel" matches "Cancel".
std::string ButtonCaption(HWND button) {
  std::string text = win::GetWindowTextUtf8(button);
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  return text;
}

struct ButtonSearch {
  std::string_view caption;
  HWND found = nullptr;
};

// The class name compares ignoring case, the caption exactly; FALSE stops the enumeration at the
// first match.
BOOL CALLBACK FindButton(HWND child, LPARAM data) {
  auto* search = reinterpret_cast<ButtonSearch*>(data);
  wchar_t name[16] = {};
  GetClassNameW(child, name, 16);
  if (_wcsicmp(name, L"Button") != 0 || ButtonCaption(child) != search->caption) return TRUE;
  search->found = child;
  return FALSE;
}

struct IdSearch {
  int id;
  HWND found = nullptr;
};

BOOL CALLBACK FindById(HWND child, LPARAM data) {
  auto* search = reinterpret_cast<IdSearch*>(data);
  if (GetDlgCtrlID(child) != search->id) return TRUE;
  search->found = child;
  return FALSE;
}

}  // namespace

// GetDlgItem finds only direct children; the fallback walks all descendants, for controls held
// inside another child window, and gives null when no id matches.
HWND OpenDialog::Item(int id) const {
  if (HWND item = GetDlgItem(dialog_, id)) return item;
  IdSearch search{id};
  EnumChildWindows(dialog_, FindById, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string OpenDialog::Caption() const { return win::GetWindowTextUtf8(dialog_); }

std::string OpenDialog::Text(int id) const { return win::GetWindowTextUtf8(Item(id)); }

// Null when the focus is outside the dialog, so keys never go to another window.
HWND OpenDialog::Focus() const {
  HWND focus = GetFocus();
  return focus && (focus == dialog_ || IsChild(dialog_, focus)) ? focus : nullptr;
}

std::string OpenDialog::FocusText() const { return Focus() ? win::GetWindowTextUtf8(Focus()) : std::string(); }

// The message is built as if taken from the queue, with time and cursor position, passed through
// the dialog loop's handling, and then the posted messages it caused, such as the WM_CHAR from
// TranslateMessage, are drained.
void OpenDialog::Deliver(UINT message, WPARAM wparam, LPARAM lparam) const {
  HWND target = Focus();
  if (!target) {
    // Another window of the desktop may hold the activation (Wine without a window manager under a loaded
    // machine): the user's eyes are on the dialog, so it is activated, which gives its control the focus.
    SetActiveWindow(dialog_);
    SetForegroundWindow(dialog_);
    target = Focus();
  }
  if (!target) {
    ADD_FAILURE() << "no control of the dialog \"" << Caption() << "\" has the focus";
    return;
  }
  MSG msg{target, message, wparam, lparam, GetTickCount(), {}};
  GetCursorPos(&msg.pt);
  DeliverAsTheLoopDoes(dialog_, msg);
  DeliverQueued(dialog_);
}

// The key-up is sent only when Shown() still holds, since the key-down (Enter, Esc) may close the
// dialog.
void OpenDialog::Press(UINT vk, bool shift, bool ctrl) const {
  HeldModifiers held(shift, ctrl);
  Deliver(WM_KEYDOWN, vk, KeyData(vk, false));
  if (Shown()) Deliver(WM_KEYUP, vk, KeyData(vk, true));
}

// Bit 29 of the key data marks Alt as held, as WM_SYSKEYDOWN carries it, so the dialog loop treats
// the key as a mnemonic.
void OpenDialog::PressWithAlt(UINT vk) const {
  HeldModifiers held(false, false, true);
  constexpr LPARAM kAltDown = LPARAM{1} << 29;
  Deliver(WM_SYSKEYDOWN, vk, KeyData(vk, false) | kAltDown);
  if (Shown()) Deliver(WM_SYSKEYUP, vk, KeyData(vk, true) | kAltDown);
}

// VkKeyScanW gives -1 for no key and otherwise modifiers in the high byte (1 Shift, 2 Ctrl, 4
// Alt). Surrogate halves and characters needing Ctrl or Alt go as WM_CHAR; the rest are pressed,
// with Shift when bit 1 is set. Typing stops at the first character after which the dialog is
// gone.
void OpenDialog::Type(std::string_view text) const {
  for (wchar_t ch : win::Wide(text)) {
    const SHORT key = (ch >= 0xD800 && ch <= 0xDFFF) ? -1 : VkKeyScanW(ch);
    const int modifiers = key == -1 ? 0 : HIBYTE(key);
    if (key == -1 || (modifiers & ~1) != 0) {
      Deliver(WM_CHAR, ch, 1);  // no key for it (or one that needs Ctrl or Alt): as an input method
    } else {
      Press(LOBYTE(key), (modifiers & 1) != 0);
    }
    if (!Shown()) {
      ADD_FAILURE() << "the dialog closed while typing \"" << text << "\"";
      return;
    }
  }
}

// Hidden or disabled buttons are refused as a user could not click them; BM_CLICK is sent, and
// what it posts is then drained.
void OpenDialog::Click(int id) const {
  HWND button = Item(id);
  if (!button || !IsWindowVisible(button) || !IsWindowEnabled(button)) {
    ADD_FAILURE() << "the dialog \"" << Caption() << "\" has no button " << id << " a user could click";
    return;
  }
  SendMessageW(button, BM_CLICK, 0, 0);
  DeliverQueued(dialog_);
}

// The first button found with that caption, '&' removed, is clicked through its id, so the id
// check of Click(int) applies too.
void OpenDialog::Click(std::string_view caption) const {
  ButtonSearch search{caption};
  EnumChildWindows(dialog_, FindButton, reinterpret_cast<LPARAM>(&search));
  if (!search.found) {
    ADD_FAILURE() << "the dialog \"" << Caption() << "\" has no button \"" << caption << "\"";
    return;
  }
  Click(GetDlgCtrlID(search.found));
}

// Clears the thread's driver only when it is this one, so an outer driver stays in place.
DialogDriver::~DialogDriver() {
  if (timer_) KillTimer(nullptr, timer_);
  if (t_driver == this) t_driver = nullptr;
}

// Dialogs must show in the order they were expected, each with exactly this caption.
DialogDriver& DialogDriver::Expect(std::string caption, Script script) {
  expected_.push_back({std::move(caption), std::move(script)});
  return *this;
}

// Dialogs shown before the action are ignored. The thread's driver is saved and restored so a Run
// inside a script works; the timer has no window, so any message loop on this thread that
// dispatches WM_TIMER, including the modal loops inside the action, calls OnTimer. Expectations
// left at the end are reported and cleared.
void DialogDriver::Run(const std::function<void()>& action) {
  before_ = ShownDialogs();
  running_.clear();
  done_.clear();
  DialogDriver* outer = t_driver;
  t_driver = this;
  timer_ = SetTimer(nullptr, 0, kTickMs, OnTimer);
  action();
  KillTimer(nullptr, timer_);
  timer_ = 0;
  t_driver = outer;
  for (const Expected& missing : expected_) ADD_FAILURE() << "the dialog \"" << missing.caption << "\" did not show";
  expected_.clear();
}

void CALLBACK DialogDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (t_driver) t_driver->Tick();
}

// Finished dialogs that have closed are forgotten first, so a later window reusing the handle is
// not taken for them.
void DialogDriver::Tick() {
  std::erase_if(done_, [](const Finished& finished) { return !IsWindow(finished.dialog); });
  HWND dialog = nullptr;
  for (HWND shown : ShownDialogs()) {
    if (!Contains(before_, shown)) {
      dialog = shown;
      break;
    }
  }
  // None, or one whose script is running (this tick came from a loop inside the script).
  if (!dialog || !IsWindowEnabled(dialog) || Contains(running_, dialog)) return;
  OpenDialog open(dialog);
  // A script ended but its dialog stayed open: after timeout_ms_ (unsigned subtraction survives
  // GetTickCount wrapping) it is reported, cancelled and added to before_ so it is reported once.
  const auto finished = std::find_if(done_.begin(), done_.end(), [&](const Finished& f) { return f.dialog == dialog; });
  if (finished != done_.end()) {
    if (GetTickCount() - finished->at < timeout_ms_) return;
    ADD_FAILURE() << "the dialog \"" << open.Caption() << "\" stayed open after its script";
    done_.erase(finished);
    before_.push_back(dialog);  // reported once
    EndDialog(dialog, IDCANCEL);
    return;
  }
  // A dialog not expected next, or with another caption, fails the test and is cancelled so the
  // action can go on.
  if (expected_.empty() || expected_.front().caption != open.Caption()) {
    ADD_FAILURE() << "the dialog \"" << open.Caption() << "\" showed; expected "
                  << (expected_.empty() ? std::string("none") : "\"" + expected_.front().caption + "\"");
    before_.push_back(dialog);
    EndDialog(dialog, IDCANCEL);
    return;
  }
  // The expectation is taken off before the script runs, so a dialog the script opens in turn
  // meets the next one; running_ keeps the timer ticks of that inner loop off this dialog.
  const Expected next = std::move(expected_.front());
  expected_.pop_front();
  answered_.push_back(next.caption);
  running_.push_back(dialog);
  next.script(open);
  running_.pop_back();
  // Only a dialog still open after its script is timed; one the script closed needs nothing more.
  if (IsWindow(dialog)) done_.push_back({dialog, GetTickCount()});
}

// Types the text, then Enter, which the dialog loop gives to the default button.
DialogDriver::Script TypeAndEnter(std::string text) {
  return [text = std::move(text)](OpenDialog& dialog) {
    dialog.Type(text);
    dialog.Press(VK_RETURN);
  };
}

DialogDriver::Script TypeAndClickOk(std::string text) {
  return [text = std::move(text)](OpenDialog& dialog) {
    dialog.Type(text);
    dialog.Click(IDOK);
  };
}

// Esc, which the dialog loop turns into IDCANCEL.
DialogDriver::Script PressEscape() {
  return [](OpenDialog& dialog) { dialog.Press(VK_ESCAPE); };
}

}  // namespace karvo::testing
