// The log pane's line texts.
#include "karvo/common/log_lines.h"

#include <initializer_list>

#include "platform/text/utf.h"

namespace karvo::log_line {
namespace {

// Concatenates the parts in order, with no separators.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out += part;
  return out;
}

// Delete puts a blank before this ellipsis, while Rename, Extract and the piece lines do not.
constexpr std::string_view kEllipsis = "...";

}  // namespace

// Each builder that ends a step appends one of these words directly, with no blank before it.
std::string_view ResultWord(Result result) {
  switch (result) {
    case Result::kDone: return "[完了]";
    case Result::kFailed: return "[失敗]";
    case Result::kStopped: return "[中止]";
    case Result::kSkipOlderDate: return "[スキップ(指定日付以前)]";
    case Result::kSkipExtension: return "[スキップ(対象外拡張子)]";
    case Result::kSkipSame: return "[スキップ(同)]";
    case Result::kSkipOlder: return "[スキップ（古）]";
    case Result::kVerifyFailed: return "[照合エラー]";
  }
  // Reached only by a value outside the listed enumerators, for which WithResult then appends
  // nothing.
  return {};
}

std::string WithResult(std::string_view line, Result result) { return Join({line, ResultWord(result)}); }

std::string Banner(std::string_view file_version) {
  // The first six characters, never half of one.
  size_t end = 0;
  // Each DecodeUtf8 call advances end past one character, so the cut never splits a multibyte
  // sequence. A text shorter than six characters is kept whole. "1.05.0003" gives "-* KARVO Ver
  // 1.05.0 *-".
  for (int characters = 0; characters < 6 && end < file_version.size(); ++characters) DecodeUtf8(file_version, end);
  return Join({"-* KARVO Ver ", file_version.substr(0, end), " *-"});
}

std::string Command(std::string_view command_text) { return Join({"[:コマンド:] ", command_text}); }

// The backslash is always inserted between dir and name.
std::string DirectRun(std::string_view dir, std::string_view name) {
  return Join({"[:コマンド:] : ", dir, "\\", name});
}

std::string Expanded(std::string_view command_line) { return Join({"[:展開:] ", command_line}); }

// The trailing blank leaves room for the result word: Copy("a.txt", kDone) gives "[:複写:] a.txt ...
// [完了]". The start line alone is later finished by LogReplaceLast.
std::string CopyStart(std::string_view relative_name) { return Join({"[:複写:] ", relative_name, " ... "}); }
std::string MoveStart(std::string_view relative_name) { return Join({"[:移動:] ", relative_name, " ... "}); }
std::string Copy(std::string_view relative_name, Result result) { return WithResult(CopyStart(relative_name), result); }
std::string Move(std::string_view relative_name, Result result) { return WithResult(MoveStart(relative_name), result); }

// An ideographic space separates the count from the message.
std::string CopyCount(size_t count) { return std::to_string(count) + "　個のファイルをコピーしました。"; }
std::string MoveCount(size_t count) { return std::to_string(count) + "　個のファイルを移動しました。"; }

// with_done defaults to false, giving the bare line with no result word.
std::string MakeFolder(std::string_view path, bool with_done) {
  std::string line = Join({"[:フォルダ作成:] ", path});
  return with_done ? WithResult(line, Result::kDone) : line;
}

// For example, "[:削除:] C:\x ...[完了]", or "[失敗]" when succeeded is false.
std::string Delete(std::string_view path, bool succeeded) {
  return WithResult(Join({"[:削除:] ", path, " ", kEllipsis}), succeeded ? Result::kDone : Result::kFailed);
}

std::string Rename(std::string_view path, bool succeeded) {
  return WithResult(Join({"[:名前変更:] ", path, kEllipsis}), succeeded ? Result::kDone : Result::kFailed);
}

std::string Arrow(std::string_view text) { return Join({"→", text}); }

// An extract line always carries "[完了]".
std::string Extract(std::string_view dir, std::string_view archive_name) {
  return WithResult(Join({"[:解凍:] ", dir, "\\", archive_name, kEllipsis}), Result::kDone);
}

std::string Compress(std::string_view archive_path) { return Join({"[:圧縮:] ", archive_path}); }

std::string CompressTarget(std::string_view target) {
  return WithResult(Join({"→", target, kEllipsis}), Result::kDone);
}

std::string Merge(std::string_view path) { return Join({"[:結合:] ", path}); }
// Ends at the ellipsis with no result word; the writer finishes it with "[完了]".
std::string MergePart(std::string_view dir, std::string_view name) { return Join({"→", dir, "\\", name, kEllipsis}); }
std::string Split(std::string_view dir, std::string_view name) { return Join({"[:分割:] ", dir, "\\", name}); }
std::string SplitPiece(std::string_view piece_path) { return Join({"→", piece_path, kEllipsis}); }
std::string Edit(std::string_view file_or_list) { return Join({"[:編集:] ", file_or_list}); }
std::string Filter(std::string_view mask) { return Join({"[:フィルタ:] ", mask}); }
// Ends with a blank.
std::string NewFile() { return "[新規作成] "; }
std::string Error(std::string_view message) { return Join({"//* ", message, " *//"}); }
std::string RecordStart() { return "==*エイリアス記録開始*=="; }
std::string RecordEnd() { return "==*エイリアス記録終了*=="; }

// Editor actions carry two blanks after the tag, other commands one.
std::string AliasEcho(std::string_view command, bool editor_action) {
  return Join({editor_action ? "[:ALIAS:]  ... " : "[:ALIAS:] ... ", command});
}

std::string AliasInitialFolder() { return "[:ALIAS:] .. 初期フォルダ設定"; }

}  // namespace karvo::log_line
