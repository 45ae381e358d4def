// The key table, the key slots and their stored forms (see key_table.h).
#include "karvo/main/key_table.h"

#include <algorithm>

#include "karvo/common/commands.h"
#include "platform/text/codepage.h"

namespace karvo {
namespace {

constexpr std::array<KeyName, kKeyCount> BuildKeyTable() {
  // 10 digits, 26 letters and 33 other keys fill the 69 entries in that order. The digit and
  // letter codes equal their ASCII values.
  std::array<KeyName, kKeyCount> keys{};
  constexpr std::string_view kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                           "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  constexpr KeyName kOthers[] = {
      {"；", 0xBB},    {"：", 0xBA}, {"\\", 0xDC},  {"，", 0xBC},  {"．", 0xBE},  {"［", 0xDB},       {"］", 0xDD},
      {"/", 0xBF},     {"^", 0xDE},  {"ESC", 0x1B}, {"TAB", 0x09}, {"BS", 0x08},  {"DELETE", 0x2E},   {"HOME", 0x24},
      {"SPACE", 0x20}, {"→", 0x27},  {"←", 0x25},   {"↑", 0x26},   {"↓", 0x28},   {"PageDown", 0x22}, {"PageUp", 0x21},
      {"F1", 0x70},    {"F2", 0x71}, {"F3", 0x72},  {"F4", 0x73},  {"F5", 0x74},  {"F6", 0x75},       {"F7", 0x76},
      {"F8", 0x77},    {"F9", 0x78}, {"F10", 0x79}, {"F11", 0x7A}, {"F12", 0x7B},
  };
  size_t i = 0;
  for (size_t d = 0; d < 10; ++d) keys[i++] = {kDigits[d], static_cast<uint8_t>(0x30 + d)};
  for (size_t l = 0; l < 26; ++l) keys[i++] = {kLetters[l], static_cast<uint8_t>(0x41 + l)};
  for (const KeyName& key : kOthers) keys[i++] = key;
  return keys;
}

constexpr std::array<KeyName, kKeyCount> kKeys = BuildKeyTable();
// Checks that the three groups add up to exactly kKeyCount, ending on F12.
static_assert(kKeys[kKeyCount - 1].name == "F12");

// Indexed by slot / kKeyCount. For example, slot 79 is key 10 ("A") in state 1, which gives "A_S".
constexpr std::string_view kStateSuffix[kModifierStates] = {"", "_S", "_C", "_SC"};

size_t Utf8CharLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  // A continuation or invalid lead byte counts as one byte, so FitSlotName still moves forward.
  return 1;
}

}  // namespace

const std::array<KeyName, kKeyCount>& KeyTable() { return kKeys; }

std::optional<int> KeyIndexOfCode(unsigned code) {
  for (int i = 0; i < kKeyCount; ++i) {
    if (kKeys[static_cast<size_t>(i)].code == code) return i;
  }
  return std::nullopt;
}

std::optional<int> KeyIndexOfName(std::string_view name) {
  for (int i = 0; i < kKeyCount; ++i) {
    if (kKeys[static_cast<size_t>(i)].name == name) return i;
  }
  return std::nullopt;
}

std::string KeySetValueName(int slot) {
  // The key comes from slot % 69 and the suffix from slot / 69, so slots 0 to 275 map one to one
  // onto value names.
  return std::string(kKeys[static_cast<size_t>(SlotKey(slot))].name) + std::string(kStateSuffix[slot / kKeyCount]);
}

std::string FitSlotName(std::string_view name) {
  constexpr size_t kLimit = kSlotBytes - 1;
  // A name that already fits is returned unchanged without the per-character walk.
  if (Utf8ToSjis(name).size() <= kLimit) return std::string(name);
  std::string out;
  size_t sjis_bytes = 0;
  for (size_t at = 0; at < name.size();) {
    // The length is clipped so that a sequence cut short at the end of the input cannot run past
    // it.
    const size_t length = std::min(Utf8CharLength(static_cast<unsigned char>(name[at])), name.size() - at);
    const std::string_view character = name.substr(at, length);
    sjis_bytes += Utf8ToSjis(character).size();
    // The loop stops before the character that would exceed 99 bytes. For 60 characters of 2
    // Shift-JIS bytes each, 49 are kept (98 bytes), because the 50th would make 100.
    if (sjis_bytes > kLimit) break;
    out += character;
    at += length;
  }
  return out;
}

