// The key table (69 keys by name and virtual-key code), the 276 key slots (four modifier states per key),
// the key file "KFKey.Dat", the "KEY_SET" value names of the INI files and the "KEY" options.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "karvo/common/modifiers.h"
#include "platform/settings/value_store.h"

namespace karvo {

struct KeyName {
  std::string_view name;  // as written in the files
  uint8_t code;           // Windows virtual-key code
};

inline constexpr int kKeyCount = 69;
inline constexpr int kModifierStates = 4;  // none, Shift, Ctrl, Ctrl+Shift
inline constexpr int kSlotCount = kKeyCount * kModifierStates;
inline constexpr size_t kSlotBytes = 100;                         // a zero-terminated name of at most 99 bytes
inline constexpr size_t kKeyFileBytes = kSlotCount * kSlotBytes;  // 27600
inline constexpr size_t kOlderKeyFileBytes = 26000;

const std::array<KeyName, kKeyCount>& KeyTable();
// The index of a virtual-key code in the key table, or nothing (Enter, Alt and the like).
std::optional<int> KeyIndexOfCode(unsigned code);
std::optional<int> KeyIndexOfName(std::string_view name);

// Slot = state × 69 + key index; state 0 none, 1 Shift, 2 Ctrl, 3 Ctrl+Shift.
constexpr int SlotIndex(int key_index, bool shift, bool ctrl) {
  return key_index + (shift ? kKeyCount : 0) + (ctrl ? 2 * kKeyCount : 0);
}
constexpr int SlotKey(int slot) { return slot % kKeyCount; }
constexpr bool SlotShift(int slot) { return (slot / kKeyCount) & 1; }
constexpr bool SlotCtrl(int slot) { return (slot / kKeyCount) & 2; }

// "KEY_SET" value name of a slot: the key name, then "_S", "_C" or "_SC".
std::string KeySetValueName(int slot);

// The 276 slots, each a command or alias name (UTF-8) or empty.
class KeySlots {
 public:
  const std::string& operator[](int slot) const { return slots_.at(static_cast<size_t>(slot)); }
  // Stores the name cut to what fits the slot's 99 Shift-JIS bytes.
  void Set(int slot, std::string_view name);
  void Clear() { slots_.fill({}); }
  bool operator==(const KeySlots&) const = default;

  // "KFKey.Dat": the slots in order, 100 bytes each, Shift-JIS, zero-terminated.
  std::string ToKeyFile() const;
  // Reads as many whole slots as `bytes` holds; the others stay as they were.
  void ReadKeyFile(std::string_view bytes);

 private:
  std::array<std::string, kSlotCount> slots_;
};

// The name cut at a character boundary so that its Shift-JIS form has at most 99 bytes.
std::string FitSlotName(std::string_view name);

// The slots that a key file of the older 26000-byte layout lacks, filled in after its rebuild.
void FillOlderLayoutSlots(KeySlots& slots);

// Options of the section "KEY" (defaults as given).
struct KeyOptions {
  bool numeric_drive_change = true;  // NUMDRVCHANGE
  bool initial_search = true;        // INCSEARCH
  bool initial_search_ctrl = false;  // INCSEARCH_CTRL
  bool initial_search_shift = true;  // INCSEARCH_SHIFT
  bool name_search = true;           // FILESEARCH
  bool name_search_ctrl = false;     // FILESEARCH_CTRL
  bool name_search_shift = true;     // FILESEARCH_SHIFT
  int name_search_wait = 3;          // FILESEARCH_WAIT: kept and written back, no effect
  bool operator==(const KeyOptions&) const = default;
};

inline constexpr std::string_view kKeyOptionsSection = "KEY";
inline constexpr std::string_view kKeySetSection = "KEY_SET";

KeyOptions ReadKeyOptions(ValueStore& store);
void WriteKeyOptions(ValueStore& store, const KeyOptions& options);

}  // namespace karvo
