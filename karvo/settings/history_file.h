// The history file "Rireki.Dat": 51 fixed records of 255 bytes, each a zero-terminated Shift-JIS string,
// holding the filter, copy destination, path and command histories (group 6).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

inline constexpr std::string_view kHistoryFileName = "Rireki.Dat";
inline constexpr std::string_view kEmptyFilter = "*.*";

struct HistoryLists {
  static constexpr size_t kFilterCount = 11;
  static constexpr size_t kCopyCount = 10;
  static constexpr size_t kPathCount = 10;
  static constexpr size_t kCommandCount = 20;
  static constexpr size_t kRecordSize = 255;
  static constexpr size_t kMaxTextBytes = kRecordSize - 1;
  static constexpr size_t kRecordCount = kFilterCount + kCopyCount + kPathCount + kCommandCount;
  static constexpr size_t kFileSize = kRecordCount * kRecordSize;

  // Newest first. A load gives each list its full length; a save writes the first entries of each.
  std::vector<std::string> filters = std::vector<std::string>(kFilterCount, std::string(kEmptyFilter));
  std::vector<std::string> copy_destinations = std::vector<std::string>(kCopyCount);
  std::vector<std::string> paths = std::vector<std::string>(kPathCount);
  std::vector<std::string> commands = std::vector<std::string>(kCommandCount);

  bool operator==(const HistoryLists&) const = default;
};

// The file image, exactly kFileSize bytes. Texts longer than 254 Shift-JIS bytes are cut at a character
// boundary; an empty filter is stored as "*.*".
std::string SerializeHistory(const HistoryLists& lists);

// Reads a file image of any length: missing records are empty, bytes beyond the last record are ignored.
HistoryLists ParseHistory(std::string_view bytes);

// The longest prefix of `sjis` of at most `max_bytes` bytes that ends on a character boundary.
std::string_view CutSjis(std::string_view sjis, size_t max_bytes);

// The keys of the older layout in the settings file, moved into the history file on its first use.
struct OldHistoryKeys {
  static constexpr std::string_view kFilterSection = "MASK";
  static constexpr std::string_view kFilterKey = "HMask";  // followed by 1 to 11
  static constexpr std::string_view kSection = "HISTORY";
  static constexpr std::string_view kCopyKey = "COPY";        // 1 to 10
  static constexpr std::string_view kPathKey = "PATH";        // 1 to 10
  static constexpr std::string_view kCommandKey = "COMMAND";  // 1 to 20
};

}  // namespace karvo
