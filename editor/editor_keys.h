// The editor key table: which key runs which editor command, applied as the shortcuts of the menu items
// whose captions hold the command's caption. Karvo stores the first 22 entries in "EditKey.Dat" as
// 60-byte records: the caption as zero-terminated Shift-JIS (at most 55 bytes), the key code (16-bit,
// little-endian) at 56, the shift state (1 Shift, 4 Ctrl) at 58, a zero at 59.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace karvo {

enum EditorKeyShift : uint8_t { kEditorKeyShift = 1, kEditorKeyCtrl = 4 };

struct EditorKey {
  std::string caption;  // UTF-8; empty for an unused entry
  uint16_t key = 0;     // virtual key code; 0: no key
  uint8_t shift = 0;

  bool operator==(const EditorKey&) const = default;
};

inline constexpr int kEditorKeyRoom = 66;     // entries Karvo keeps
inline constexpr int kPadKeyRoom = 64;        // entries KarvoPad keeps
inline constexpr int kEditorKeysStored = 22;  // entries "EditKey.Dat" holds
inline constexpr int kEditorKeyRecordSize = 60;

// The 23 default entries followed by empty ones up to kEditorKeyRoom.
std::vector<EditorKey> DefaultEditorKeys();

// "EditKey.Dat": the stored records over the first entries of `table`; false (table unchanged) when
// the bytes are not whole records.
bool ReadEditKeyDat(std::string_view bytes, std::vector<EditorKey>& table);
std::string WriteEditKeyDat(const std::vector<EditorKey>& table);

class IniDocument;
// The older store of the table in the settings file: sections "KEY1" to "KEY23" ("COMM" caption, "Key"
// code, "SHIFT" and "CTRL" booleans), read over the table's entries up to the first section without
// "COMM"; each section's four keys are removed once read. True when any section was read.
bool MoveKeySectionsFrom(IniDocument& settings, std::vector<EditorKey>& table);

// The shortcut of a menu item: the last entry whose caption is part of the item's caption; nullopt
// when none is, or when that entry has no key.
std::optional<EditorKey> ShortcutForItem(const std::vector<EditorKey>& table, std::string_view item_caption);
// The keys the key dialog offers, in its order: "A" to "Z", then "F1" to "F12".
std::vector<std::pair<std::string, uint16_t>> EditorKeyChoices();
// The first entry with this key and shift, -1 when none has it.
int EntryForKey(const std::vector<EditorKey>& table, uint16_t key, uint8_t shift);
// Gives every entry named `caption` the key and shift.
void AssignEditorKey(std::vector<EditorKey>& table, std::string_view caption, uint16_t key, uint8_t shift);
// The captions the dialog lists: those of the entries up to the first empty one.
std::vector<std::string> EditorKeyCommands(const std::vector<EditorKey>& table);

// "Ctrl+S", "Shift+F3", "F10", "Ctrl+Shift+A".
std::string EditorKeyText(uint16_t key, uint8_t shift);

}  // namespace karvo
