// The log line grammar: every form's exact text.
#include "karvo/common/log_lines.h"

#include <gtest/gtest.h>

namespace karvo::log_line {
namespace {

// Spacing differs from form to form and is part of what each case pins down. Copy and Move write "
// ... [" with blanks, Delete writes " ...[" and Rename "...[" with no blank. WithResult appends
// the bracketed result to a line a start builder left open, so the spacing before the bracket
// comes from that builder, as CopyStart and MergePart show. DirectRun and Extract join folder and
// name with a backslash, and the counts put a full-width space after the number.
TEST(LogLines, EveryFormSpellsItsText) {
  const struct {
    std::string built;
    std::string_view expected;
  } cases[] = {
      {Banner("1.23.4567"), "-* KARVO Ver 1.23.4 *-"},
      {Banner("1.2"), "-* KARVO Ver 1.2 *-"},
      {Command("dir /w"), "[:コマンド:] dir /w"},
      {DirectRun("C:", "setup.exe"), "[:コマンド:] : C:\\setup.exe"},
      {Expanded("cmd /c dir"), "[:展開:] cmd /c dir"},
      {Copy("sub\\a.txt", Result::kDone), "[:複写:] sub\\a.txt ... [完了]"},
      {Move("a.txt", Result::kSkipOlder), "[:移動:] a.txt ... [スキップ（古）]"},
      {Copy("a.txt", Result::kSkipOlderDate), "[:複写:] a.txt ... [スキップ(指定日付以前)]"},
      {Copy("a.txt", Result::kSkipExtension), "[:複写:] a.txt ... [スキップ(対象外拡張子)]"},
      {Copy("a.txt", Result::kSkipSame), "[:複写:] a.txt ... [スキップ(同)]"},
      {CopyCount(12), "12　個のファイルをコピーしました。"},
      {MoveCount(0), "0　個のファイルを移動しました。"},
      {MakeFolder("C:\\new"), "[:フォルダ作成:] C:\\new"},
      {MakeFolder("C:\\new", true), "[:フォルダ作成:] C:\\new[完了]"},
      {Delete("C:\\a.txt", true), "[:削除:] C:\\a.txt ...[完了]"},
      {Delete("C:\\a.txt", false), "[:削除:] C:\\a.txt ...[失敗]"},
      {Rename("C:\\a.txt", true), "[:名前変更:] C:\\a.txt...[完了]"},
      {Rename("C:\\a.txt", false), "[:名前変更:] C:\\a.txt...[失敗]"},
      {Arrow("b.txt"), "→b.txt"},
      {Extract("C:\\tmp", "a.lzh"), "[:解凍:] C:\\tmp\\a.lzh...[完了]"},
      {Compress("C:\\tmp\\a.lzh"), "[:圧縮:] C:\\tmp\\a.lzh"},
      {CompressTarget("a.txt"), "→a.txt...[完了]"},
      {Merge("C:\\out\\big.bin"), "[:結合:] C:\\out\\big.bin"},
      {WithResult(MergePart("C:\\in", "big.001"), Result::kDone), "→C:\\in\\big.001...[完了]"},
      {Split("C:\\in", "big.bin"), "[:分割:] C:\\in\\big.bin"},
      {SplitPiece("C:\\out\\big.001"), "→C:\\out\\big.001..."},
      {Edit("\"a.txt\" \"b.txt\""), "[:編集:] \"a.txt\" \"b.txt\""},
      {Filter("*.txt"), "[:フィルタ:] *.txt"},
      {NewFile(), "[新規作成] "},
      {Error(kFileNotFound), "//* ファイルが見つかりません。 *//"},
      {Error(kPathNotFound), "//* 指定したパスが見つかりません。 *//"},
      {Error(kNothingMarked), "//* マークされていません。 *//"},
      {RecordStart(), "==*エイリアス記録開始*=="},
      {RecordEnd(), "==*エイリアス記録終了*=="},
      {AliasEcho("cd \"C:\\tmp\""), "[:ALIAS:] ... cd \"C:\\tmp\""},
      {AliasEcho("edit \"C:\\a.txt\"", true), "[:ALIAS:]  ... edit \"C:\\a.txt\""},
      {AliasInitialFolder(), "[:ALIAS:] .. 初期フォルダ設定"},
      {WithResult(CopyStart("a.txt"), Result::kStopped), "[:複写:] a.txt ... [中止]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
  // kReady is a fixed text, compared on its own rather than built.
  EXPECT_EQ(kReady, "Ready.");
}

TEST(LogLines, BannerTakesTheFirstSixCharactersOfTheVersion) {
  EXPECT_EQ(Banner("0.10.0"), "-* KARVO Ver 0.10.0 *-");
  EXPECT_EQ(Banner("1.23.456 beta"), "-* KARVO Ver 1.23.4 *-");
  EXPECT_EQ(Banner(""), "-* KARVO Ver  *-");
  EXPECT_EQ(Banner("版1.0.0.0"), "-* KARVO Ver 版1.0.0 *-");
}

}  // namespace
}  // namespace karvo::log_line
