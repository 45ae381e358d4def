// The Win32 side of the key handling: key messages of the main window's message loop into KeyDispatcher,
// the menu shortcuts that the key slots give the main menu, and the call-up hot keys.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "karvo/main/key_bindings.h"
#include "karvo/main/key_dispatcher.h"

namespace karvo {

// Shift, Ctrl and Alt as the keyboard holds them now.
Modifiers HeldModifiers();

// Key preview: hands a key message of any window of the main window to the dispatcher before it reaches
// its control. True when the message is handled and must not be translated or dispatched. Tab goes the
// way of the child-key notification (as plain Tab); F10 without Alt counts as an ordinary key.
bool PreviewKeyMessage(KeyDispatcher& dispatcher, const MSG& message, const Modifiers& modifiers);

// The shortcuts of a main menu: item captions get "\t" and the shortcut text; a key with a shortcut runs
// its item (when enabled) instead of reaching the key handler.
class MenuShortcuts {
 public:
  // The tag of an item is its item data (dwItemData): items with tag 0 lose the shortcuts they had; a
  // tagged item keeps its own (text and accelerator are its owner's) unless a slot names it.
  void Apply(HMENU menu, const KeySlots& slots);
  // Sends the item's WM_COMMAND to `owner` when it is enabled; true when the chord is a shortcut.
  bool Run(HWND owner, HMENU menu, const KeyChord& chord) const;
  // The command ID bound to the chord, or 0.
  UINT Find(const KeyChord& chord) const;

 private:
  struct Entry {
    KeyChord chord;
    UINT id;
  };
  std::vector<Entry> entries_;
};

// Where LoadKeys binds: the main window's menu bars (each through its MenuShortcuts) and RegisterHotKey on
// the main window.
class WindowKeyBindingTarget final : public KeyBindingTarget {
 public:
  // `window` answers the main window at the time of use (it is made after the key handling).
  explicit WindowKeyBindingTarget(std::function<HWND()> window) : window_(std::move(window)) {}
  // The menu bars whose items get the shortcuts: the main menu and the menus that replace it for a while
  // (the launcher's).
  void SetMenus(const std::vector<HMENU>& menus);

  void ApplyMenuShortcuts(const KeySlots& slots) override;
  void RegisterCallUpHotKey(int number, const KeyChord& chord) override;
  // Runs the item of the window's current menu bar that has the chord as its shortcut (when enabled); true
  // when the chord is a shortcut there.
  bool RunShortcut(const KeyChord& chord) const;

 private:
  struct Bar {
    HMENU menu;
    MenuShortcuts shortcuts;
  };
  std::function<HWND()> window_;
  std::vector<Bar> bars_;
};

}  // namespace karvo
