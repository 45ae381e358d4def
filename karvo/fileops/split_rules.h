// The rules of "ファイル分割" and "ファイル結合" that need no window and no file: the piece sizes of the
// split dialog and the typed size, the names of the pieces, the name a join proposes, and the order and
// check of the pieces a join is given.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo::splitting {

inline constexpr std::string_view kSplitCaption = "ファイルの分割";
inline constexpr std::string_view kJoinCaption = "ファイルの結合";
inline constexpr std::string_view kToOpposite = "反対のウィンドウ";
inline constexpr std::string_view kToActive = "現在のウィンドウ";
inline constexpr std::string_view kTemporaryName = "Bremo.$$_";

inline constexpr std::string_view kBadPieceSize = "分割サイズは1以上の数値で指定してください。";
inline constexpr std::string_view kNoWritableDestination = "書き込めるウィンドウがありません。";
inline constexpr std::string_view kOnlyFolderPanes = "書庫やFTPのウィンドウでは分割・結合できません。";
inline constexpr std::string_view kBusy = "ファイル操作中です。終わってからやり直してください。";

// "ファイル %s は開けません" and the other failures of one file, with its path.
std::string CannotOpen(std::string_view path);
std::string CannotCreate(std::string_view path);
std::string CannotRead(std::string_view path);
std::string CannotWrite(std::string_view path);

// The six sizes of the split dialog; the piece size is in kilobytes of 1024 bytes.
struct SplitSize {
  std::string_view caption;
  uint32_t kilobytes;
};
inline constexpr std::array<SplitSize, 6> kSplitSizes = {{
    {"640KB", 634},
    {"720KB", 713},
    {"1250KB", 1221},
    {"1440KB", 1423},
    {"650MB", 665600},
    {"700MB", 716800},
}};
inline constexpr int kDefaultSplitPos = 3;
inline constexpr uint32_t kDefaultSplitKb = 1423;
// The largest size the setting holds.
inline constexpr uint64_t kMaxSplitKb = 0x7FFFFFFF;

// The size box's text: digits, thousands separators (",", ".", "'", blanks) allowed between them.
// Nothing, 0, another character or a size above kMaxSplitKb give nullopt.
std::optional<uint32_t> ParsePieceKb(std::string_view text);
inline constexpr uint64_t PieceBytes(uint32_t kilobytes) { return uint64_t{kilobytes} * 1024; }

// Body + "." + the piece number (three digits from 000; more digits from 1000 on) + "__" + extension.
std::string PieceName(std::string_view source_name, uint64_t number);
// How many pieces a file of `size` gives: a size that is an exact multiple (and an empty file) ends in
// a piece of 0 bytes.
inline constexpr uint64_t PieceCount(uint64_t size, uint64_t piece_bytes) { return size / piece_bytes + 1; }

// A name as a piece: body, number and the source's extension.
struct Piece {
  std::string body;
  uint64_t number = 0;
  std::string extension;
};
std::optional<Piece> ParsePiece(std::string_view name);

// The joined file's name for the first entry: its extension up to and including "__" removed
// ("a.000__txt" -> "a.txt"), or "$$$" when the extension has no "__".
std::string JoinedName(std::string_view first_name);

// The order a join takes its entries in, and what is odd about them.
struct JoinPlan {
  std::vector<std::string> names;  // in the order they are joined
  // The first name missing from the series (a gap), or empty.
  std::string missing;
  // The first entry that is no piece of the first entry's series (or repeats a number), or empty.
  std::string foreign;
  bool Unbroken() const { return missing.empty() && foreign.empty(); }
};
// `names` in pane order. When the first is a piece, the pieces of its series (same body and extension,
// ignoring ASCII case) are joined by number, the other entries after them in pane order; the series must
// run from 000 without a gap. Entries that are no pieces at all are joined in pane order, unchecked.
JoinPlan PlanJoin(const std::vector<std::string>& names);
// The question before a join whose series is broken.
std::string BrokenSeriesQuestion(const JoinPlan& plan);

}  // namespace karvo::splitting
