// The rules of splitting and joining files (see split_rules.h).
#include "karvo/fileops/split_rules.h"

#include <algorithm>
#include <cstdio>

#include "karvo/panes/file_info.h"
#include "platform/text/ascii_case.h"

namespace karvo::splitting {
namespace {

// Names, parses and orders split pieces and builds the texts the split and join commands show.
// PieceNameOf writes body.NNN__ext, ParsePiece reads that shape back into body, number and
// extension, and JoinedName drops the number and the mark again. PlanJoin parses every name,
// gathers the pieces of the first name's series and sorts them by number. It records the first gap
// and the first foreign or repeated entry, which BrokenSeriesQuestion turns into the question
// shown before joining. ParsePieceKb reads the typed piece size in kilobytes.
constexpr std::string_view kSeriesMark = "__";
constexpr std::string_view kNoSeriesExtension = "$$$";

std::string PieceNameOf(std::string_view body, uint64_t number, std::string_view extension) {
  char digits[24];
  // %03llu pads to at least three digits: number 7 gives "007" and 1234 gives "1234", so
  // PieceNameOf("a", 7, "txt") is "a.007__txt".
  std::snprintf(digits, sizeof(digits), "%03llu", static_cast<unsigned long long>(number));
  std::string name(body);
  name.append(".").append(digits).append(kSeriesMark).append(extension);
  return name;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool SameSeries(const Piece& a, const Piece& b) {
  return EqualsIgnoringAsciiCase(a.body, b.body) && EqualsIgnoringAsciiCase(a.extension, b.extension);
}

std::string WithPath(std::string_view before, std::string_view path, std::string_view after) {
  std::string text(before);
  text.append(path).append(after);
  return text;
}

}  // namespace

std::string CannotOpen(std::string_view path) { return WithPath("ファイル ", path, " は開けません"); }
std::string CannotCreate(std::string_view path) { return WithPath("ファイル ", path, " を作成できません"); }
std::string CannotRead(std::string_view path) { return WithPath("ファイル ", path, " を読み込めません"); }
std::string CannotWrite(std::string_view path) { return WithPath("ファイル ", path, " に書き込めません"); }

std::optional<uint32_t> ParsePieceKb(std::string_view text) {
  uint64_t value = 0;
  bool digits = false;
  for (char c : text) {
    if (IsDigit(c)) {
      value = value * 10 + static_cast<uint64_t>(c - '0');
      // The limit is checked after every digit, so value never goes beyond 0x7FFFFFFF times 10
      // plus 9 and cannot overflow. For example, "1,423" gives 1423.
      if (value > kMaxSplitKb) return std::nullopt;
      digits = true;
    } else if (c != ',' && c != '.' && c != '\'' && c != ' ') {
      return std::nullopt;
    }
  }
  // Text made only of separators, and any spelling of zero, both give nullopt.
  if (!digits || value == 0) return std::nullopt;
  return static_cast<uint32_t>(value);
}

std::string PieceName(std::string_view source_name, uint64_t number) {
  const NameParts parts = SplitFileName(source_name, false);
  return PieceNameOf(parts.body, number, parts.ext);
}

std::optional<Piece> ParsePiece(std::string_view name) {
  const NameParts parts = SplitFileName(name, false);
  const size_t mark = parts.ext.find(kSeriesMark);
  // A mark at position 0 means there are no digits before "__", so the name is not a piece.
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  const std::string_view digits = parts.ext.substr(0, mark);
  // Allowing at most 18 digits keeps the number below 10^18, well inside uint64_t, so the loop
  // below cannot overflow.
  if (!std::all_of(digits.begin(), digits.end(), IsDigit) || digits.size() > 18) return std::nullopt;
  Piece piece;
  piece.body = std::string(parts.body);
  for (char c : digits) piece.number = piece.number * 10 + static_cast<uint64_t>(c - '0');
  piece.extension = std::string(parts.ext.substr(mark + kSeriesMark.size()));
  return piece;
}

std::string JoinedName(std::string_view first_name) {
  const NameParts parts = SplitFileName(first_name, false);
  const size_t mark = parts.ext.find(kSeriesMark);
  // "a.000__txt" gives the extension "txt". An extension without "__", as in "a.txt", gives "$$$",
  // so the joined name is "a.$$$".
  const std::string_view extension =
      mark == std::string_view::npos ? kNoSeriesExtension : parts.ext.substr(mark + kSeriesMark.size());
  std::string name(parts.body);
  // A piece of a file without extension gives the bare name, not one ending in a dot.
  if (!extension.empty()) name.append(".").append(extension);
  return name;
}

JoinPlan PlanJoin(const std::vector<std::string>& names) {
  JoinPlan plan;
  // With no names, or a first name that is no piece, the names are joined as given and missing and
  // foreign stay empty.
  const std::optional<Piece> first = names.empty() ? std::nullopt : ParsePiece(names.front());
  if (!first) {
    plan.names = names;
    return plan;
  }
  struct Numbered {
    uint64_t number;
    const std::string* name;
  };
  std::vector<Numbered> series;
  std::vector<std::string> others;
  for (const std::string& name : names) {
    const std::optional<Piece> piece = ParsePiece(name);
    if (piece && SameSeries(*piece, *first)) {
      // The pointer refers into `names`, which outlives this function's use of it; plan.names
      // receives copies of the strings.
      series.push_back({piece->number, &name});
    } else {
      others.push_back(name);
      // Only the first outsider in pane order is named, even though every outsider is joined after
      // the series.
      if (plan.foreign.empty()) plan.foreign = name;
    }
  }
  // A stable sort keeps pane order among equal numbers, so of two pieces with the same number the
  // earlier one is joined first and the later one is reported.
  std::stable_sort(series.begin(), series.end(),
                   [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
  uint64_t expected = 0;
  for (const Numbered& piece : series) {
    // Trace for the numbers 0, 1, 1, 3. After 0, expected is 1; after the first 1, it is 2. The
    // second 1 is below 2, so it becomes foreign. Then 3 is above 2, so missing becomes
    // body.002__ext, and expected ends at 4. A series starting at 1 reports 000 as missing.
    if (piece.number < expected) {
      // A second piece of one number ("a.001__txt" and "a.0001__txt").
      if (plan.foreign.empty()) plan.foreign = *piece.name;
    } else if (piece.number > expected && plan.missing.empty()) {
      plan.missing = PieceNameOf(first->body, expected, first->extension);
    }
    // Taking the maximum keeps a repeated number from pulling expected back down.
    expected = std::max(expected, piece.number + 1);
    plan.names.push_back(*piece.name);
  }
  plan.names.insert(plan.names.end(), others.begin(), others.end());
  return plan;
}

std::string BrokenSeriesQuestion(const JoinPlan& plan) {
  std::string question;
  // Each complaint ends in CR LF, and the question always comes last, even when neither complaint
  // applies.
  if (!plan.missing.empty()) question.append("分割ファイル ").append(plan.missing).append(" がありません。\r\n");
  if (!plan.foreign.empty()) question.append(plan.foreign).append(" は同じ分割ファイルの続きではありません。\r\n");
  question.append("このまま結合しますか？");
  return question;
}

}  // namespace karvo::splitting
