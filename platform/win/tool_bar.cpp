// A tool bar of glyph buttons (see tool_bar.h).
#include "platform/win/tool_bar.h"

// commctrl.h builds on the types of windows.h.
#include <commctrl.h>

#include "platform/dpi_scale.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo::win {
namespace {

constexpr int kBarId = 1;
// The buttons' command identifiers inside the host window.
constexpr int kFirstCommand = 100;

int CommandOf(size_t index) { return kFirstCommand + static_cast<int>(index); }

}  // namespace

// Destroy runs here, while ToolBar's overrides still apply; the bar only borrows the image list
// through TB_SETIMAGELIST, so the list is freed after the bar is gone.
ToolBar::~ToolBar() {
  Destroy();
  if (images_) ImageList_Destroy(images_);
}

int ToolBar::Scaled(int size96) const { return ScaleToDpi(size96, dpi_); }

// The host starts at 0×0 and the bar follows the host's size through WM_SIZE, so the owner sizes
// the host with Height().
bool ToolBar::Create(HWND parent, const ToolBarLook& look) {
  look_ = look;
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
  // TB_BUTTONSTRUCTSIZE must reach the bar before any button is added.
  SendMessageW(bar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // FollowDpi sends to bar_, so it runs only once the bar exists.
  FollowDpi();
  return true;
}

// Glyphs of 32 pixels from 150 % scaling on, as the panes choose theirs.
void ToolBar::FollowDpi() {
  dpi_ = WindowDpi(hwnd());
  // At 144 DPI Scaled(16) is 24, so glyphs are 32 pixels; at 120 DPI it is 20, so they stay 16.
  glyph_size_ = Scaled(16) >= 24 ? 32 : 16;
  // The new list is made and handed to the bar before the old one is destroyed, so the bar never
  // holds a freed list.
  HIMAGELIST old = images_;
  images_ = ImageList_Create(glyph_size_, glyph_size_, ILC_COLOR24 | ILC_MASK, look_.glyph_count, 0);
  const wchar_t* strip_name = glyph_size_ == 32 ? look_.glyphs32 : look_.glyphs16;
  // With no strip name for this size the list stays empty and buttons draw no glyph.
  HBITMAP strip = strip_name ? static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), strip_name, IMAGE_BITMAP, 0,
                                                               0, LR_CREATEDIBSECTION))
                             : nullptr;
  if (strip) {
    // Magenta pixels of the strip become the transparent mask.
    ImageList_AddMasked(images_, strip, RGB(255, 0, 255));
    DeleteObject(strip);
  }
  SendMessageW(bar_, TB_SETBITMAPSIZE, 0, MAKELPARAM(glyph_size_, glyph_size_));
  SendMessageW(bar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
  SendMessageW(bar_, TB_SETBUTTONSIZE, 0, MAKELPARAM(Scaled(look_.button_width), Scaled(look_.button_height)));
  if (old) ImageList_Destroy(old);
}

void ToolBar::Clear() {
  if (!bar_) return;
  while (SendMessageW(bar_, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(bar_, TB_DELETEBUTTON, 0, 0);
  items_.clear();
}

void ToolBar::Build(const std::vector<ToolItem>& items) {
  if (!bar_) return;
  Clear();
  // A window moved to a monitor of another DPI gets new glyphs and sizes on the next Build.
  if (WindowDpi(hwnd()) != dpi_) FollowDpi();
  items_ = items;
  std::vector<TBBUTTON> made;
  for (size_t i = 0; i < items_.size(); ++i) {
    const ToolItem& item = items_[i];
    TBBUTTON tb{};
    // Separators get commands too, so command, item index and bar position stay the same number
    // for every button.
    tb.idCommand = CommandOf(i);
    tb.fsState = TBSTATE_ENABLED;
    switch (item.kind) {
      case ToolItemKind::kSeparator:
        // For a separator iBitmap holds its width, not a glyph.
        tb.iBitmap = Scaled(look_.separator_width);
        tb.fsStyle = BTNS_SEP;
        break;
      case ToolItemKind::kPush:
        tb.iBitmap = item.glyph >= 0 ? item.glyph : I_IMAGENONE;
        tb.fsStyle = BTNS_BUTTON;
        break;
      case ToolItemKind::kCheck:
        tb.iBitmap = item.glyph >= 0 ? item.glyph : I_IMAGENONE;
        // Adjacent BTNS_CHECKGROUP buttons act as one group: checking one unchecks the others.
        tb.fsStyle = item.grouped ? BTNS_CHECKGROUP : BTNS_CHECK;
        if (item.down) tb.fsState |= TBSTATE_CHECKED;
        break;
    }
    // No button text; the hint is shown as the tool tip through TTN_GETDISPINFOW.
    tb.iString = -1;
    made.push_back(tb);
  }
  if (!made.empty()) SendMessageW(bar_, TB_ADDBUTTONSW, made.size(), reinterpret_cast<LPARAM>(made.data()));
  SendMessageW(bar_, TB_SETBUTTONSIZE, 0, MAKELPARAM(Scaled(look_.button_width), Scaled(look_.button_height)));
  SendMessageW(bar_, TB_AUTOSIZE, 0, 0);
}

void ToolBar::SetEnabled(size_t index, bool enabled) {
  SendMessageW(bar_, TB_ENABLEBUTTON, CommandOf(index), MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

void ToolBar::SetDown(size_t index, bool down) {
  SendMessageW(bar_, TB_CHECKBUTTON, CommandOf(index), MAKELPARAM(down ? TRUE : FALSE, 0));
}

bool ToolBar::Down(size_t index) const { return SendMessageW(bar_, TB_ISBUTTONCHECKED, CommandOf(index), 0) != 0; }

bool ToolBar::Enabled(size_t index) const { return SendMessageW(bar_, TB_ISBUTTONENABLED, CommandOf(index), 0) != 0; }

// TB_GETITEMRECT takes the position, which equals the index because Build adds the buttons in
// items_ order.
RECT ToolBar::ButtonRect(size_t index) const {
  RECT rect{};
  SendMessageW(bar_, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
  return rect;
}

// A look of 24-pixel buttons at 144 DPI gives Scaled(28) = 42.
int ToolBar::Height() const { return Scaled(look_.button_height + 4); }

void ToolBar::Click(size_t index) {
  if (index >= items_.size() || items_[index].kind == ToolItemKind::kSeparator || !Enabled(index)) return;
  // A grouped check button is always set down, while a lone one toggles.
  if (items_[index].kind == ToolItemKind::kCheck) SetDown(index, items_[index].grouped || !Down(index));
  // The WM_COMMAND goes to the host, so on_press_ runs through HandleMessage exactly as for a
  // mouse click.
  SendMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(CommandOf(index), BN_CLICKED), reinterpret_cast<LPARAM>(bar_));
}

LRESULT ToolBar::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      if (bar_) MoveWindow(bar_, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    case WM_COMMAND: {
      // Command 103 gives index 3; commands outside the items, below 100 or past the end, are
      // dropped.
      const int index = LOWORD(wparam) - kFirstCommand;
      if (index >= 0 && index < static_cast<int>(items_.size()) && on_press_) on_press_(static_cast<size_t>(index));
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lparam);
        const int index = static_cast<int>(header->idFrom) - kFirstCommand;
        // tip_ keeps the text alive after returning, since lpszText points into it; an unknown
        // index shows an empty tip.
        tip_.clear();
        if (index >= 0 && index < static_cast<int>(items_.size())) tip_ = Wide(items_[static_cast<size_t>(index)].hint);
        info->lpszText = tip_.data();
        return 0;
      }
      break;
    }
    default: break;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace karvo::win
