// The base of every dialog of ours: one class per dialog, its layout in one .rc template, and one static
// dialog procedure that forwards to virtual handlers. A dialog runs modally (its own message loop until
// End) or modelessly (End destroys it); either way End's value is its result.
#pragma once

#include <windows.h>
// commctrl.h builds on the types of windows.h.
#include <commctrl.h>

#include <string>
#include <string_view>

namespace karvo::win {

class Dialog {
 public:
  explicit Dialog(int template_id) : template_id_(template_id) {}
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;
  // A modeless dialog still open is destroyed without calling its handlers.
  virtual ~Dialog();

  // Shows the dialog and runs its message loop until End; answers End's value, or -1 when the dialog
  // could not be created.
  INT_PTR RunModal(HWND owner);
  // Creates and shows the dialog without a loop of its own; End destroys it. Null on failure.
  HWND CreateModeless(HWND owner);
  // Closes the dialog with `result`.
  void End(INT_PTR result);

  HWND hwnd() const { return hwnd_; }
  INT_PTR result() const { return result_; }

 protected:
  // The template the dialog is made from; a dialog may choose at the time it opens.
  virtual int TemplateId() const { return template_id_; }
  // Fills the controls. When the focus is inside the dialog afterwards it stays there, otherwise
  // the first control with a tab stop gets it.
  virtual void OnInit() {}
  // WM_COMMAND from a control, a menu or a key; true when handled. The default ends the dialog on
  // IDOK and IDCANCEL (Enter on the default button, Esc, the close box) with that value.
  virtual bool OnCommand(int id, int code);
  // WM_NOTIFY from a control; true when handled (SetMessageResult gives an answer).
  virtual bool OnNotify(const NMHDR& header);
  // The window is being destroyed; its controls still exist.
  virtual void OnDestroy() {}
  // Every other message, including those that arrive before OnInit (WM_MEASUREITEM of owner-drawn
  // controls); answers what the dialog procedure returns (FALSE: not handled).
  virtual INT_PTR OnMessage(UINT message, WPARAM wparam, LPARAM lparam);

  // The controls.
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  LRESULT SendItem(int id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;
  std::string ItemText(int id) const;
  void SetItemText(int id, std::string_view text) const;
  bool Checked(int id) const;
  void SetChecked(int id, bool checked) const;
  void ShowItem(int id, bool shown) const;
  // A control's place in the dialog's client coordinates.
  RECT ItemRect(int id) const;
  void SetMessageResult(LRESULT value) const;

 private:
  static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR Dispatch(UINT message, WPARAM wparam, LPARAM lparam);
  void Attach(HWND dialog);

  const int template_id_;
  HWND hwnd_ = nullptr;
  bool modeless_ = false;
  INT_PTR result_ = IDCANCEL;
};

}  // namespace karvo::win
