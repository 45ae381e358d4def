// The tips dialog (see point_dialog.h).
#include "karvo/main/win/point_dialog.h"

#include <shellapi.h>

#include "karvo/main/main_layout.h"
#include "karvo/main/main_texts.h"
#include "karvo/main/tips_pages.h"
#include "platform/text/codepage.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

constexpr int kWidth = 485;
constexpr int kHeight = 183;
enum ControlId { kNextId = 101, kPreviousId = 102, kCheckId = 103, kCloseId = IDCANCEL };

edit::TEditorProp PointEditorSettings(int dpi) {
  edit::TEditorProp prop;
  prop.font_height = ScaleToDpi(12, dpi);
  for (std::string_view word : TipsReservedWords()) prop.reserved_words.emplace_back(word);
  prop.brackets.push_back({std::string(kTipsBoldOpen), std::string(kTipsBoldClose), edit::kBlack, true, false});
  prop.quotation.clear();
  prop.hex_prefix.clear();
  prop.word_wrap = true;
  prop.wrap_width = kTipsLineWidth;
  return prop;
}

// A web address opens with the shell's "open" verb, a mail address as "mailto:" followed by it.
void OpenLink(const std::string& link, bool mail) {
  const std::wstring target = win::Wide(mail ? "mailto:" + link : link);
  ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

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
  if (!point_editor_.Create(hwnd(), 0, 0, 0, 0)) return false;
  point_editor_.SetViewSettings(PointEditorSettings(dpi));
  point_editor_.SetReadOnly(true);
  point_editor_.SetScrollBars(false, true);  // the pages wrap: no sideways scrolling
  point_editor_.events.link_click = OpenLink;
  previous_ = AddControl(L"BUTTON", main_texts::kTipsPrevious, BS_PUSHBUTTON | WS_TABSTOP, kPreviousId);
  next_ = AddControl(L"BUTTON", main_texts::kTipsNext, BS_DEFPUSHBUTTON | WS_TABSTOP, kNextId);
  check_ = AddControl(L"BUTTON", main_texts::kTipsShowNextTime, BS_AUTOCHECKBOX | WS_TABSTOP, kCheckId);
  close_ = AddControl(L"BUTTON", main_texts::kTipsClose, BS_PUSHBUTTON | WS_TABSTOP, kCloseId);
  if (!next_ || !previous_ || !check_ || !close_) return false;
  SendMessageW(check_, BM_SETCHECK, show_next_time ? BST_CHECKED : BST_UNCHECKED, 0);
  LayOut();
  ShowPage(page);
  ShowWindow(hwnd(), SW_SHOW);
  SetFocus(next_);
  return true;
}

HWND TPointDlg::AddControl(const wchar_t* control_class, std::string_view text, DWORD style, int id) {
  HWND control =
      CreateWindowExW(0, control_class, win::Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, hwnd(),
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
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
  point_editor_.Move(margin, margin, client.right - 2 * margin, row - 2 * margin);
  MoveWindow(check_, margin, row, ScaleToDpi(140, dpi), button_height, TRUE);
  int x = client.right - margin - button_width;
  for (HWND button : {close_, next_, previous_}) {
    MoveWindow(button, x, row, button_width, button_height, TRUE);
    x -= button_width + margin;
  }
}

void TPointDlg::ShowPage(int page) {
  page_ = (page % kTipsPageCount + kTipsPageCount) % kTipsPageCount;  // past the last page comes the first
  point_editor_.Lines().SetText(Utf8ToSjis(TipsPageText(page_)));
  point_editor_.SetCaret(0, 0);
}

bool TPointDlg::ShowNextTime() const {
  return check_ ? SendMessageW(check_, BM_GETCHECK, 0, 0) == BST_CHECKED : show_next_time_;
}

std::string TPointDlg::PageText() { return SjisToUtf8(point_editor_.Lines().Text()); }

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
        case kNextId: NextPage(); return 0;
        case kPreviousId: PreviousPage(); return 0;
        case kCloseId: Close(); return 0;
        default: break;
      }
      break;
    case WM_CLOSE: Close(); return 0;
    default: break;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace karvo
