// The copy engine's rules (see copy_rules.h).
#include "karvo/fileops/copy_rules.h"

#include <algorithm>
#include <charconv>

#include "karvo/fileops/delete_list.h"
#include "platform/directory.h"
#include "platform/dos_time.h"
#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"

namespace karvo::copying {
namespace {

std::string WithTailYen(std::string_view path) { return StripTailYen(path) + "\\"; }

// Reads an unsigned number at `at`, moving past it.
std::optional<int> Number(std::string_view text, size_t& at) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  // `from_chars` accepts a leading minus, so a negative value is refused here. A text with no
  // digits at `at` also fails, and in both cases `at` does not move.
  if (error != std::errc() || value < 0) return std::nullopt;
  at = static_cast<size_t>(end - text.data());
  return value;
}

// When `text[at]` is past the end or is not `separator`, this returns false and leaves `at` where
// it was. Callers use that to treat a separator as optional.
bool Skip(std::string_view text, size_t& at, char separator) {
  if (at >= text.size() || text[at] != separator) return false;
  ++at;
  return true;
}

}  // namespace

// The job takes the lowest free slot, and Next picks the lowest occupied one. If slot 0 is freed
// while slot 1 still holds a job, a new job goes into slot 0 and runs before slot 1.
std::optional<int> CopyStock::Add(CopyJob job) {
  for (size_t slot = 0; slot < slots_.size(); ++slot) {
    if (slots_[slot]) continue;
    slots_[slot] = std::move(job);
    return static_cast<int>(slot);
  }
  return std::nullopt;
}

std::optional<int> CopyStock::Next() const {
  for (size_t slot = 0; slot < slots_.size(); ++slot)
    if (slots_[slot]) return static_cast<int>(slot);
  return std::nullopt;
}

int CopyStock::Count() const {
  return static_cast<int>(
      std::count_if(slots_.begin(), slots_.end(), [](const auto& slot) { return slot.has_value(); }));
}

std::vector<std::string> ExpandJob(FileOpsService& files, const CopyJob& job) {
  std::vector<std::string> elements;
  const std::string source = WithTailYen(job.source);
  for (const JobEntry& entry : job.entries) {
    // ".." is dropped; a folder entry lists itself with a trailing backslash before its tree.
    if (entry.name == "..") continue;
    if (!entry.folder) {
      elements.push_back(entry.name);
      continue;
    }
    elements.push_back(entry.name + "\\");
    ListTreeOptions all;
    all.attribute_mask = 0xFFFFFFFFu;
    all.include_plain = true;
    all.slash_folders = true;
    all.recurse = true;
    std::vector<std::string> tree;
    ListTree(files, source + entry.name, all, tree, true);
    // Each tree path is cut to the part after `source`, which ends in a backslash, so the result
    // is relative to the job's source folder.
    for (std::string& path : tree) elements.push_back(path.substr(source.size()));
  }
  return elements;
}

bool SameVolume(std::string_view source, std::string_view destination) {
  if (source.empty() || destination.empty()) return false;
  // The counter includes the two leading backslashes, so it stops after the fourth one. For
  // "\\srv\share\dir" the root is "\\srv\share\". A path with fewer backslashes keeps its whole
  // text as the root.
  if (source[0] == '\\') {
    size_t slashes = 0;
    size_t end = 0;
    while (end < source.size() && slashes < 4) {
      if (source[end] == '\\') ++slashes;
      ++end;
    }
    // Up to and including the backslash after the share name: one share is one volume.
    const std::string_view root = source.substr(0, end);
    if (!StartsWithIgnoringAsciiCase(destination, root)) return false;
    // This stops "\\srv\shareX" from matching the root "\\srv\share" when the root ends without a
    // backslash.
    return root.back() == '\\' || destination.size() == root.size() || destination[root.size()] == '\\';
  }
  if (source.size() < 3 || destination.size() < 3) return false;
  // Drive paths compare their first three characters, ignoring case, as in "C:\".
  return EqualsIgnoringAsciiCase(source.substr(0, 3), destination.substr(0, 3));
}

bool IsDestinationFolder(std::string_view folder, std::string_view destination) {
  return EqualsIgnoringAsciiCase(WithTailYen(folder), WithTailYen(destination));
}

Preset PresetOfDefaultMode(int mode) {
  switch (mode) {
    case 1: return Preset::kOverwrite;
    case 2: return Preset::kRename;
    case 3: return Preset::kSkip;
    default: return Preset::kNewerOnly;
  }
}

// Within one folder only renaming is possible, whatever the preset is. kNone falls through to
// newer-only.
Conflict ConflictOfPreset(Preset preset, bool same_folder) {
  if (same_folder) return Conflict::kRename;
  switch (preset) {
    case Preset::kOverwrite: return Conflict::kOverwrite;
    case Preset::kRename: return Conflict::kRename;
    case Preset::kSkip: return Conflict::kSkip;
    case Preset::kNewerOnly:
    case Preset::kNone: break;
  }
  return Conflict::kNewerOnly;
}

