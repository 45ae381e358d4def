// The rules of archives in the panes: one level built from stored names (folders implied by paths, each
// once; folder records; names that would leave their folder not listed), the inner names of transfers,
// the compress dialog's name rule and the self-extracting switches.
#include "karvo/archive/archive_pane_rules.h"

#include <gtest/gtest.h>

namespace karvo::archive {
namespace {

struct Listed {
  std::string name;
  bool folder;
  uint64_t size;
  bool operator==(const Listed&) const = default;
};

// Adds every stored name with the same DOS date 0x5A21 and time 0x6000 and returns the level in
// the order Take gives it; the root is depth 1 with an empty path, and each folder down adds one
// to the depth.
std::vector<Listed> Level(int depth, std::string path, const std::vector<std::pair<std::string, uint64_t>>& stored) {
  ArchiveLevelBuilder builder({depth, std::move(path)}, 0);
  for (const auto& [name, size] : stored) builder.Add(name, size, 0x5A21, 0x6000);
  std::vector<Listed> listed;
  for (const FileInfo& info : builder.Take()) listed.push_back({std::string(info.Name()), info.IsFolder(), info.Size});
  return listed;
}

// Covers nested paths, a backslash separator, folder records ending in '/', a size above 2^32, and
// names that climb with "..", start at the root or a drive, hold "." or an empty part, or hold
// '|'.
const std::vector<std::pair<std::string, uint64_t>> kStored = {
    {"dir/b.txt", 10},  {"a.txt", 7},        {"dir/deep/c.txt", 3}, {"dir\\d.txt", 4},
    {"other/", 0},      {"empty/", 0},       {"other/e.txt", 5},    {"big.bin", 5'000'000'000ull},
    {"../evil.txt", 1}, {"/abs.txt", 1},     {"C:/drive.txt", 1},   {"dir/../../x.txt", 1},
    {"dir/./y.txt", 1}, {"bad|name.txt", 1}, {"dir//z.txt", 1},
};

TEST(ArchiveLevelBuilderTest, FoldersComeFromPathsOnceAndHostileNamesAreNotListed) {
  // The root holds ".." first, then "dir", "other" and "empty" once each, whether a folder comes
  // from a record or only from paths below it, then the files. No hostile name shows, and big.bin
  // keeps its full 64-bit size.
  EXPECT_EQ(Level(1, "", kStored), (std::vector<Listed>{{"..", true, 0},
                                                        {"dir", true, 0},
                                                        {"other", true, 0},
                                                        {"empty", true, 0},
                                                        {"a.txt", false, 7},
                                                        {"big.bin", false, 5'000'000'000ull}}));
  // "deep" is implied by "dir/deep/c.txt", and "dir\\d.txt" counts as d.txt inside dir. The "..",
  // "." and doubled-slash names under dir are not listed.
  EXPECT_EQ(Level(2, "dir", kStored),
            (std::vector<Listed>{{"..", true, 0}, {"deep", true, 0}, {"b.txt", false, 10}, {"d.txt", false, 4}}));
  EXPECT_EQ(Level(3, "dir/deep", kStored), (std::vector<Listed>{{"..", true, 0}, {"c.txt", false, 3}}));
  // A folder known only from its record still gets its ".." entry.
  EXPECT_EQ(Level(2, "empty", kStored), (std::vector<Listed>{{"..", true, 0}}));
  // A folder record with data is no folder record.
  EXPECT_EQ(Level(1, "", {{"odd/", 3}}), (std::vector<Listed>{{"..", true, 0}}));
}

TEST(ArchiveLevelBuilderTest, FilesKeepTheirDosTime) {
  ArchiveLevelBuilder builder({1, ""}, 0);
  builder.Add("a.txt", 1, 0x5A21, 0x6000);
  // Index 0 is "..", so [1] is a.txt; Time is the date in the high half and the time in the low
  // half, 0x5A21 << 16 | 0x6000 = 0x5A216000.
  EXPECT_EQ(builder.Take()[1].Time, static_cast<int32_t>(0x5A216000));
}

TEST(ArchivePaneRulesTest, InnerNamesAndPaths) {
  // Inner parts are joined with backslashes, and a folder becomes a "\\*.*" pattern; at depth 1
  // with an empty path no prefix is added.
  EXPECT_EQ(TransferName({1, ""}, "a.txt", false), "a.txt");
  EXPECT_EQ(TransferName({1, ""}, "dir", true), "dir\\*.*");
  EXPECT_EQ(TransferName({3, "dir/deep"}, "c.txt", false), "dir\\deep\\c.txt");
  EXPECT_EQ(TransferName({2, "dir"}, "deep", true), "dir\\deep\\*.*");
  EXPECT_EQ(BackslashPath("a/b/c"), "a\\b\\c");
  EXPECT_EQ(ParentInnerPath("a/b/c"), "a/b");
  EXPECT_EQ(ParentInnerPath("a"), "");
  EXPECT_EQ(LastInnerPart("a/b/c"), "c");
  EXPECT_EQ(LastInnerPart("a"), "a");
}

TEST(ArchivePaneRulesTest, ANewArchiveNameGetsTheTypeOnlyWithoutAnArchiveExtension) {
  struct Row {
    const char* typed;
    int type;
    const char* name;
  };
  // Type 1 adds ZIP, type 0 adds LZH, type 3 adds CAB, and the unknown 99 falls back to LZH. A
  // name that already ends in an archive extension, in any case, is kept, while notes.txt still
  // gets the type.
  for (const Row& row : {Row{"name", 1, "name.ZIP"}, Row{"name", 0, "name.LZH"}, Row{"x.lzh", 1, "x.lzh"},
                         Row{"x.Tgz", 3, "x.Tgz"}, Row{"notes.txt", 3, "notes.txt.CAB"}, Row{"y", 99, "y.LZH"}}) {
    EXPECT_EQ(PackArchiveName(row.typed, row.type), row.name) << row.typed;
  }
}

TEST(ArchivePaneRulesTest, SelfExtractingChoicesAndTheirSource) {
  struct Row {
    int kind;
    bool upper;
    bool all;
    int8_t jw, gw, i, gu;
  };
  // Kinds 1 and 2 set jw to 1 and 3, kinds 3 and 4 set gw to 1 and 3, and kind 0 sets neither.
  // upper turns i from -1 to 0, and all turns gu from 0 to 1.
  for (const Row& row :
       {Row{0, false, false, -1, -1, -1, 0}, Row{1, true, false, 1, -1, 0, 0}, Row{2, false, true, 3, -1, -1, 1},
        Row{3, false, false, -1, 1, -1, 0}, Row{4, true, true, -1, 3, 0, 1}}) {
    TArchiverOptions options;
    ApplySfxChoices(options, row.kind, row.upper, row.all);
    EXPECT_EQ(options.jw, row.jw) << row.kind;
    EXPECT_EQ(options.gw, row.gw) << row.kind;
    EXPECT_EQ(options.i, row.i) << row.kind;
    EXPECT_EQ(options.gu, row.gu) << row.kind;
  }
  EXPECT_TRUE(SfxSourceAccepted("DATA.LZH"));
  EXPECT_TRUE(SfxSourceAccepted("data.lzh"));
  EXPECT_FALSE(SfxSourceAccepted("data.zip"));
  // Only a ".lzh" ending, in any case, is accepted; "lzh" has no dot and is refused.
  EXPECT_FALSE(SfxSourceAccepted("lzh"));
}

TEST(ArchivePaneRulesTest, OnlyFormatsThatKeepTheirEntriesTakeMore) {
  // Of these five formats, only ZIP and LHA take new entries into an archive that already exists.
  EXPECT_TRUE(AddsToExistingArchive(TArchiverType::atZip));
  EXPECT_TRUE(AddsToExistingArchive(TArchiverType::atLha));
  EXPECT_FALSE(AddsToExistingArchive(TArchiverType::atTgz));
  EXPECT_FALSE(AddsToExistingArchive(TArchiverType::atTar));
  EXPECT_FALSE(AddsToExistingArchive(TArchiverType::atCab));
}

}  // namespace
}  // namespace karvo::archive
