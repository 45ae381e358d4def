// Dialog base class (see dialog.h).
#include "platform/win/dialog.h"

#include "platform/win/window.h"

namespace karvo::win {
namespace {

// The dialog being created on this thread: its procedure sees messages (WM_SETFONT, WM_MEASUREITEM)
// before WM_INITDIALOG brings the object.
thread_local Dialog* t_creating = nullptr;

// Restores the previous value when a dialog opens another one while it is being created.
class CreatingScope {
 public:
  // Saves whichever dialog was being created (null outside any creation) and installs this one;
  // the destructor puts the saved value back, so a nested creation leaves the outer dialog visible
  // to Procedure again once it returns.
  explicit CreatingScope(Dialog* dialog) : previous_(t_creating) { t_creating = dialog; }
  ~CreatingScope() { t_creating = previous_; }
  CreatingScope(const CreatingScope&) = delete;
  CreatingScope& operator=(const CreatingScope&) = delete;

 private:
  Dialog* previous_;
};

void InitControlClasses() {
  // A function-local static runs the lambda once per process on the first call; the result is kept
  // only to force that single call, and a failure is not retried.
  static const bool done = [] {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)done;
}

}  // namespace

// DWLP_USER is cleared before DestroyWindow so the messages it sends find no object in Procedure
// and get FALSE, instead of reaching the virtual handlers while the derived part of the object is
// already destroyed.
Dialog::~Dialog() {
  if (!hwnd_) return;
  SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
  DestroyWindow(hwnd_);
}

// DialogBoxParamW returns only after EndDialog, with End's value. The scope keeps t_creating set
// for messages that come before WM_INITDIALOG, and restores it when RunModal returns.
INT_PTR Dialog::RunModal(HWND owner) {
  InitControlClasses();
  modeless_ = false;
  result_ = IDCANCEL;
  CreatingScope creating(this);
  result_ = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(TemplateId()), owner, Procedure,
                            reinterpret_cast<LPARAM>(this));
  return result_;
}

HWND Dialog::CreateModeless(HWND owner) {
  InitControlClasses();
  modeless_ = true;
  result_ = IDCANCEL;
  HWND dialog = nullptr;
  {
    // The block ends the scope as soon as the window exists, so t_creating is restored before the
    // dialog is shown.
    CreatingScope creating(this);
    dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(TemplateId()), owner, Procedure,
                                reinterpret_cast<LPARAM>(this));
  }
  if (dialog) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

// The result is stored even without a window, so result() reports it. A modeless dialog is
// destroyed at once: WM_DESTROY reaches OnDestroy, then WM_NCDESTROY clears hwnd_. A modal one
// only gets marked, and its loop ends with `result`.
void Dialog::End(INT_PTR result) {
  result_ = result;
  if (!hwnd_) return;
  if (modeless_) {
    DestroyWindow(hwnd_);
  } else {
    EndDialog(hwnd_, result);
  }
}

bool Dialog::OnCommand(int id, int) {
  if (id != IDOK && id != IDCANCEL) return false;
  End(id);
  return true;
}

bool Dialog::OnNotify(const NMHDR&) { return false; }

INT_PTR Dialog::OnMessage(UINT, WPARAM, LPARAM) { return FALSE; }

LRESULT Dialog::SendItem(int id, UINT message, WPARAM wparam, LPARAM lparam) const {
  return SendDlgItemMessageW(hwnd_, id, message, wparam, lparam);
}

std::string Dialog::ItemText(int id) const { return GetWindowTextUtf8(Item(id)); }

void Dialog::SetItemText(int id, std::string_view text) const { SetWindowTextUtf8(Item(id), text); }

bool Dialog::Checked(int id) const { return IsDlgButtonChecked(hwnd_, id) == BST_CHECKED; }

void Dialog::SetChecked(int id, bool checked) const {
  CheckDlgButton(hwnd_, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void Dialog::ShowItem(int id, bool shown) const { ShowWindow(Item(id), shown ? SW_SHOW : SW_HIDE); }

// GetWindowRect gives screen coordinates, and MapWindowPoints from the screen (null) converts the
// RECT's two corner points into the dialog's client coordinates.
RECT Dialog::ItemRect(int id) const {
  RECT rect{};
  GetWindowRect(Item(id), &rect);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// For a message the procedure answers TRUE to, such as WM_NOTIFY, the system reads its answer from
// DWLP_MSGRESULT.
void Dialog::SetMessageResult(LRESULT value) const { SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, value); }

void Dialog::Attach(HWND dialog) {
  hwnd_ = dialog;
  SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
}

INT_PTR CALLBACK Dialog::Procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!self) {
    // WM_INITDIALOG carries the pointer passed to DialogBoxParamW or CreateDialogParamW. Messages
    // before it can only find the object through t_creating, and once it is attached later
    // messages read it from DWLP_USER.
    self = message == WM_INITDIALOG ? reinterpret_cast<Dialog*>(lparam) : t_creating;
    if (!self) return FALSE;
    t_creating = nullptr;  // taken once: later messages find the object in the window
    self->Attach(dialog);
  }
  // WM_NCDESTROY is the window's last message. Clearing both links makes End and the destructor do
  // nothing once the window is gone.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(dialog, DWLP_USER, 0);
    self->hwnd_ = nullptr;
    return FALSE;
  }
  return self->Dispatch(message, wparam, lparam);
}

INT_PTR Dialog::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      OnInit();
      HWND focus = GetFocus();
      // FALSE keeps the focus OnInit set.
      return focus && IsChild(hwnd_, focus) ? FALSE : TRUE;
    }
    case WM_COMMAND: return OnCommand(LOWORD(wparam), HIWORD(wparam)) ? TRUE : FALSE;
    // For WM_NOTIFY, lparam points at the sender's NMHDR.
    case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lparam)) ? TRUE : FALSE;
    case WM_DESTROY: OnDestroy(); return FALSE;
    default: return OnMessage(message, wparam, lparam);
  }
}

}  // namespace karvo::win
