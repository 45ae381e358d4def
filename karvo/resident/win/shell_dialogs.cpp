// The shell integration's dialogs (see shell_dialogs.h).
#include "karvo/resident/win/shell_dialogs.h"

#include <algorithm>

#include "karvo/resident/win/shell_dialogs_ids.h"
#include "platform/win/wide.h"

namespace karvo {

TCopyDlg::TCopyDlg(POINT at) : win::Dialog(IDD_FILE_DROP), at_(at) {}

void TCopyDlg::OnInit() {
  RECT frame{};
  GetWindowRect(hwnd(), &frame);
  MONITORINFO monitor{sizeof monitor};
  // The drop point's nearest monitor; rcWork is its work area, which is smaller than the full
  // monitor when the taskbar is on it.
  GetMonitorInfoW(MonitorFromPoint(at_, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const LONG width = frame.right - frame.left;
  const LONG height = frame.bottom - frame.top;
  // At most the work area's right edge minus the width, but never left of its left edge: with work
  // 0..1920, width 400 and at_.x 1800, x is max(0, min(1800, 1520)) = 1520.
  const LONG x = std::max(work.left, std::min(at_.x, work.right - width));
  const LONG y = std::max(work.top, std::min(at_.y, work.bottom - height));
  SetWindowPos(hwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetFocus(Item(IDC_FILE_DROP_COPY));
}

bool TCopyDlg::OnCommand(int id, int code) {
  if (id == IDC_FILE_DROP_COPY || id == IDC_FILE_DROP_MOVE) {
    // Stored before End, so that choice() read after RunModal gives the button pressed.
    choice_ = id == IDC_FILE_DROP_MOVE ? kMove : kCopy;
    End(IDOK);
    return true;
  }
  // Enter without a button of the dialog's own takes the default one: a copy.
  if (id == IDOK) {
    choice_ = kCopy;
    End(IDOK);
    return true;
  }
  return win::Dialog::OnCommand(id, code);
}

TAppChooserDlg::TAppChooserDlg(std::vector<std::string> titles)
    : win::Dialog(IDD_APP_CHOOSER), titles_(std::move(titles)) {}

void TAppChooserDlg::OnInit() {
  for (const std::string& title : titles_)
    SendItem(IDC_APP_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(title).c_str()));
  SendItem(IDC_APP_LIST, LB_SETCURSEL, 0);
  SetFocus(Item(IDC_APP_LIST));
}

bool TAppChooserDlg::OnCommand(int id, int code) {
  // A double-click on a line takes the same path as OK, reading the selection.
  if (id == IDC_APP_LIST && code == LBN_DBLCLK) id = IDOK;
  if (id == IDOK) {
    const LRESULT selected = SendItem(IDC_APP_LIST, LB_GETCURSEL);
    // The list answers LB_ERR when it has no lines, which becomes -1.
    chosen_ = selected == LB_ERR ? -1 : static_cast<int>(selected);
    End(IDOK);
    return true;
  }
  return win::Dialog::OnCommand(id, code);
}

}  // namespace karvo
