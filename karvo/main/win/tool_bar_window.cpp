// The command tool bar (see tool_bar_window.h).
#include "karvo/main/win/tool_bar_window.h"

#include <commctrl.h>

#include "karvo/main/win/menu_ids.h"
#include "platform/dpi_scale.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

constexpr int kBarId = 1;
constexpr int kButtonHeight = 24;  // at 96 DPI, inside the 28-pixel band

int CommandOf(size_t index) { return IDM_TOOL_FIRST + static_cast<int>(index); }

}  // namespace

ToolBarWindow::~ToolBarWindow() {
  Destroy();
  if (images_) ImageList_Destroy(images_);
}

int ToolBarWindow::Scaled(int size96) const { return ScaleToDpi(size96, dpi_); }

bool ToolBarWindow::Create(HWND parent) {
  CreateParams params;
  params.class_name = L"KarvoToolBarHost";
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  params.parent = parent;
  params.x = params.y = params.width = params.height = 0;
  if (!Window::Create(params)) return false;
  bar_ = CreateWindowExW(
      0, TOOLBARCLASSNAMEW, L"",
      WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN, 0, 0,
      0, 0, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBarId)), GetModuleHandleW(nullptr), nullptr);
  if (!bar_) return false;
  SendMessageW(bar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  FollowDpi();
  return true;
}

// Glyphs of 32 pixels from 150 % scaling on, as the panes choose theirs.
void ToolBarWindow::FollowDpi() {
  dpi_ = WindowDpi(hwnd());
  glyph_size_ = Scaled(16) >= 24 ? 32 : 16;
  HIMAGELIST old = images_;
  images_ = ImageList_Create(glyph_size_, glyph_size_, ILC_COLOR24 | ILC_MASK, kToolGlyphCount, 0);
  HBITMAP strip = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr),
                                                  glyph_size_ == 32 ? L"TOOL_GLYPHS32" : L"TOOL_GLYPHS16", IMAGE_BITMAP,
                                                  0, 0, LR_CREATEDIBSECTION));
  if (strip) {
    ImageList_AddMasked(images_, strip, RGB(255, 0, 255));
    DeleteObject(strip);
  }
  SendMessageW(bar_, TB_SETBITMAPSIZE, 0, MAKELPARAM(glyph_size_, glyph_size_));
  SendMessageW(bar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
  SendMessageW(bar_, TB_SETBUTTONSIZE, 0, MAKELPARAM(Scaled(kToolButtonWidth), Scaled(kButtonHeight)));
  if (old) ImageList_Destroy(old);
}

void ToolBarWindow::Clear() {
  if (!bar_) return;
  while (SendMessageW(bar_, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(bar_, TB_DELETEBUTTON, 0, 0);
  buttons_.clear();
}

void ToolBarWindow::Build(const std::vector<std::string>& entries) {
  if (!bar_) return;
  Clear();
  if (WindowDpi(hwnd()) != dpi_) FollowDpi();
  buttons_ = ToolBarButtons(entries);
  std::vector<TBBUTTON> made;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const ToolButton& button = buttons_[i];
    TBBUTTON tb{};
    tb.idCommand = CommandOf(i);
    tb.fsState = TBSTATE_ENABLED;
    switch (button.kind) {
      case ToolButtonKind::kSeparator:
        tb.iBitmap = Scaled(kToolSeparatorWidth);
        tb.fsStyle = BTNS_SEP;
        break;
      case ToolButtonKind::kPush:
        tb.iBitmap = button.glyph >= 0 ? button.glyph : I_IMAGENONE;
        tb.fsStyle = BTNS_BUTTON;
        break;
      case ToolButtonKind::kCheck:
        tb.iBitmap = button.glyph;
        tb.fsStyle = button.grouped ? BTNS_CHECKGROUP : BTNS_CHECK;
        if (button.state == MenuState::kAscending) tb.fsState |= TBSTATE_CHECKED;  // down at creation
        break;
    }
    tb.iString = -1;
    made.push_back(tb);
  }
  if (!made.empty()) SendMessageW(bar_, TB_ADDBUTTONSW, made.size(), reinterpret_cast<LPARAM>(made.data()));
  SendMessageW(bar_, TB_SETBUTTONSIZE, 0, MAKELPARAM(Scaled(kToolButtonWidth), Scaled(kButtonHeight)));
  SendMessageW(bar_, TB_AUTOSIZE, 0, 0);
}

void ToolBarWindow::Refresh(const std::function<bool(const ToolButton&)>& enabled,
                            const std::function<bool(MenuState)>& down) {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const ToolButton& button = buttons_[i];
    if (button.kind == ToolButtonKind::kSeparator) continue;
    SendMessageW(bar_, TB_ENABLEBUTTON, CommandOf(i), MAKELPARAM(enabled(button) ? TRUE : FALSE, 0));
    if (button.kind == ToolButtonKind::kCheck)
      SendMessageW(bar_, TB_CHECKBUTTON, CommandOf(i), MAKELPARAM(down(button.state) ? TRUE : FALSE, 0));
  }
}

bool ToolBarWindow::Down(size_t index) const {
  return SendMessageW(bar_, TB_ISBUTTONCHECKED, CommandOf(index), 0) != 0;
}

bool ToolBarWindow::Enabled(size_t index) const {
  return SendMessageW(bar_, TB_ISBUTTONENABLED, CommandOf(index), 0) != 0;
}

RECT ToolBarWindow::ButtonRect(size_t index) const {
  RECT rect{};
  SendMessageW(bar_, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
  return rect;
}

void ToolBarWindow::Click(size_t index) {
  if (index >= buttons_.size() || !Enabled(index)) return;
  if (buttons_[index].kind == ToolButtonKind::kCheck) {
    const bool now = buttons_[index].grouped || !Down(index);
    SendMessageW(bar_, TB_CHECKBUTTON, CommandOf(index), MAKELPARAM(now ? TRUE : FALSE, 0));
  }
  SendMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(CommandOf(index), BN_CLICKED), reinterpret_cast<LPARAM>(bar_));
}

LRESULT ToolBarWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      if (bar_) MoveWindow(bar_, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    case WM_COMMAND: {
      const int index = LOWORD(wparam) - IDM_TOOL_FIRST;
      if (index >= 0 && index < static_cast<int>(buttons_.size()) && on_click_) {
        const ToolButton button = buttons_[static_cast<size_t>(index)];  // the click may rebuild the bar
        on_click_(button);
      }
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lparam);
        const int index = static_cast<int>(header->idFrom) - IDM_TOOL_FIRST;
        tip_.clear();
        if (index >= 0 && index < static_cast<int>(buttons_.size()))
          tip_ = win::Wide(buttons_[static_cast<size_t>(index)].hint);
        info->lpszText = tip_.data();
        return 0;
      }
      break;
    }
    default: break;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace karvo
