// Loading, saving and binding the key slots (see key_bindings.h).
#include "karvo/main/key_bindings.h"

#include "karvo/common/commands.h"
#include "karvo/main/key_texts.h"
#include "platform/app_locations.h"
#include "platform/settings/ini_document.h"
#include "platform/text/paths.h"

namespace karvo {
namespace {

// Display names for the codes listed here; an empty result makes ShortcutText fall back to the key
// table's name.
std::string_view KeyDisplayName(uint8_t code) {
  switch (code) {
    case 0x1B: return "Esc";
    case 0x09: return "Tab";
    case 0x08: return "BkSp";
    case 0x2E: return "Del";
    case 0x24: return "Home";
    case 0x20: return "Space";
    case 0x27: return "Right";
    case 0x25: return "Left";
    case 0x26: return "Up";
    case 0x28: return "Down";
    case 0x22: return "PgDn";
    case 0x21: return "PgUp";
    case 0xBB: return ";";
    case 0xBA: return ":";
    case 0xBC: return ",";
    case 0xBE: return ".";
    case 0xDB: return "[";
    case 0xDD: return "]";
    default: return {};
  }
}

}  // namespace

// Built in the field order of KeyFilePaths: key file, default file, user file, settings file.
KeyFilePaths ProgramKeyFilePaths() {
  return {ProgramFile(key_texts::kKeyFileName),
          ReplaceExtension(Locations().program_path, key_texts::kDefaultKeyFileExtension),
          ProgramFile(key_texts::kUserKeyFileName), SettingsFilePath()};
}

KeyChord SlotChord(int slot) {
  return {KeyTable()[static_cast<size_t>(SlotKey(slot))].code, SlotShift(slot), SlotCtrl(slot)};
}

// Ctrl precedes Shift, so a Ctrl+Shift chord on a key whose table name is F5 reads
// "Ctrl+Shift+F5"; a code found neither in the display list nor in the key table gives "?".
std::string ShortcutText(const KeyChord& chord) {
  std::string text;
  if (chord.ctrl) text += "Ctrl+";
  if (chord.shift) text += "Shift+";
  const std::string_view special = KeyDisplayName(chord.code);
  if (!special.empty()) return text + std::string(special);
  const std::optional<int> index = KeyIndexOfCode(chord.code);
  return text + std::string(index ? KeyTable()[static_cast<size_t>(*index)].name : "?");
}

// Items with a non-zero tag keep their existing shortcut unless a slot matches. Slots are applied
// in order, so when two slots name the same command the later slot's key wins; the mark command
// never gets a menu shortcut.
void AssignMenuShortcuts(std::vector<MenuShortcutItem>& items, const KeySlots& slots) {
  for (MenuShortcutItem& item : items) {
    if (item.tag == 0) item.shortcut.reset();
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const std::string& name = slots[slot];
    if (name.empty()) continue;
    for (MenuShortcutItem& item : items) {
      const std::string_view command = MenuCaptionCommand(item.caption);
      if (command == name && command != CommandName(command::kMark)) item.shortcut = SlotChord(slot);
    }
  }
}

std::optional<uint8_t> EnterSubstitute(const KeySlots& slots) {
  std::optional<uint8_t> code;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // The loop does not stop at a match, so the last matching slot wins.
    if (slots[slot] == CommandName(command::kEnterKey)) code = SlotChord(slot).code;
  }
  return code;
}

std::vector<KeyChord> CallUpHotKeys(const KeySlots& slots) {
  std::vector<KeyChord> keys;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (slots[slot] != CommandName(command::kCallUp)) continue;
    KeyChord chord = SlotChord(slot);
    chord.shift = chord.shift || !chord.ctrl;  // a plain slot registers with Shift
    keys.push_back(chord);
  }
  return keys;
}

KeyBindings::KeyBindings(FileSystem& files, KeyFilePaths paths) : files_(files), paths_(std::move(paths)) {}

// user takes precedence over reload; with neither set, the settings file is the source.
const std::string& KeyBindings::SourceFile(bool reload, bool user) const {
  if (user) return paths_.user_file;
  if (reload) return paths_.default_file;
  return paths_.settings_file;
}

// A value missing from the INI reads as empty and clears that slot. The removals are committed
// once, after every slot has been read.
void KeyBindings::ReadKeySet(const std::string& source, bool remove_after_reading) {
  IniFileStore ini(files_, source);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const std::string name = KeySetValueName(slot);
    slots_.Set(slot, ini.ReadString(kKeySetSection, name, ""));
    if (remove_after_reading) ini.Remove(kKeySetSection, name);
  }
  if (remove_after_reading) ini.Commit();
}

void KeyBindings::LoadKeys(bool reload, bool user) {
  LoadSlotsAndOptions(reload, user);
  Bind();
}

