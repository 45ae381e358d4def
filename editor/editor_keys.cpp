// The editor key table and "EditKey.Dat" (see editor_keys.h).
#include "editor/editor_keys.h"

#include <algorithm>

#include "platform/settings/ini_document.h"
#include "platform/text/codepage.h"

namespace karvo {
namespace {

// 0x70 is the Windows virtual key code of F1, and the F keys follow it in order, so kF1 + 2 is F3.
// The caption field takes bytes 0 to 55, and the key field starts at byte 56.
constexpr uint16_t kF1 = 0x70;
constexpr std::size_t kCaptionBytes = 56;

}  // namespace

// The entries with key 0 have no shortcut. The resize pads the table with entries that have an
// empty caption, key 0 and shift 0.
std::vector<EditorKey> DefaultEditorKeys() {
  const uint8_t c = kEditorKeyCtrl, s = kEditorKeyShift;
  std::vector<EditorKey> table = {
      {"新規作成", 'N', c},
      {"開く", 'O', c},
      {"上書き保存", 'S', c},
      {"名前をつけて保存", 0, 0},
      {"保存して終了", 0, 0},
      {"検索", 'F', c},
      {"下候補", kF1 + 2, 0},
      {"上候補", kF1 + 2, s},
      {"置換", 'R', c},
      {"元に戻す", 'Z', c},
      {"やり直し", 'A', c},
      {"切り取り", 'X', c},
      {"貼り付け", 'V', c},
      {"コピー", 'C', c},
      {"タグジャンプ", kF1 + 9, 0},
      {"矩形選択", 'K', c},
      {"２つに分割", 'P', c},
      {"キー操作の記録・再生", kF1, s},
      {"キー操作の再生", kF1 + 1, s},
      {"キー操作の保存", kF1, c},
      {"キー操作の読込", kF1 + 1, c},
      {"終了", 0, 0},
      {"複数ファイルから検索", 0, 0},
  };
  table.resize(kEditorKeyRoom);
  return table;
}

// Reads min(records, table size) records. A longer file is cut to the table, and a shorter one
// leaves the later entries as they were. The caption ends at the first zero or after 55 bytes
// (npos clamps to 55). Bytes 0x72 0x00 at 56 give key 0x0072 (F3). Byte 59 is not read.
bool ReadEditKeyDat(std::string_view bytes, std::vector<EditorKey>& table) {
  if (bytes.empty() || bytes.size() % kEditorKeyRecordSize != 0) return false;
  const std::size_t count = std::min<std::size_t>(bytes.size() / kEditorKeyRecordSize, table.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view record = bytes.substr(i * kEditorKeyRecordSize, kEditorKeyRecordSize);
    const std::string_view caption = record.substr(0, std::min(record.find('\0'), kCaptionBytes - 1));
    table[i].caption = SjisToUtf8(caption);
    table[i].key =
        static_cast<uint16_t>(static_cast<unsigned char>(record[56]) | static_cast<unsigned char>(record[57]) << 8);
    table[i].shift = static_cast<uint8_t>(record[58]);
  }
  return true;
}

// The output is always 22 * 60 = 1320 bytes, filled with zeros first. That zero fill ends each
// caption, leaves byte 59 zero, and keeps the records past a short table all zero.
std::string WriteEditKeyDat(const std::vector<EditorKey>& table) {
  std::string bytes(kEditorKeysStored * kEditorKeyRecordSize, '\0');
  for (std::size_t i = 0; i < table.size() && i < static_cast<std::size_t>(kEditorKeysStored); ++i) {
    std::string caption = Utf8ToSjis(table[i].caption);
    if (caption.size() > kCaptionBytes - 1) caption.resize(kCaptionBytes - 1);
    char* record = bytes.data() + i * kEditorKeyRecordSize;
    std::copy(caption.begin(), caption.end(), record);
    record[56] = static_cast<char>(table[i].key & 0xFF);
    record[57] = static_cast<char>(table[i].key >> 8);
    record[58] = static_cast<char>(table[i].shift);
  }
  return bytes;
}

// Only "1" and three spellings of true count as set. Reading stops at the first section without
// "COMM": with KEY1 to KEY5 present and KEY6 absent, KEY7 is never read. A "Key" that is not a
// number becomes 0, meaning no key. Because the keys are removed, a second call finds no "COMM" in
// KEY1 and answers false.
bool MoveKeySectionsFrom(IniDocument& settings, std::vector<EditorKey>& table) {
  auto flag = [](const std::optional<std::string>& value) {
    return value && (*value == "1" || *value == "True" || *value == "TRUE" || *value == "true");
  };
  bool any = false;
  for (std::size_t i = 0; i < 23 && i < table.size(); ++i) {
    const std::string section = "KEY" + std::to_string(i + 1);
    const std::optional<std::string> caption = settings.Get(section, "COMM");
    if (!caption) break;
    int key = 0;
    try {
      key = std::stoi(settings.Get(section, "Key").value_or("0"));
    } catch (...) {
      key = 0;
    }
    table[i].caption = *caption;
    table[i].key = static_cast<uint16_t>(key);
    table[i].shift = static_cast<uint8_t>((flag(settings.Get(section, "SHIFT")) ? kEditorKeyShift : 0) |
                                          (flag(settings.Get(section, "CTRL")) ? kEditorKeyCtrl : 0));
    for (const char* name : {"COMM", "Key", "SHIFT", "CTRL"}) settings.Remove(section, name);
    any = true;
  }
  return any;
}

// Scans the whole table and keeps the last match. The item "保存して終了" contains "終了" (entry 21), so
// that entry wins over entry 4. The key-0 test comes after the scan, so a later keyless match
// hides an earlier entry that has a key.
std::optional<EditorKey> ShortcutForItem(const std::vector<EditorKey>& table, std::string_view item_caption) {
  std::optional<EditorKey> found;
  for (const EditorKey& entry : table) {
    if (!entry.caption.empty() && item_caption.find(entry.caption) != std::string_view::npos) found = entry;
  }
  if (found && found->key == 0) return std::nullopt;
  return found;
}

// Letter virtual key codes equal the uppercase ASCII codes. F1 to F12 are kF1 + 0 to kF1 + 11.
std::vector<std::pair<std::string, uint16_t>> EditorKeyChoices() {
  std::vector<std::pair<std::string, uint16_t>> keys;
  for (char c = 'A'; c <= 'Z'; ++c) keys.emplace_back(std::string(1, c), static_cast<uint16_t>(c));
  for (int f = 1; f <= 12; ++f) {
    std::string name(1, 'F');
    name.append(std::to_string(f));
    keys.emplace_back(std::move(name), static_cast<uint16_t>(kF1 + f - 1));
  }
  return keys;
}

// Empty captions are skipped, so the padding entries (key 0, shift 0) never match.
int EntryForKey(const std::vector<EditorKey>& table, uint16_t key, uint8_t shift) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!table[i].caption.empty() && table[i].key == key && table[i].shift == shift) return static_cast<int>(i);
  }
  return -1;
}

