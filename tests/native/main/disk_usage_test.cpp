// The disk-usage count over a fake folder tree: one row per subfolder in enumeration order, sums over
// every level, reports past the growing threshold, linked folders not followed; and the column texts.
#include "karvo/main/disk_usage.h"

#include <gtest/gtest.h>

#include "tests/support/fake_folder_tree.h"

namespace karvo {
namespace {

using Kind = DiskUsageEvent::Kind;

struct Seen {
  Kind kind;
  int row;
  std::string folder;
  uint64_t bytes;
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> Count(testing::FakeFolderTree& tree, std::string_view folder) {
  std::vector<Seen> seen;
  CountDiskUsage(tree, folder, [&](const DiskUsageEvent& e) { seen.push_back({e.kind, e.row, e.folder, e.bytes}); });
  return seen;
}

TEST(DiskUsageTest, SumsEachSubfolderOverAllLevelsAndReportsPastTheThreshold) {
  testing::FakeFolderTree tree;
  tree.AddFile("C:\\T\\top.txt", 999)  // files of the folder itself are in no row
      .AddFile("C:\\T\\b\\one", 60'000'000)
      .AddFile("C:\\T\\b\\two", 50'000'000, kAttrHidden | kAttrSystem)  // 110 M: past 102.4 M
      .AddFile("C:\\T\\b\\three", 5'000'000, 0x2000)                    // 115 M: below 110 M + 10.24 M
      .AddFile("C:\\T\\b\\deep\\four", 10'000'000, 0)                   // 125 M: past 120.24 M
      .AddFolder("C:\\T\\a")
      .AddFile("C:\\T\\a\\x\\y\\z.txt", 1234)
      .AddFolder("C:\\T\\link", kAttrFolder | 0x400)
      .AddFile("C:\\T\\a\\loop\\never", 7);
  // a folder linked back up the tree is counted as a row of its own but never entered below the top
  tree.AddFolder("C:\\T\\a\\back", kAttrFolder | 0x400).AddFile("C:\\T\\a\\back\\far", 1'000'000);

  EXPECT_EQ(Count(tree, "C:\\T"), (std::vector<Seen>{
                                      {Kind::kRowAdded, 0, "b", 0},
                                      {Kind::kProgress, 0, "", 110'000'000},
                                      {Kind::kProgress, 0, "", 125'000'000},
                                      {Kind::kRowDone, 0, "", 125'000'000},
                                      {Kind::kRowAdded, 1, "a", 0},
                                      {Kind::kRowDone, 1, "", 1241},
                                      {Kind::kRowAdded, 2, "link", 0},
                                      {Kind::kRowDone, 2, "", 0},
                                  }));
  EXPECT_TRUE(Count(tree, "C:\\Missing").empty());
}

TEST(DiskUsageTest, StopEndsTheCountAtTheNextEntry) {
  testing::FakeFolderTree tree;
  tree.AddFile("C:\\T\\a\\f", 1).AddFile("C:\\T\\b\\f", 2);
  std::atomic<bool> stop{false};
  std::vector<Kind> kinds;
  CountDiskUsage(
      tree, "C:\\T",
      [&](const DiskUsageEvent& e) {
        kinds.push_back(e.kind);
        stop = true;
      },
      &stop);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::kRowAdded, Kind::kRowDone}));
}

TEST(DiskUsageTest, SizeAndShareTexts) {
  const NumberStyle style;
  EXPECT_EQ(UsageSizeText(0, style), "0.00KB");
  EXPECT_EQ(UsageSizeText(1536, style), "1.50KB");
  EXPECT_EQ(UsageSizeText(1'264'128'123, style), "1,234,500.12KB");
  EXPECT_EQ(UsageShareText(1, 3, style), "33.33%");
  EXPECT_EQ(UsageShareText(5, 0, style), "0.00%");
  EXPECT_EQ(FinalUsageShareText(1, 200, style), " 0.50%");
  EXPECT_EQ(FinalUsageShareText(200, 200, style), "100.00%");
  EXPECT_EQ(FinalUsageShareText(7, 0, style), "0.00%");
  EXPECT_EQ(UsageShareText(1, 3, {".", ","}), "33,33%");
}

}  // namespace
}  // namespace karvo