void KeyBindings::LoadSlotsAndOptions(bool reload, bool user) {
  const std::string& source = SourceFile(reload, user);
  // An explicit reload, or a missing key file, reads the INI key set and rewrites the key file;
  // otherwise the key file alone supplies the slots. The options always come from the source INI.
  if (reload || !files_.FileExists(paths_.key_file)) {
    // The address comparison works because SourceFile returns a reference to a member: only when
    // the settings file is the source are its KEY_SET values removed, which leaves the key file
    // written next as their only copy.
    ReadKeySet(source, &source == &paths_.settings_file);
    WriteKeyFile();
  } else {
    slots_.Clear();
    slots_.ReadKeyFile(files_.ReadFile(paths_.key_file).value_or(""));
  }
  IniFileStore options(files_, source);
  options_ = ReadKeyOptions(options);
}

// The Enter substitute is recomputed even without a target. hot_key_count_ only grows, so each
// bind registers its hot keys under fresh numbers and HotKeyCount covers every number used.
void KeyBindings::Bind() {
  enter_substitute_ = EnterSubstitute(slots_);
  if (!target_) return;
  target_->ApplyMenuShortcuts(slots_);
  for (const KeyChord& chord : CallUpHotKeys(slots_)) target_->RegisterCallUpHotKey(hot_key_count_++, chord);
}

// A missing settings file loads the default keys without asking; a key file shorter than
// kKeyFileBytes counts as stale and prompts. When the user file exists its question comes first;
// cancelling it falls through to the default-keys question, and cancelling that leaves every slot
// empty.
bool KeyBindings::LoadAtFirstShow(Prompter& prompter) {
  const std::optional<std::string> old_file = files_.ReadFile(paths_.key_file);
  const bool stale = old_file && old_file->size() < kKeyFileBytes;
  const bool older_layout = old_file && old_file->size() == kOlderKeyFileBytes;
  if (!files_.FileExists(paths_.settings_file)) {
    LoadSlotsAndOptions(true, false);
  } else if (!stale) {
    LoadKeys(false, false);
    return false;
  } else {
    auto ask = [&](std::string_view text) {
      return prompter.Ask({std::string(text), {}, PromptIcon::Information, PromptButtons::OkCancel}) ==
             PromptAnswer::Ok;
    };
    if (files_.FileExists(paths_.user_file) && ask(key_texts::kAskLoadUserKeys)) {
      LoadSlotsAndOptions(true, true);
    } else if (ask(key_texts::kAskLoadDefaultKeys)) {
      LoadSlotsAndOptions(true, false);
    } else {  // no key is bound until keys are loaded from the menu
      slots_.Clear();
      WriteKeyFile();
      IniFileStore settings(files_, paths_.settings_file);
      options_ = ReadKeyOptions(settings);
    }
  }
  // A key file of exactly kOlderKeyFileBytes gets its slots filled by FillOlderLayoutSlots after
  // whichever branch ran, and the key file is then rewritten.
  if (older_layout) {
    FillOlderLayoutSlots(slots_);
    WriteKeyFile();
  }
  Bind();
  return true;
}

bool KeyBindings::WriteKeyFile() const { return files_.WriteFileAtomic(paths_.key_file, slots_.ToKeyFile()); }

bool KeyBindings::SaveUserKeys() const {
  // A new file replaces the old one whole; a failed write leaves the old one.
  IniDocument document;
  // Empty slots are left out, so reading this file back clears them through the empty default in
  // ReadKeySet.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (!slots_[slot].empty()) document.Set(kKeySetSection, KeySetValueName(slot), slots_[slot]);
  }
  return files_.WriteFileAtomic(paths_.user_file, document.Serialize());
}

// Both writes are attempted; the result is true only when both succeeded.
bool KeyBindings::SaveAssignments() const {
  const bool key_file_written = WriteKeyFile();
  IniFileStore settings(files_, paths_.settings_file);
  WriteKeyOptions(settings, options_);
  return settings.Commit() && key_file_written;
}

// No confirmation is asked: the message is shown before the default keys replace the current
// slots.
void KeyBindings::LoadDefaultKeysCommand(Prompter& prompter) {
  prompter.Inform(std::string(key_texts::kDefaultKeysRestored));
  LoadKeys(true, false);
}

void KeyBindings::LoadUserKeysCommand(Prompter& prompter) {
  prompter.Inform(std::string(key_texts::kUserKeysRestored));
  LoadKeys(true, true);
}

void KeyBindings::SaveUserKeysCommand(Prompter& prompter) {
  const Prompt question{std::string(key_texts::kAskSaveUserKeys), {}, PromptIcon::Question, PromptButtons::YesNo};
  if (prompter.Ask(question) == PromptAnswer::Yes) SaveUserKeys();
}

}  // namespace karvo
