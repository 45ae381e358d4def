// The copy bar (see copy_panel.h).
#include "karvo/common/win/copy_panel.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

// The cancel button's control ID, the one WM_COMMAND is matched against.
constexpr int kCancelId = 1;

// Each control is made at zero size at the origin and gets its place from Layout on WM_SIZE. All
// of them use the stock GUI font.
HWND MakeControl(const wchar_t* type, DWORD style, HWND parent, int id = 0) {
  HWND control = CreateWindowExW(0, type, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return control;
}

}  // namespace

bool CopyPanel::Create(HWND parent) {
  CreateParams params;
  params.class_name = L"TKVCopyPanel";
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  params.parent = parent;
  // The panel itself starts at zero size; its controls are placed once WM_SIZE reports the size it
  // gets.
  params.x = params.y = params.width = params.height = 0;
  if (!Window::Create(params)) return false;
  // The progress bar class is made available before the two bars below are created.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  file_ = MakeControl(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_PATHELLIPSIS, hwnd());
  folder_ = MakeControl(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_PATHELLIPSIS, hwnd());
  file_bar_ = MakeControl(PROGRESS_CLASSW, PBS_SMOOTH, hwnd());
  job_bar_ = MakeControl(PROGRESS_CLASSW, PBS_SMOOTH, hwnd());
  megabytes_ = MakeControl(L"STATIC", SS_RIGHT | SS_NOPREFIX, hwnd());
  queue_ = MakeControl(L"STATIC", SS_RIGHT | SS_NOPREFIX, hwnd());
  cancel_ = MakeControl(L"BUTTON", BS_PUSHBUTTON, hwnd(), kCancelId);
  // The file bar runs 0-100 as a percentage; the job bar's range is set for each job by
  // SetJobRange.
  SendMessageW(file_bar_, PBM_SETRANGE32, 0, 100);
  // Reset fills the labels, bars and caption; the queue label keeps its text until SetQueue.
  Reset();
  return true;
}

void CopyPanel::Layout(int width, int height) {
  const int dpi = WindowDpi(hwnd());
  // `s` scales a size given at 96 dpi to the window's dpi: at 144 dpi, s(78) is 117.
  const auto s = [dpi](int size) { return MulDiv(size, dpi, 96); };
  const int right = s(78);
  // The left column takes what remains after the right column and an 8-pixel margin, but no less
  // than s(20). At 96 dpi and width 400: 400 - 78 - 8 = 314.
  const int left = std::max(width - right - s(8), s(20));
  const int line = s(16);
  MoveWindow(file_, s(4), s(2), left, line, TRUE);
  MoveWindow(folder_, s(4), s(2) + line, left, line, TRUE);
  MoveWindow(file_bar_, s(4), s(4) + 2 * line, left, s(10), TRUE);
  MoveWindow(job_bar_, s(4), s(18) + 2 * line, left, s(10), TRUE);
  // Queue label, megabyte label and cancel button share one right column, 2 scaled pixels from the
  // edge.
  const int column = width - right - s(2);
  MoveWindow(queue_, column, s(2), right, line, TRUE);
  MoveWindow(megabytes_, column, s(2) + line, right, line, TRUE);
  // The button sits beside the bars, s(4) + 2 * line (36 at 96 dpi), but rises to keep its height
  // inside the panel. At height 50 it is at min(36, 26) = 26; a height under s(24) puts it at 0.
  MoveWindow(cancel_, column, std::min(s(4) + 2 * line, std::max(height - s(24), 0)), right, s(22), TRUE);
}

LRESULT CopyPanel::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // WM_SIZE carries the new client width and height in the low and high words of `lparam`.
    case WM_SIZE: Layout(LOWORD(lparam), HIWORD(lparam)); return 0;
    case WM_COMMAND:
      // Only a click of the cancel button runs the handler, and only when one is set. Every other
      // WM_COMMAND is swallowed with 0.
      if (LOWORD(wparam) == kCancelId && HIWORD(wparam) == BN_CLICKED && on_cancel_) {
        // The button is disabled and enabled again, as a press acknowledgement.
        EnableWindow(cancel_, FALSE);
        on_cancel_();
        EnableWindow(cancel_, TRUE);
      }
      return 0;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

void CopyPanel::SetFile(std::string_view name) { win::SetWindowTextUtf8(file_, name); }
void CopyPanel::SetFolder(std::string_view path) { win::SetWindowTextUtf8(folder_, path); }
// The percent is passed as given, against the 0-100 range set in Create.
void CopyPanel::SetFileProgress(int percent) { SendMessageW(file_bar_, PBM_SETPOS, static_cast<WPARAM>(percent), 0); }
// A job of 0 elements still gets the range 0..1, so the bar never has an empty range.
void CopyPanel::SetJobRange(int elements) { SendMessageW(job_bar_, PBM_SETRANGE32, 0, std::max(elements, 1)); }
void CopyPanel::SetJobProgress(int elements) { SendMessageW(job_bar_, PBM_SETPOS, static_cast<WPARAM>(elements), 0); }
void CopyPanel::SetMegabytes(std::string_view text) { win::SetWindowTextUtf8(megabytes_, text); }
void CopyPanel::SetQueue(std::string_view label) { win::SetWindowTextUtf8(queue_, label); }
void CopyPanel::SetCancelCaption(std::string_view caption) { win::SetWindowTextUtf8(cancel_, caption); }

void CopyPanel::Reset() {
  SetFile("");
  SetFolder("");
  SetFileProgress(0);
  SetJobProgress(0);
  SetMegabytes("0 MB");
  SetCancelCaption(kCancelCaption);
}

// The readers answer the controls' current text or position, whatever a setter or the cancel
// handler last put there.
std::string CopyPanel::CancelCaption() const { return win::GetWindowTextUtf8(cancel_); }
std::string CopyPanel::QueueLabel() const { return win::GetWindowTextUtf8(queue_); }
std::string CopyPanel::FileLabel() const { return win::GetWindowTextUtf8(file_); }
int CopyPanel::FileProgress() const { return static_cast<int>(SendMessageW(file_bar_, PBM_GETPOS, 0, 0)); }
int CopyPanel::JobProgress() const { return static_cast<int>(SendMessageW(job_bar_, PBM_GETPOS, 0, 0)); }

}  // namespace karvo