void KeySlots::Set(int slot, std::string_view name) { slots_.at(static_cast<size_t>(slot)) = FitSlotName(name); }

std::string KeySlots::ToKeyFile() const {
  // The buffer starts all zeros and each slot writes at most 99 bytes at slot × 100. The last byte
  // of every slot therefore stays a terminating zero, and empty slots stay all zero.
  std::string bytes(kKeyFileBytes, '\0');
  for (size_t slot = 0; slot < slots_.size(); ++slot) {
    const std::string sjis = Utf8ToSjis(slots_[slot]).substr(0, kSlotBytes - 1);
    std::copy(sjis.begin(), sjis.end(), bytes.begin() + static_cast<std::ptrdiff_t>(slot * kSlotBytes));
  }
  return bytes;
}

void KeySlots::ReadKeyFile(std::string_view bytes) {
  // Only whole 100-byte fields are read. A 26000-byte older file fills slots 0 to 259 and leaves
  // 260 to 275 untouched.
  const size_t whole = std::min<size_t>(bytes.size() / kSlotBytes, slots_.size());
  for (size_t slot = 0; slot < whole; ++slot) {
    std::string_view field = bytes.substr(slot * kSlotBytes, kSlotBytes - 1);  // a full field has no zero
    // A field without a zero keeps all 99 bytes; the 100th byte is never read.
    field = field.substr(0, field.find('\0'));
    slots_[slot] = SjisToUtf8(field);
  }
}

void FillOlderLayoutSlots(KeySlots& slots) {
  struct Fill {
    std::string_view key;
    bool shift, ctrl;
    int command;
  };
  static constexpr Fill kFills[] = {
      {"→", false, false, command::kCursorRight},     {"←", false, false, command::kCursorLeft},
      {"↑", false, false, command::kCursorUp},        {"↓", false, false, command::kCursorDown},
      {"PageDown", false, false, command::kPageDown}, {"PageUp", false, false, command::kPageUp},
      {"R", true, false, command::kCallUp},           {"↑", true, false, command::kCursorFastUp},
      {"↓", true, false, command::kCursorFastDown},   {"↑", false, true, command::kCursorTop},
      {"↓", false, true, command::kCursorBottom},
  };
  for (const Fill& fill : kFills) {
    // Every key name in kFills exists in the key table, so the dereference finds an index. These
    // slots are overwritten even if they already held a name.
    slots.Set(SlotIndex(*KeyIndexOfName(fill.key), fill.shift, fill.ctrl), CommandName(fill.command));
  }
}

KeyOptions ReadKeyOptions(ValueStore& store) {
  // A value missing from the store falls back to the initializer of KeyOptions.
  const KeyOptions defaults;
  auto flag = [&](std::string_view key, bool fallback) { return store.ReadBool(kKeyOptionsSection, key, fallback); };
  KeyOptions options;
  options.numeric_drive_change = flag("NUMDRVCHANGE", defaults.numeric_drive_change);
  options.initial_search = flag("INCSEARCH", defaults.initial_search);
  options.initial_search_ctrl = flag("INCSEARCH_CTRL", defaults.initial_search_ctrl);
  options.initial_search_shift = flag("INCSEARCH_SHIFT", defaults.initial_search_shift);
  options.name_search = flag("FILESEARCH", defaults.name_search);
  options.name_search_ctrl = flag("FILESEARCH_CTRL", defaults.name_search_ctrl);
  options.name_search_shift = flag("FILESEARCH_SHIFT", defaults.name_search_shift);
  options.name_search_wait = store.ReadInt(kKeyOptionsSection, "FILESEARCH_WAIT", defaults.name_search_wait);
  return options;
}

void WriteKeyOptions(ValueStore& store, const KeyOptions& options) {
  // Flags are stored as the integers 1 and 0.
  auto flag = [&](std::string_view key, bool value) { store.WriteInt(kKeyOptionsSection, key, value ? 1 : 0); };
  flag("NUMDRVCHANGE", options.numeric_drive_change);
  flag("INCSEARCH", options.initial_search);
  flag("INCSEARCH_CTRL", options.initial_search_ctrl);
  flag("INCSEARCH_SHIFT", options.initial_search_shift);
  flag("FILESEARCH", options.name_search);
  flag("FILESEARCH_CTRL", options.name_search_ctrl);
  flag("FILESEARCH_SHIFT", options.name_search_shift);
  store.WriteInt(kKeyOptionsSection, "FILESEARCH_WAIT", options.name_search_wait);
}

}  // namespace karvo
