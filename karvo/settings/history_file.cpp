// The history file format and its load and save, group 6 (see history_file.h, settings_service.h).
#include "karvo/settings/history_file.h"

#include <array>

#include "karvo/settings/settings_service.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"

namespace karvo {
namespace {

using H = HistoryLists;

// The four lists in file order, with their record counts.
struct ListSlot {
  // A pointer to a member, so one table can name which of the four vectors a run of records fills
  // or is read from; count is how many consecutive records that list takes.
  std::vector<std::string> HistoryLists::*list;
  size_t count;
};
// Records lie back to back in this order: filters take records 0 to 10, copy destinations 11 to
// 20, paths 21 to 30 and commands 31 to 50. Reordering the table changes the file layout, and
// kOldKeys must stay in the same order.
constexpr std::array<ListSlot, 4> kFileOrder = {{
    {&HistoryLists::filters, H::kFilterCount},
    {&HistoryLists::copy_destinations, H::kCopyCount},
    {&HistoryLists::paths, H::kPathCount},
    {&HistoryLists::commands, H::kCommandCount},
}};

// A filter slot is never empty: "*.*" stands for no filter.
std::string FilterOrAll(std::string text) { return text.empty() ? std::string(kEmptyFilter) : text; }

// Record 3 starts at byte 765. A record at or past the end of a short image reads as empty. The
// text stops at the first zero byte or after 255 bytes, and is then cut to 254 bytes on a
// character boundary, so a record with no terminator still yields at most kMaxTextBytes.
std::string RecordText(std::string_view bytes, size_t record) {
  const size_t offset = record * H::kRecordSize;
  if (offset >= bytes.size()) return {};
  std::string_view text = bytes.substr(offset, H::kRecordSize);
  text = text.substr(0, text.find('\0'));
  return SjisToUtf8(CutSjis(text, H::kMaxTextBytes));
}

struct OldKey {
  std::string_view section;
  std::string_view key;
};
// Indexed in step with kFileOrder: entry l names the old section and key prefix of the list at
// kFileOrder[l].
constexpr std::array<OldKey, 4> kOldKeys = {{
    {OldHistoryKeys::kFilterSection, OldHistoryKeys::kFilterKey},
    {OldHistoryKeys::kSection, OldHistoryKeys::kCopyKey},
    {OldHistoryKeys::kSection, OldHistoryKeys::kPathKey},
    {OldHistoryKeys::kSection, OldHistoryKeys::kCommandKey},
}};

// The current entry is passed as the default, so a missing old key keeps "*.*" for a filter and
// empty text otherwise. Old keys count from 1, so entry 0 of paths comes from PATH1.
HistoryLists ReadOldHistory(ValueStore& ini) {
  HistoryLists lists;
  for (size_t l = 0; l < kFileOrder.size(); ++l) {
    std::vector<std::string>& list = lists.*kFileOrder[l].list;
    for (size_t i = 0; i < kFileOrder[l].count; ++i)
      list[i] = ini.ReadString(kOldKeys[l].section, IndexedKey(kOldKeys[l].key, i + 1), list[i]);
  }
  return lists;
}

// Removes exactly the keys that ReadOldHistory reads.
void RemoveOldHistory(ValueStore& ini) {
  for (size_t l = 0; l < kFileOrder.size(); ++l)
    for (size_t i = 0; i < kFileOrder[l].count; ++i)
      ini.Remove(kOldKeys[l].section, IndexedKey(kOldKeys[l].key, i + 1));
}

// The history file sits in the program folder, not beside the settings file.
std::string HistoryPath(const SettingsServices& services) {
  return JoinPath(services.program_folder, kHistoryFileName);
}

}  // namespace

// Walks one character at a time, with a lead byte counting for two bytes, and stops before a
// character that would pass max_bytes. With max 254 and a two-byte character at byte 253, 253 + 2
// > 254, so the cut ends at 253 and no half character is kept.
std::string_view CutSjis(std::string_view sjis, size_t max_bytes) {
  if (sjis.size() <= max_bytes) return sjis;
  size_t end = 0;
  while (end < max_bytes) {
    const size_t width = IsSjisLeadByte(static_cast<unsigned char>(sjis[end])) ? 2 : 1;
    if (end + width > max_bytes) break;
    end += width;
  }
  return sjis.substr(0, end);
}

std::string SerializeHistory(const HistoryLists& lists) {
  // Starting from all zero bytes gives every record its terminator; kept is at most 254 bytes, so
  // byte 254 of each record stays zero.
  std::string bytes(H::kFileSize, '\0');
  size_t record = 0;
  for (const ListSlot& slot : kFileOrder) {
    const std::vector<std::string>& list = lists.*slot.list;
    for (size_t i = 0; i < slot.count; ++i, ++record) {
      // A list shorter than its slot count writes empty records for the rest; entries beyond the
      // count are not written.
      std::string text = i < list.size() ? list[i] : std::string();
      if (slot.list == &HistoryLists::filters) text = FilterOrAll(std::move(text));
      const std::string sjis = Utf8ToSjis(text);
      const std::string_view kept = CutSjis(sjis, H::kMaxTextBytes);
      // Overwrites in place, so the image stays exactly kFileSize bytes.
      bytes.replace(record * H::kRecordSize, kept.size(), kept);
    }
  }
  return bytes;
}

HistoryLists ParseHistory(std::string_view bytes) {
  HistoryLists lists;
  size_t record = 0;
  for (const ListSlot& slot : kFileOrder) {
    std::vector<std::string>& list = lists.*slot.list;
    // list[i] needs no resize because a fresh HistoryLists already has every list at its full
    // length.
    for (size_t i = 0; i < slot.count; ++i, ++record) list[i] = RecordText(bytes, record);
  }
  // Runs after reading, so empty filter records, including records missing from a short image,
  // load as "*.*".
  for (std::string& filter : lists.filters) filter = FilterOrAll(std::move(filter));
  return lists;
}

void LoadSettings(const SettingsServices& services, HistoryLists& histories) {
  const std::string path = HistoryPath(services);
  if (std::optional<std::string> bytes = services.files.ReadFile(path)) {
    histories = ParseHistory(*bytes);
    return;
  }
  // When the file exists but cannot be read, the lists fall back to the defaults, and neither the
  // old keys nor the file are touched.
  if (services.files.FileExists(path)) {  // there but unreadable: never replaced by older lists
    histories = HistoryLists{};
    return;
  }
  // The older layout: the lists move into the history file, and leave the settings file only once
  // the history file holds them.
  IniFileStore ini(services.files, services.settings_path);
  histories = ReadOldHistory(ini);
  // When the write fails, the old keys stay in the settings file, so the next load tries the move
  // again.
  if (!services.files.WriteFileAtomic(path, SerializeHistory(histories))) return;
  RemoveOldHistory(ini);
  // The removals reach the settings file only through this Commit, after the history file was
  // written.
  ini.Commit();
}

bool SaveSettings(const SettingsServices& services, const HistoryLists& histories) {
  // Writes the whole image every time and returns the result of the write.
  return services.files.WriteFileAtomic(HistoryPath(services), SerializeHistory(histories));
}

}  // namespace karvo
