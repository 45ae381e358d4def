// The tips dialog (see point_dialog.h).
#include "karvo/main/win/point_dialog.h"

#include "karvo/main/main_layout.h"
#include "karvo/main/main_texts.h"
#include "karvo/main/tips_pages.h"
#include "karvo/main/win/window_geometry.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

constexpr int kWidth = 485;
constexpr int kHeight = 183;
enum ControlId { kNextId = 101, kPreviousId = 102, kCheckId = 103, kCloseId = IDCANCEL };

}  // namespace

bool TPointDlg::Create(HWND owner, int page, bool show_next_time) {
  owner_ = owner;
  show_next_time_ = show_next_time;
  done_ = false;
  const int dpi = WindowDpi(owner);
  const int width = ScaleToDpi(kWidth, dpi);
  const int height = ScaleToDpi(kHeight, dpi);
  const POINT corner = CentredOnWorkArea(width, height);
  CreateParams params;
  params.class_name = L"TPointDlg";
  params.caption = std::string(main_texts::kTipsCaption);
  params.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  params.ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  params.x = corner.x;
  params.y = corner.y;
  params.width = width;
  params.height = height;
  params.parent = owner;
  if (!Window::Create(params)) return false;
  font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  point_editor_ = AddControl(L"EDIT", "", WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0);
  previous_ = AddControl(L"BUTTON", main_texts::kTipsPrevious, BS_PUSHBUTTON | WS_TABSTOP, kPreviousId);
  next_ = AddControl(L"BUTTON", main_texts::kTipsNext, BS_DEFPUSHBUTTON | WS_TABSTOP, kNextId);
  check_ = AddControl(L"BUTTON", main_texts::kTipsShowNextTime, BS_AUTOCHECKBOX | WS_TABSTOP, kCheckId);
  close_ = AddControl(L"BUTTON", main_texts::kTipsClose, BS_PUSHBUTTON | WS_TABSTOP, kCloseId);
  if (!point_editor_ || !next_ || !previous_ || !check_ || !close_) return false;
  SendMessageW(check_, BM_SETCHECK, show_next_time ? BST_CHECKED : BST_UNCHECKED, 0);
  LayOut();
  ShowPage(page);
  ShowWindow(hwnd(), SW_SHOW);
  SetFocus(next_);
  return true;
}

HWND TPointDlg::AddControl(const wchar_t* control_class, std::string_view text, DWORD style, int id) {
  const DWORD edge = control_class == std::wstring_view(L"EDIT") ? WS_EX_CLIENTEDGE : 0;
  HWND control = CreateWindowExW(edge, control_class, win::Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                                 0, 0, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  return control;
}

void TPointDlg::LayOut() {
  RECT client;
  GetClientRect(hwnd(), &client);
  const int dpi = WindowDpi(hwnd());
  const int margin = ScaleToDpi(6, dpi);
  const int button_height = ScaleToDpi(24, dpi);
  const int button_width = ScaleToDpi(90, dpi);
  const int row = client.bottom - margin - button_height;
  MoveWindow(point_editor_, margin, margin, client.right - 2 * margin, row - 2 * margin, TRUE);
  MoveWindow(check_, margin, row, ScaleToDpi(140, dpi), button_height, TRUE);
  int x = client.right - margin - button_width;
  for (HWND button : {close_, next_, previous_}) {
    MoveWindow(button, x, row, button_width, button_height, TRUE);
    x -= button_width + margin;
  }
}

void TPointDlg::ShowPage(int page) {
  page_ = (page % kTipsPageCount + kTipsPageCount) % kTipsPageCount;  // past the last page comes the first
  SetWindowTextW(point_editor_, win::Wide(TipsPageText(page_)).c_str());
}

bool TPointDlg::ShowNextTime() const {
  return check_ ? SendMessageW(check_, BM_GETCHECK, 0, 0) == BST_CHECKED : show_next_time_;
}

std::string TPointDlg::PageText() const { return win::GetWindowTextUtf8(point_editor_); }

void TPointDlg::Close() {
  if (done_) return;
  show_next_time_ = ShowNextTime();
  done_ = true;
  if (owner_) EnableWindow(owner_, TRUE);
  Destroy();
  check_ = nullptr;
}

bool TPointDlg::RunModal(HWND owner, int page, bool show_next_time) {
  if (owner) EnableWindow(owner, FALSE);
  if (!Create(owner, page, show_next_time)) {
    if (owner) EnableWindow(owner, TRUE);
    Destroy();
    return show_next_time;
  }
  MSG message;
  while (!done_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));  // the loop above us ends too
      Close();
      break;
    }
    if (hwnd() && IsDialogMessageW(hwnd(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (owner) SetActiveWindow(owner);
  return show_next_time_;
}

LRESULT TPointDlg::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case kNextId:
          NextPage();
          return 0;
        case kPreviousId:
          PreviousPage();
          return 0;
        case kCloseId:
          Close();
          return 0;
        default:
          break;
      }
      break;
    case WM_CLOSE:
      Close();
      return 0;
    default:
      break;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace karvo