std::vector<std::string_view> ConflictCaptions(bool same_folder, bool cancelled) {
  std::vector<std::string_view> captions;
  if (same_folder) {
    captions = {"名前を変えてコピー(&N)"};
  } else {
    captions = {"新しいﾌｧｲﾙのみ(&T)", "上書き(&O)", "名前を変えてコピー(&N)", "結合(&M)", "コピーしない(&I)"};
  }
  if (cancelled) captions.push_back("中止(&X)");
  return captions;
}

Conflict ConflictOfIndex(int index, bool same_folder) {
  // Indices follow ConflictCaptions. In one folder, 0 is rename and anything else, including the
  // stop caption at 1, is stop. An out-of-range index also stops.
  if (same_folder) return index == 0 ? Conflict::kRename : Conflict::kStop;
  static constexpr Conflict kByIndex[] = {Conflict::kNewerOnly, Conflict::kOverwrite, Conflict::kRename,
                                          Conflict::kAppend,    Conflict::kSkip,      Conflict::kStop};
  return index >= 0 && index < 6 ? kByIndex[index] : Conflict::kStop;
}

std::string RenamedName(int number, std::string_view name) {
  return "コピー" + std::to_string(number) + " ～ " + std::string(name);
}

bool ExcludedExtension(std::string_view name, std::string_view exclude) {
  const std::string_view file =
      name.substr(name.find_last_of('\\') == std::string_view::npos ? 0 : name.find_last_of('\\') + 1);
  const size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) return false;
  // The extension keeps its dot and is upper-cased. Each piece only has to occur inside it, so
  // "exe;obj" excludes "dir\a.EXE", because ".EXE" contains "EXE".
  const std::string extension = AsciiUppered(file.substr(dot));
  size_t start = 0;
  while (start <= exclude.size()) {
    const size_t end = std::min(exclude.find(';', start), exclude.size());
    const std::string piece = AsciiUppered(exclude.substr(start, end - start));
    // Empty pieces, from ";;" or a trailing ";", never match. When `end` reaches the text's size,
    // the next start goes past it and the loop ends.
    if (!piece.empty() && extension.find(piece) != std::string::npos) return true;
    start = end + 1;
  }
  return false;
}

std::optional<int32_t> ParseDateFilter(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  size_t at = 0;
  DateTimeParts parts;
  const auto year = Number(text, at);
  if (!year || !Skip(text, at, '/')) return std::nullopt;
  const auto month = Number(text, at);
  if (!month || !Skip(text, at, '/')) return std::nullopt;
  const auto day = Number(text, at);
  if (!day) return std::nullopt;
  parts.year = *year;
  parts.month = *month;
  parts.day = *day;
  // A time is optional but needs at least one space after the day. Seconds are optional after
  // minutes, and nothing may follow them.
  if (at < text.size()) {
    if (!Skip(text, at, ' ')) return std::nullopt;
    while (at < text.size() && text[at] == ' ') ++at;
    const auto hour = Number(text, at);
    if (!hour || !Skip(text, at, ':')) return std::nullopt;
    const auto minute = Number(text, at);
    if (!minute) return std::nullopt;
    parts.hour = *hour;
    parts.minute = *minute;
    if (Skip(text, at, ':')) {
      const auto second = Number(text, at);
      if (!second) return std::nullopt;
      parts.second = *second;
    }
    if (at != text.size()) return std::nullopt;
  }
  // February allows 29 here. The leap test below then rejects day 29 in years not divisible by 4,
  // or divisible by 100 but not by 400.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (parts.year % 4 == 0 && parts.year % 100 != 0) || parts.year % 400 == 0;
  if (parts.month < 1 || parts.month > 12 || parts.day < 1 || parts.day > kDays[parts.month - 1] ||
      (parts.month == 2 && parts.day == 29 && !leap) || parts.hour > 23 || parts.minute > 59 || parts.second > 59)
    return std::nullopt;
  const int32_t packed = PackDosTime(parts);
  // A packed value of 0 is refused as well.
  if (packed == 0) return std::nullopt;
  return packed;
}

size_t CopyBufferSize(uint64_t available_memory, int percent, int cap_mb, bool slow_drive, bool slow_drive_mode) {
  constexpr size_t kSmall = 8192;
  if (slow_drive && slow_drive_mode) return kSmall;
  // Dividing before multiplying keeps the product from overflowing. For 1,000,000,050 bytes at 10
  // percent, this gives 10,000,000 × 10 + 50 × 10 / 100 = 100,000,005. A 64 MB cap then yields
  // 67,108,864.
  const uint64_t share = available_memory / 100 * static_cast<uint64_t>(std::clamp(percent, 0, 100)) +
                         available_memory % 100 * static_cast<uint64_t>(std::clamp(percent, 0, 100)) / 100;
  const uint64_t cap = static_cast<uint64_t>(std::max(cap_mb, 0)) * 1048576u;
  const uint64_t size = std::min(share, cap);
  return size == 0 ? kSmall : static_cast<size_t>(size);
}

