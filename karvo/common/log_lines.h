// The grammar of the log pane's lines: one builder per form, so that every text the log shows is
// spelled here and nowhere else. Writers append a result word to a finished line with WithResult.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace karvo::log_line {

inline constexpr std::string_view kReady = "Ready.";

// The words appended to a line when its step ends.
enum class Result {
  kDone,           // "[完了]"
  kFailed,         // "[失敗]"
  kStopped,        // "[中止]"
  kSkipOlderDate,  // older than the chosen date
  kSkipExtension,  // extension not copied
  kSkipSame,       // same file at the destination
  kSkipOlder,      // the source is older
  kVerifyFailed,   // the copy differs from its source
};
std::string_view ResultWord(Result result);
std::string WithResult(std::string_view line, Result result);

// The messages of the error form "//* ... *//".
inline constexpr std::string_view kFileNotFound = "ファイルが見つかりません。";
inline constexpr std::string_view kPathNotFound = "指定したパスが見つかりません。";
inline constexpr std::string_view kNothingMarked = "マークされていません。";

// "-* KARVO Ver " + the first six characters of the version text + " *-".
std::string Banner(std::string_view file_version);
std::string Command(std::string_view command_text);
std::string DirectRun(std::string_view dir, std::string_view name);
std::string Expanded(std::string_view command_line);
std::string Copy(std::string_view relative_name, Result result);
std::string Move(std::string_view relative_name, Result result);
// Without a result: the line a copy or move starts with, finished later by LogReplaceLast.
std::string CopyStart(std::string_view relative_name);
std::string MoveStart(std::string_view relative_name);
std::string CopyCount(size_t count);
std::string MoveCount(size_t count);
std::string MakeFolder(std::string_view path, bool with_done = false);
std::string Delete(std::string_view path, bool succeeded);
// The rename line, then the new name on its own line.
std::string Rename(std::string_view path, bool succeeded);
std::string Arrow(std::string_view text);  // "→" + text
std::string Extract(std::string_view dir, std::string_view archive_name);
std::string Compress(std::string_view archive_path);
std::string CompressTarget(std::string_view target);  // "→" + target + "...[完了]"
std::string Merge(std::string_view path);
std::string MergePart(std::string_view dir, std::string_view name);  // finished with "[完了]"
std::string Split(std::string_view dir, std::string_view name);
std::string SplitPiece(std::string_view piece_path);
std::string Edit(std::string_view file_or_list);
std::string Filter(std::string_view mask);
std::string NewFile();
std::string Error(std::string_view message);
std::string RecordStart();
std::string RecordEnd();
// The recorder's echo; editor actions carry two blanks after the tag.
std::string AliasEcho(std::string_view command, bool editor_action = false);
std::string AliasInitialFolder();

}  // namespace karvo::log_line
