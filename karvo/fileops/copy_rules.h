// The rules of the copy and move engine that need no window and no file: the job queue and a job's
// expanded list, the volume test, the conflict answers, the filters, the names a conflict renames to,
// the buffer size, the synchronisation decision and the option words of a job.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/fileops/file_ops_service.h"

namespace karvo::copying {

inline constexpr std::string_view kConfirmSync = "反対ウィンドウのフォルダを選択フォルダと同じ構成にします。";
inline constexpr std::string_view kIntoItself = "転送元フォルダを自身の配下へ転送することはできません。";
inline constexpr std::string_view kOppositeIsDeleted = "反対ウィンドウが削除対象フォルダになっています。";
inline constexpr std::string_view kConfirmDelete = "ファイルを削除します。よろしいですか？";
inline constexpr std::string_view kBadDate = "日付指定が間違っています。";
inline constexpr std::string_view kCreateFolder = "指定したパスが見つかりません。フォルダを作成しますか？";
inline constexpr std::string_view kCopyFailedSuffix = "のコピーに失敗しました。";
inline constexpr std::string_view kQueueFull =
    "コピー待ちのジョブが一杯です。先のジョブが終わってからやり直してください。";
inline constexpr std::string_view kTreeNotYet =
    "TREE選択はまだ使えません。反対のウィンドウかパス入力を選んでください。";

// One queued copy or move: what StockCopyJob takes from the active pane.
struct JobEntry {
  std::string name;
  bool folder = false;
  bool operator==(const JobEntry&) const = default;
};

// The answers to a name that exists at the destination.
enum class Conflict { kNewerOnly, kOverwrite, kRename, kAppend, kSkip, kStop };

// The answer fixed in advance (PresetAnswer): 0 none, 1 overwrite, 2 newer only, 4 rename, 5 skip.
enum class Preset : int { kNone = 0, kOverwrite = 1, kNewerOnly = 2, kRename = 4, kSkip = 5 };

struct CopyJob {
  std::string source;       // ends in "\"
  std::string destination;  // ends in "\"
  bool copy = true;         // false: move
  bool sync = false;        // the synchronisation job
  std::vector<JobEntry> entries;
  // The command's filters travel with its job: a later command does not change a queued job.
  Preset preset = Preset::kNone;
  std::string date_filter;  // empty: none
  std::string exclude;      // extensions, ";"-separated; empty: none
  bool operator==(const CopyJob&) const = default;
};

// The ten slots of the queue; the lowest occupied slot runs first.
class CopyStock {
 public:
  static constexpr int kSlots = 10;
  // The slot the job took, nullopt when all ten are taken.
  std::optional<int> Add(CopyJob job);
  std::optional<int> Next() const;
  const CopyJob& Job(int slot) const { return *slots_[static_cast<size_t>(slot)]; }
  void Free(int slot) { slots_[static_cast<size_t>(slot)].reset(); }
  int Count() const;
  std::string Label() const { return "S:" + std::to_string(Count()); }

 private:
  std::array<std::optional<CopyJob>, kSlots> slots_;
};

// The job's elements as paths relative to the source: a file gives its name, a folder its name + "\"
// and then everything below it, depth first, each folder before its contents. ".." never takes part.
std::vector<std::string> ExpandJob(FileOpsService& files, const CopyJob& job);

// Whether both folders lie on one volume: a network path (starting "\") agrees with the other up to
// and including its third backslash ("\\server\share\"), a drive path in its first three characters.
bool SameVolume(std::string_view source, std::string_view destination);

// Whether `folder` + "\" is `destination` + "\" (ignoring case): the transfer or deletion would take
// the folder the other pane shows.
bool IsDestinationFolder(std::string_view folder, std::string_view destination);

// The copy-conditions group of the destination dialog (0 newer only, 1 overwrite, 2 rename, 3 skip).
Preset PresetOfDefaultMode(int mode);
Conflict ConflictOfPreset(Preset preset, bool same_folder);

// The conflict dialog's choices: five when the folders differ, only the rename choice in one folder;
// a cancelled dialog adds the stop choice.
std::vector<std::string_view> ConflictCaptions(bool same_folder, bool cancelled);
Conflict ConflictOfIndex(int index, bool same_folder);

// "コピー" + n + " ～ " + name, n from 1 to 20.
inline constexpr int kMaxRenameNumber = 20;
std::string RenamedName(int number, std::string_view name);

// Whether an extension listed in `exclude` (";"-separated, as "exe;obj") occurs in the name's
// extension (with its dot), ignoring case.
bool ExcludedExtension(std::string_view name, std::string_view exclude);

// A date filter: "yyyy/m/d h:m:s", "yyyy/m/d h:m" or "yyyy/m/d"; nullopt when it is no date-time.
std::optional<int32_t> ParseDateFilter(std::string_view text);

// The copy buffer: `percent` of the available memory, at most `cap_mb` megabytes, 8192 bytes when that
// gives nothing or when the drive is a removable or CD drive and the slow-drive setting is on.
size_t CopyBufferSize(uint64_t available_memory, int percent, int cap_mb, bool slow_drive, bool slow_drive_mode);

// Time stamps are FILETIME values (100 ns steps); `resolution` is the target's (2 s on FAT-like volumes).
inline constexpr uint64_t kFatResolution = 20'000'000;
// The resolution of last-write times on a volume whose file system has this name.
uint64_t TimeResolution(std::string_view file_system);
// Newer-only: the existing target is kept when it is not older than the source.
bool TargetNotOlder(uint64_t source_time, uint64_t target_time, uint64_t resolution);
// Synchronisation: an existing target with the same size and (within the resolution) time is skipped.
bool SyncSkips(uint64_t source_size, uint64_t source_time, uint64_t target_size, uint64_t target_time,
               uint64_t resolution);

// What JobOptionText is built from.
struct JobOptions {
  bool only_rename_offered = false;  // source and destination were one folder
  std::optional<Conflict> answer;    // the conflict dialog's (or the preset's) answer, when a conflict came
  bool copy_default = false;         // "CopyDefault"
  int copy_default_mode = 0;         // "CopyDefaultMode"
  std::string date_filter;
  std::string exclude;
};
std::string JobOptionText(const JobOptions& options);

// The recorded alias line of a job, and what the log shows of it.
std::string JobRecord(bool copy, std::string_view option_text, std::string_view opposite_folder);
std::string JobRecordEcho(bool copy, std::string_view option_text, std::string_view opposite_folder);

// The names of the entries of a destination folder that the source folder lacks (ignoring case).
std::vector<std::string> MissingFromSource(const std::vector<TreeItem>& source, const std::vector<TreeItem>& target);

// AskDestPath: the folder a typed destination names. A jump name gives its folder, an empty text the
// opposite pane's folder, a text that is no absolute path ("\\…" or "X:…") lies below the active folder.
struct JumpTarget {
  std::string name;
  std::string path;
};
std::string ResolveDestination(std::string_view text, const std::vector<JumpTarget>& jumps,
                               std::string_view active_folder, std::string_view opposite_folder);
// Moves `folder` to the head of the ten remembered destinations, removing its duplicates.
void RememberDestination(std::vector<std::string>& destinations, std::string_view folder, size_t length = 10);

}  // namespace karvo::copying
