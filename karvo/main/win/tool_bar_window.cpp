// The command tool bar (see tool_bar_window.h).
#include "karvo/main/win/tool_bar_window.h"

namespace karvo {
namespace {

constexpr int kButtonHeight = 24;  // at 96 DPI, inside the 28-pixel band

}  // namespace

ToolBarWindow::ToolBarWindow() {
  // The press handler's index counts the items in the order Build passed them to the base tool
  // bar, which is the order of buttons_, so index i names buttons_[i]. An index past the end, or a
  // press with no click handler set, does nothing.
  SetOnPress([this](size_t index) {
    if (index >= buttons_.size() || !on_click_) return;
    const ToolButton button = buttons_[index];  // the click may rebuild the bar
    on_click_(button);
  });
}

bool ToolBarWindow::Create(HWND parent) {
  win::ToolBarLook look;
  look.glyphs16 = L"TOOL_GLYPHS16";
  look.glyphs32 = L"TOOL_GLYPHS32";
  look.glyph_count = kToolGlyphCount;
  look.button_width = kToolButtonWidth;
  look.button_height = kButtonHeight;
  look.separator_width = kToolSeparatorWidth;
  // The answer is the base tool bar's Create result; the look names a 16-pixel and a 32-pixel
  // glyph set.
  return win::ToolBar::Create(parent, look);
}

void ToolBarWindow::Clear() {
  win::ToolBar::Clear();
  buttons_.clear();
}

void ToolBarWindow::Build(const std::vector<std::string>& entries) {
  // buttons_ is replaced before the items are made, so item i and buttons_[i] always describe the
  // same button; Refresh and the press handler rely on that pairing.
  buttons_ = ToolBarButtons(entries);
  std::vector<win::ToolItem> items;
  for (const ToolButton& button : buttons_) {
    win::ToolItem item;
    item.glyph = button.glyph;
    item.hint = button.hint;
    switch (button.kind) {
      case ToolButtonKind::kSeparator: item.kind = win::ToolItemKind::kSeparator; break;
      case ToolButtonKind::kPush: item.kind = win::ToolItemKind::kPush; break;
      case ToolButtonKind::kCheck:
        item.kind = win::ToolItemKind::kCheck;
        item.grouped = button.grouped;
        // Only check buttons read the state, and only kAscending starts down; after creation
        // Refresh sets the down state through its callback.
        item.down = button.state == MenuState::kAscending;  // down at creation
        break;
    }
    items.push_back(std::move(item));
  }
  win::ToolBar::Build(items);
  // When the base Build left no bar window, buttons_ is emptied so that Refresh and the press
  // handler find no buttons.
  if (!Bar()) buttons_.clear();
}

void ToolBarWindow::Refresh(const std::function<bool(const ToolButton&)>& enabled,
                            const std::function<bool(MenuState)>& down) {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const ToolButton& button = buttons_[i];
    // Separators are skipped but still counted, so i stays the index the base tool bar uses.
    if (button.kind == ToolButtonKind::kSeparator) continue;
    SetEnabled(i, enabled(button));
    if (button.kind == ToolButtonKind::kCheck) SetDown(i, down(button.state));
  }
}

}  // namespace karvo