uint64_t TimeResolution(std::string_view file_system) {
  if (EqualsIgnoringAsciiCase(file_system, "FAT") || EqualsIgnoringAsciiCase(file_system, "FAT12") ||
      EqualsIgnoringAsciiCase(file_system, "FAT16") || EqualsIgnoringAsciiCase(file_system, "FAT32"))
    return kFatResolution;
  if (EqualsIgnoringAsciiCase(file_system, "exFAT")) return 100'000;  // 10 ms
  // Other file systems compare times exactly.
  return 0;
}

bool TargetNotOlder(uint64_t source_time, uint64_t target_time, uint64_t resolution) {
  // On FAT, a target up to 2 s (20,000,000 steps) older than the source still counts as not older.
  return target_time + resolution >= source_time;
}

bool SyncSkips(uint64_t source_size, uint64_t source_time, uint64_t target_size, uint64_t target_time,
               uint64_t resolution) {
  // The absolute difference is taken in the larger-minus-smaller order so the unsigned subtraction
  // cannot wrap.
  const uint64_t difference = source_time > target_time ? source_time - target_time : target_time - source_time;
  return source_size == target_size && difference <= resolution;
}

std::string JobOptionText(const JobOptions& options) {
  std::string text;
  static constexpr std::string_view kModeWords[] = {"-new", "-over", "-rename", "-no"};
  // When only renaming was offered, only a rename answer is recorded, and any other answer gives
  // no mode word. Without an answer, the copy-default mode is used when it is on and within 0 to
  // 3.
  if (options.only_rename_offered) {
    if (options.answer == Conflict::kRename) text = "-rename";
  } else if (!options.answer) {
    if (options.copy_default && options.copy_default_mode >= 0 && options.copy_default_mode <= 3)
      text = kModeWords[options.copy_default_mode];
  } else {
    switch (*options.answer) {
      case Conflict::kNewerOnly: text = "-new"; break;
      case Conflict::kOverwrite: text = "-over"; break;
      case Conflict::kRename: text = "-rename"; break;
      case Conflict::kSkip: text = "-no"; break;
      // Append and stop have no option word, so only the filters are written.
      case Conflict::kAppend:
      case Conflict::kStop: break;
    }
  }
  // Filters are appended with a leading space even when no mode word came first. For example, an
  // overwrite answer with exclude "exe" gives "-over -n:exe".
  if (!options.date_filter.empty()) text += " -t:" + options.date_filter;
  if (!options.exclude.empty()) text += " -n:" + options.exclude;
  return text;
}

// For instance, copy with "-over" into "D:\x" records: copy -over "MarkFiles" "D:\x".
std::string JobRecord(bool copy, std::string_view option_text, std::string_view opposite_folder) {
  return std::string(copy ? "copy " : "move ") + std::string(option_text) + " \"MarkFiles\" \"" +
         std::string(opposite_folder) + "\"";
}

std::string JobRecordEcho(bool copy, std::string_view option_text, std::string_view opposite_folder) {
  // The log shows a backslash before the closing quote.
  return "[:ALIAS:] ... " + std::string(copy ? "copy " : "move ") + std::string(option_text) + " \"MarkFiles\" \"" +
         std::string(opposite_folder) + "\\\"";
}

std::vector<std::string> MissingFromSource(const std::vector<TreeItem>& source, const std::vector<TreeItem>& target) {
  std::vector<std::string> missing;
  for (const TreeItem& item : target) {
    // Each target name is searched through the whole source list, ignoring case.
    const bool found = std::any_of(source.begin(), source.end(), [&](const TreeItem& other) {
      return EqualsIgnoringAsciiCase(other.name, item.name);
    });
    if (!found) missing.push_back(item.name);
  }
  return missing;
}

std::string ResolveDestination(std::string_view text, const std::vector<JumpTarget>& jumps,
                               std::string_view active_folder, std::string_view opposite_folder) {
  // Jump names are tried first, compared exactly and case-sensitively, even before the empty-text
  // rule.
  for (const JumpTarget& jump : jumps)
    if (jump.name == text) return StripTailYen(jump.path);
  if (text.empty()) return StripTailYen(opposite_folder);
  const bool absolute = text[0] == '\\' || (text.size() >= 2 && text[1] == ':');
  if (!absolute) return StripTailYen(JoinPath(active_folder, text));
  // "C:" alone is the drive's root.
  if (text.size() == 2) return std::string(text) + "\\";
  return text.size() == 3 && text[1] == ':' ? std::string(text) : StripTailYen(text);
}

void RememberDestination(std::vector<std::string>& destinations, std::string_view folder, size_t length) {
  std::vector<std::string> kept{std::string(folder)};
  for (const std::string& entry : destinations)
    if (!entry.empty() && !EqualsIgnoringAsciiCase(entry, folder)) kept.push_back(entry);
  kept.resize(std::max(length, destinations.size()));
  // The list always ends with exactly `length` entries: a short one is padded with empty strings,
  // and a long one loses its oldest entries.
  kept.resize(length);
  destinations = std::move(kept);
}

}  // namespace karvo::copying