// Matches whole captions, not parts of them. When no caption matches, the table is left unchanged.
void AssignEditorKey(std::vector<EditorKey>& table, std::string_view caption, uint16_t key, uint8_t shift) {
  for (EditorKey& entry : table) {
    if (entry.caption == caption) entry.key = key, entry.shift = shift;
  }
}

// Stops at the first empty caption, even when non-empty entries follow it.
std::vector<std::string> EditorKeyCommands(const std::vector<EditorKey>& table) {
  std::vector<std::string> captions;
  for (const EditorKey& entry : table) {
    if (entry.caption.empty()) break;
    captions.push_back(entry.caption);
  }
  return captions;
}

// Ctrl always comes before Shift. Key 0x72 with shift 5 gives "Ctrl+Shift+F3". Keys outside F1 to
// F24, letters and digits are shown as a decimal code: 0xBA gives "#186" and key 0 gives "#0".
std::string EditorKeyText(uint16_t key, uint8_t shift) {
  std::string text;
  if (shift & kEditorKeyCtrl) text += "Ctrl+";
  if (shift & kEditorKeyShift) text += "Shift+";
  if (key >= kF1 && key < kF1 + 24) {
    text += 'F';
    text += std::to_string(key - kF1 + 1);
  } else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
    text += static_cast<char>(key);
  } else {
    text += '#';
    text += std::to_string(key);
  }
  return text;
}

}  // namespace karvo
