// Key messages, menu shortcuts and hot keys (see key_input.h).
#include "karvo/main/win/key_input.h"

#include <functional>
#include <string>

#include "platform/win/wide.h"

namespace karvo {
namespace {

// The high bit of GetKeyState gives the key's state as of the messages read so far, not the live
// keyboard.
bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Bit 29 of a key message's lParam is the context code, which is set when Alt is held.
bool AltInMessage(const MSG& message) { return (message.lParam & (1 << 29)) != 0; }

// The zeroed buffer makes a failed read give an empty caption; captions longer than 511 characters
// come back cut.
std::wstring ItemText(HMENU menu, int position) {
  wchar_t buffer[512] = {};
  MENUITEMINFOW info{sizeof(info)};
  info.fMask = MIIM_STRING;
  info.dwTypeData = buffer;
  info.cch = static_cast<UINT>(std::size(buffer));
  GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
  return buffer;
}

void SetItemText(HMENU menu, int position, const std::wstring& text) {
  MENUITEMINFOW info{sizeof(info)};
  info.fMask = MIIM_STRING;
  info.dwTypeData = const_cast<wchar_t*>(text.c_str());
  SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
}

// Calls `visit` for every command item of the menu and its submenus.
void ForEachItem(HMENU menu, const std::function<void(HMENU, int, const MENUITEMINFOW&)>& visit) {
  // Submenus are visited recursively. Separators and items that GetMenuItemInfoW cannot read are
  // skipped.
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    MENUITEMINFOW info{sizeof(info)};
    info.fMask = MIIM_SUBMENU | MIIM_ID | MIIM_DATA | MIIM_FTYPE;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) continue;
    if (info.hSubMenu) {
      ForEachItem(info.hSubMenu, visit);
    } else if (!(info.fType & MFT_SEPARATOR)) {
      visit(menu, position, info);
    }
  }
}

}  // namespace

Modifiers HeldModifiers() { return {Down(VK_SHIFT), Down(VK_CONTROL), Down(VK_MENU)}; }

bool PreviewKeyMessage(KeyDispatcher& dispatcher, const MSG& message, const Modifiers& modifiers) {
  const auto code = static_cast<unsigned>(message.wParam);
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // A system key down without Alt and other than F10 passes through untouched; F10 arrives as
      // a system key even without Alt.
      if (message.message == WM_SYSKEYDOWN && code != VK_F10 && !AltInMessage(message)) return false;
      if (code == VK_TAB) return dispatcher.ChildKey(VK_TAB);
      return dispatcher.KeyDown(code, modifiers);
    case WM_KEYUP:
    // Key releases always go on to the window after the dispatcher has seen them.
    case WM_SYSKEYUP: dispatcher.KeyUp(code, modifiers); return false;
    case WM_CHAR: return dispatcher.Character();
    default: return false;
  }
}

// Collects every command item, its caption without the text after the tab, its tag and its present
// shortcut, then lets AssignMenuShortcuts decide, rebuilds entries_ and rewrites the captions.
// places and items are filled in the same order, so index i refers to the same menu item in both.
void MenuShortcuts::Apply(HMENU menu, const KeySlots& slots) {
  struct Item {
    HMENU menu;
    int position;
    UINT id;
    std::string caption;
  };
  std::vector<Item> places;
  std::vector<MenuShortcutItem> items;
  ForEachItem(menu, [&](HMENU owner, int position, const MENUITEMINFOW& info) {
    const std::wstring text = ItemText(owner, position);
    const std::string caption = win::Utf8(text.substr(0, text.find(L'\t')));
    places.push_back({owner, position, info.wID, caption});
    // The shortcut the item has now: a tagged item keeps it unless a slot names the item.
    std::optional<KeyChord> current;
    for (const Entry& entry : entries_) {
      if (entry.id == info.wID) current = entry.chord;
    }
    items.push_back({caption, static_cast<int>(info.dwItemData), current});
  });
  AssignMenuShortcuts(items, slots);
  entries_.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    std::wstring text = win::Wide(places[i].caption);
    if (items[i].shortcut) {
      text += L"\t" + win::Wide(ShortcutText(*items[i].shortcut));
      entries_.push_back({*items[i].shortcut, places[i].id});
    } else if (items[i].tag != 0) {
      // A tagged item that gets no slot keeps its current full caption, including any shortcut
      // text its owner put there.
      text = ItemText(places[i].menu, places[i].position);  // a shortcut text of the item's own
    }
    SetItemText(places[i].menu, places[i].position, text);
  }
}

// The first entry with a matching chord wins; 0 means no shortcut, so 0 cannot act as a command
// ID.
UINT MenuShortcuts::Find(const KeyChord& chord) const {
  for (const Entry& entry : entries_) {
    if (entry.chord == chord) return entry.id;
  }
  return 0;
}

// A chord bound to a disabled or missing item still returns true, so the key is used up without
// running anything.
bool MenuShortcuts::Run(HWND owner, HMENU menu, const KeyChord& chord) const {
  const UINT id = Find(chord);
  if (id == 0) return false;
  const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
  if (state != static_cast<UINT>(-1) && !(state & (MF_DISABLED | MF_GRAYED))) {
    SendMessageW(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  }
  return true;
}

void WindowKeyBindingTarget::SetMenus(const std::vector<HMENU>& menus) {
  bars_.clear();
  for (HMENU menu : menus)
    if (menu) bars_.push_back({menu, {}});
}

// Only the bar currently attached to the window needs its menu bar redrawn; the other bars show
// their new captions when they are attached.
void WindowKeyBindingTarget::ApplyMenuShortcuts(const KeySlots& slots) {
  const HWND window = window_();
  for (Bar& bar : bars_) {
    bar.shortcuts.Apply(bar.menu, slots);
    if (window && GetMenu(window) == bar.menu) DrawMenuBar(window);
  }
}

// Only the bar attached to the window now answers, so the launcher menu's shortcuts work only
// while that menu is showing.
bool WindowKeyBindingTarget::RunShortcut(const KeyChord& chord) const {
  const HWND window = window_();
  if (!window) return false;
  const HMENU current = GetMenu(window);
  for (const Bar& bar : bars_)
    if (bar.menu == current) return bar.shortcuts.Run(window, bar.menu, chord);
  return false;
}

void WindowKeyBindingTarget::RegisterCallUpHotKey(int number, const KeyChord& chord) {
  // Only Shift and Ctrl are passed to RegisterHotKey; the hot key number is the slot number given
  // by the caller.
  const UINT modifiers = (chord.shift ? MOD_SHIFT : 0) | (chord.ctrl ? MOD_CONTROL : 0);
  RegisterHotKey(window_(), number, modifiers, chord.code);  // a key taken elsewhere stays unregistered
}

}  // namespace karvo
