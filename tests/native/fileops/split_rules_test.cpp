// The rules of splitting and joining: piece names (three digits, then more from 1000 on), the number of
// pieces (an exact multiple ends in an empty piece), the typed piece size, the name a join proposes, and
// the order and check of the pieces a join is given.
#include "karvo/fileops/split_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace karvo::splitting {
namespace {

TEST(SplitRulesTest, PiecesAreNumberedFromZeroWithTheExtensionAfterTheMarkAndNamesGrowBeyond999) {
  const struct {
    std::string_view source;
    uint64_t number;
    std::string_view piece;
  } cases[] = {
      {"movie.avi", 0, "movie.000__avi"},     {"movie.avi", 1, "movie.001__avi"},
      {"movie.avi", 999, "movie.999__avi"},   {"movie.avi", 1000, "movie.1000__avi"},
      {"movie.avi", 3700, "movie.3700__avi"}, {"a.tar.gz", 2, "a.tar.002__gz"},
      {"README", 0, "README.000__"},          {"報告 書.テキスト", 5, "報告 書.005__テキスト"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + std::to_string(c.number));
    EXPECT_EQ(PieceName(c.source, c.number), c.piece);
    const std::optional<Piece> piece = ParsePiece(c.piece);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->number, c.number);
  }
}

TEST(SplitRulesTest, PieceSizesAndCounts) {
  EXPECT_EQ(PieceBytes(kSplitSizes[3].kilobytes), 1'457'152u);  // "1440KB"
  EXPECT_EQ(kSplitSizes[3].caption, "1440KB");
  const uint64_t piece = PieceBytes(1423);
  const struct {
    uint64_t size;
    uint64_t pieces;
  } cases[] = {
      {0, 1},              // one empty piece 000
      {piece - 1, 1},      // smaller than a piece: one piece 000
      {piece, 2},          // an exact multiple: the last piece is empty
      {2 * piece + 1, 3},  // the last piece holds one byte
      {5ull << 30, 3685},  // 5 GB in 1440KB pieces: numbers beyond 999
      {3ull << 30, (3ull << 30) / piece + 1},
  };
  for (const auto& c : cases) EXPECT_EQ(PieceCount(c.size, piece), c.pieces) << c.size;
}

TEST(SplitRulesTest, TheTypedSizeTakesSeparatorsAndRefusesWhatIsNoSize) {
  const struct {
    std::string_view text;
    std::optional<uint32_t> kilobytes;
  } cases[] = {
      {"1423", 1423},
      {"1,423", 1423},
      {"665,600", 665600},
      {"1.423", 1423},  // a locale with dots between the groups
      {" 634 ", 634},
      {"2,147,483,647", 2147483647u},
      {"2147483648", std::nullopt},  // more than the setting holds
      {"99999999999999999999999", std::nullopt},
      {"0", std::nullopt},
      {"", std::nullopt},
      {",", std::nullopt},
      {"-5", std::nullopt},
      {"12KB", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePieceKb(c.text), c.kilobytes) << c.text;
}

TEST(SplitRulesTest, TheJoinProposesTheExtensionAfterTheMarkOrDollars) {
  const struct {
    std::string_view first;
    std::string_view joined;
  } cases[] = {
      {"a.000__txt", "a.txt"},  {"movie.1000__avi", "movie.avi"}, {"a.tar.000__gz", "a.tar.gz"}, {"a.000", "a.$$$"},
      {"data.bin", "data.$$$"}, {"noext", "noext.$$$"},           {"README.000__", "README"},  // a piece of a file
                                                                                               // without extension
  };
  for (const auto& c : cases) EXPECT_EQ(JoinedName(c.first), c.joined) << c.first;
}

TEST(SplitRulesTest, AJoinTakesTheSeriesByNumberAndNamesWhatBreaksIt) {
  using Names = std::vector<std::string>;
  const struct {
    const char* what;
    Names pane;
    Names joined;
    std::string missing;
    std::string foreign;
  } cases[] = {
      {"in pane order", {"a.000__txt", "a.001__txt"}, {"a.000__txt", "a.001__txt"}, "", ""},
      {"sorted backwards",
       {"a.002__txt", "a.001__txt", "a.000__txt"},
       {"a.000__txt", "a.001__txt", "a.002__txt"},
       "",
       ""},
      {"case", {"A.000__TXT", "a.001__txt"}, {"A.000__TXT", "a.001__txt"}, "", ""},
      {"gap", {"a.000__txt", "a.002__txt"}, {"a.000__txt", "a.002__txt"}, "a.001__txt", ""},
      {"no first piece", {"a.001__txt", "a.002__txt"}, {"a.001__txt", "a.002__txt"}, "a.000__txt", ""},
      {"foreign",
       {"a.000__txt", "b.001__txt", "a.001__txt"},
       {"a.000__txt", "a.001__txt", "b.001__txt"},
       "",
       "b.001__txt"},
      {"other extension", {"a.000__txt", "a.001__doc"}, {"a.000__txt", "a.001__doc"}, "", "a.001__doc"},
      {"a number twice",
       {"a.000__txt", "a.001__txt", "a.0001__txt"},
       {"a.000__txt", "a.001__txt", "a.0001__txt"},
       "",
       "a.0001__txt"},
      {"no pieces: pane order", {"y.bin", "x.bin"}, {"y.bin", "x.bin"}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const JoinPlan plan = PlanJoin(c.pane);
    EXPECT_EQ(plan.names, c.joined);
    EXPECT_EQ(plan.missing, c.missing);
    EXPECT_EQ(plan.foreign, c.foreign);
    EXPECT_EQ(plan.Unbroken(), c.missing.empty() && c.foreign.empty());
  }
}

TEST(SplitRulesTest, PiecesBeyond999AreJoinedByNumberNotByText) {
  std::vector<std::string> pane;
  for (uint64_t n = 0; n < 1200; ++n) pane.push_back(PieceName("big.iso", n));
  std::sort(pane.begin(), pane.end());  // a pane sorted by name: "big.1000__iso" before "big.100__iso"
  ASSERT_EQ(pane[100], PieceName("big.iso", 1000));
  const JoinPlan plan = PlanJoin(pane);
  EXPECT_TRUE(plan.Unbroken());
  ASSERT_EQ(plan.names.size(), 1200u);
  for (uint64_t n = 0; n < 1200; ++n) ASSERT_EQ(plan.names[n], PieceName("big.iso", n));
}

TEST(SplitRulesTest, TheQuestionNamesTheMissingPieceAndTheForeignOne) {
  JoinPlan plan;
  plan.missing = "a.001__txt";
  EXPECT_EQ(BrokenSeriesQuestion(plan), "分割ファイル a.001__txt がありません。\r\nこのまま結合しますか？");
  plan.missing.clear();
  plan.foreign = "b.txt";
  EXPECT_EQ(BrokenSeriesQuestion(plan), "b.txt は同じ分割ファイルの続きではありません。\r\nこのまま結合しますか？");
}

}  // namespace
}  // namespace karvo::splitting
