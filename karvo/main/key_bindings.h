// The key bindings as the program keeps them: the 276 slots and the "KEY" options, loaded from
// "KFKey.Dat" or from the "KEY_SET" section of one of three INI files (LoadKeys), saved to "KFKey.Dat",
// "UserKey.def" and the settings file, and bound to menu shortcuts, the Enter substitute and the
// call-up hot keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/main/key_table.h"
#include "platform/file_system.h"
#include "platform/prompter.h"

namespace karvo {

struct KeyFilePaths {
  std::string key_file;       // "KFKey.Dat"
  std::string default_file;   // the program path with ".def"
  std::string user_file;      // "UserKey.def"
  std::string settings_file;  // the program path with ".ini"
};

// The paths beside the running program (AppLocations).
KeyFilePaths ProgramKeyFilePaths();

// A key with its modifiers, as a menu shortcut or a hot key.
struct KeyChord {
  uint8_t code = 0;
  bool shift = false;
  bool ctrl = false;
  bool operator==(const KeyChord&) const = default;
};

KeyChord SlotChord(int slot);
// The shortcut text shown in a menu ("Ctrl+Shift+F5").
std::string ShortcutText(const KeyChord& chord);

// One main-menu item as the shortcut rules see it.
struct MenuShortcutItem {
  std::string caption;
  int tag = 0;  // items with tag 0 lose their shortcut before the slots are applied
  std::optional<KeyChord> shortcut;
};

// Menu shortcuts from the slots: tag-0 items lose theirs, then every item whose caption before its first
// "(" equals a non-empty slot's name ("マーク" excepted) gets that slot's key.
void AssignMenuShortcuts(std::vector<MenuShortcutItem>& items, const KeySlots& slots);

// The key code of the last slot bound to "ENTERキー".
std::optional<uint8_t> EnterSubstitute(const KeySlots& slots);

// One system-wide hot key for each slot bound to "KARVOを表示": plain and Shift slots with Shift, Ctrl
// slots with Ctrl, Ctrl+Shift slots with both.
std::vector<KeyChord> CallUpHotKeys(const KeySlots& slots);

// Where the bindings take effect: the main window's menu and the system's hot keys.
class KeyBindingTarget {
 public:
  virtual ~KeyBindingTarget() = default;
  virtual void ApplyMenuShortcuts(const KeySlots& slots) = 0;
  // Registers the hot key under `number`; a refusal is silent.
  virtual void RegisterCallUpHotKey(int number, const KeyChord& chord) = 0;
};

class KeyBindings {
 public:
  KeyBindings(FileSystem& files, KeyFilePaths paths);

  void SetTarget(KeyBindingTarget* target) { target_ = target; }

  // LoadKeys: fills the slots and the options and binds them.
  void LoadKeys(bool reload, bool user);
  // The first show: rebuilds the key file when the settings file is missing (silently, from the
  // default keys) or when the key file is stale (asking first); otherwise reads it. True after a
  // rebuild.
  bool LoadAtFirstShow(Prompter& prompter);

  bool WriteKeyFile() const;
  // "UserKey.def": one "KEY_SET" value per non-empty slot, nothing else.
  bool SaveUserKeys() const;
  // OK of the key dialog: "KFKey.Dat" and the "KEY" options of the settings file.
  bool SaveAssignments() const;

  // The three key menu commands.
  void LoadDefaultKeysCommand(Prompter& prompter);
  void LoadUserKeysCommand(Prompter& prompter);
  void SaveUserKeysCommand(Prompter& prompter);

  KeySlots& Slots() { return slots_; }
  const KeySlots& Slots() const { return slots_; }
  KeyOptions& Options() { return options_; }
  const KeyOptions& Options() const { return options_; }
  std::optional<uint8_t> EnterSubstituteCode() const { return enter_substitute_; }
  // Hot keys numbered so far: the numbers 0 to this minus one are removed at the final close.
  int HotKeyCount() const { return hot_key_count_; }
  const KeyFilePaths& Paths() const { return paths_; }

 private:
  const std::string& SourceFile(bool reload, bool user) const;
  void LoadSlotsAndOptions(bool reload, bool user);
  void ReadKeySet(const std::string& source, bool remove_after_reading);
  void Bind();

  FileSystem& files_;
  KeyFilePaths paths_;
  KeyBindingTarget* target_ = nullptr;
  KeySlots slots_;
  KeyOptions options_;
  std::optional<uint8_t> enter_substitute_;
  int hot_key_count_ = 0;
};

}  // namespace karvo
