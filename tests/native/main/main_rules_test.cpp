// The pure rules of the main window: the pane split, the layout, the start folders, the close and
// exit decisions, the log banner and the tips pages.
#include <gtest/gtest.h>

#include <set>

#include "karvo/common/command_router.h"
#include "karvo/main/lifecycle_rules.h"
#include "karvo/main/main_layout.h"
#include "karvo/main/pane_split.h"
#include "karvo/main/tips_pages.h"

namespace karvo {
namespace {

// Tests the main window's rules that need no window: the pane split percent and widths, the whole
// client layout for given sizes and DPI, the start folders, the close and exit decisions and the
// tips pages. Each rule is a plain function of its inputs, so the cases set inputs beside expected
// outputs. ComputeMainLayout turns one LayoutInput into every area as a LayoutRect. The checks
// compare neighbouring edges to show that areas touch without gaps, and ExpectInside makes sure
// that tiny windows give no negative sizes and no areas outside the client.
TEST(PaneSplit, StepsStayInsideTheWidthAndBrokenSettingsFallBack) {
  struct Case {
    int percent, step, direction, expected;
  };
  const Case cases[] = {
      {50, 25, +1, 75},  {75, 25, +1, 75},  // 100 would hide the right pane: the step is taken back
      {50, 25, -1, 25},  {25, 25, -1, 25},  // 0 would hide the left pane
      {10, 25, -1, 10},  {90, 25, +1, 90},  // -15 and 115 come back inside
      {40, 25, 0, 40},   {0, 25, 0, 25},    // a stored 0 gets the step added
      {-300, 25, 0, 50}, {400, 25, 0, 50},  // still outside after one step: the default
      {50, 0, +1, 50},   {50, 200, +1, 50},
  };
  // A step moves the percent by step × direction; a result at or past 0 or 100 is taken back, a
  // stored 0 with direction 0 becomes the step, a value still outside after that becomes 50, and a
  // step of 0 or 200 leaves 50 alone.
  for (const Case& c : cases)
    EXPECT_EQ(StepSplitPercent(c.percent, c.step, c.direction), c.expected)
        << c.percent << " step " << c.step << " direction " << c.direction;
}

TEST(PaneSplit, LeftWidthTruncatesAndWideActiveGivesTheActiveSideTheLargerShare) {
  // The width is client width × percent / 100 truncated, so 999 × 50 / 100 = 499.5 gives 499; a
  // percent of 150 is held to the full width of 100.
  EXPECT_EQ(LeftPaneWidth(999, 50), 499);
  EXPECT_EQ(LeftPaneWidth(1000, 33), 330);
  EXPECT_EQ(LeftPaneWidth(0, 50), 0);
  EXPECT_EQ(LeftPaneWidth(100, 150), 100);
  // With false the result is the larger of percent and 100 − percent, and with true the smaller,
  // so 25 and 75 both give 75 or both give 25; 50 stays 50.
  EXPECT_EQ(WideActivePercent(25, false), 75);
  EXPECT_EQ(WideActivePercent(75, false), 75);
  EXPECT_EQ(WideActivePercent(75, true), 25);
  EXPECT_EQ(WideActivePercent(25, true), 25);
  EXPECT_EQ(WideActivePercent(50, true), 50);
}

// An empty rect only has to have non-negative sizes; a rect with any area must lie wholly within
// outer.
void ExpectInside(const LayoutRect& inner, const LayoutRect& outer, const char* what) {
  EXPECT_GE(inner.width, 0) << what;
  EXPECT_GE(inner.height, 0) << what;
  if (inner.empty()) return;
  EXPECT_GE(inner.left, outer.left) << what;
  EXPECT_GE(inner.top, outer.top) << what;
  EXPECT_LE(inner.right(), outer.right()) << what;
  EXPECT_LE(inner.bottom(), outer.bottom()) << what;
}

TEST(MainLayout, DefaultWindowStacksTheAreasWithoutGapsOrOverlaps) {
  LayoutInput in;
  in.client_width = 955;
  in.client_height = 536;
  in.launcher = true;
  const MainLayout out = ComputeMainLayout(in);
  // At 96 DPI the tool band is 28 high and the copy panel 70, with a 9-high splitter above it, so
  // the launcher under the band is 536 − 28 − 70 − 9 = 429 high; a 3-wide alias splitter puts the
  // file list at x = 183.
  EXPECT_EQ(out.tool_band, (LayoutRect{0, 0, 955, 28}));
  EXPECT_EQ(out.launcher, (LayoutRect{0, 28, 180, 536 - 28 - 70 - 9}));
  EXPECT_EQ(out.alias_splitter.left, 180);
  EXPECT_EQ(out.file_list_panel.left, 183);
  EXPECT_EQ(out.file_list_panel.right(), 955);
  EXPECT_EQ(out.bottom_splitter, (LayoutRect{0, 536 - 79, 955, 9}));
  EXPECT_EQ(out.copy_panel, (LayoutRect{0, 536 - 70, 955, 70}));
  EXPECT_EQ(out.log, out.copy_panel);  // no copy running: the copy bar has no width
  EXPECT_EQ(out.copy_bar.width, 0);
  // The two panes and their splitter fill the pane area side by side, the left one half of both.
  EXPECT_EQ(out.left.panel.right(), out.pane_splitter.left);
  EXPECT_EQ(out.pane_splitter.right(), out.right.panel.left);
  EXPECT_EQ(out.right.panel.right(), out.file_list_panel.right());
  // The left pane gets 50% of the width left over after the splitter, truncated as in
  // LeftPaneWidth.
  EXPECT_EQ(out.left.panel.width, (out.left.panel.width + out.right.panel.width) * 50 / 100);
  // Inside a pane: drive bar, header (folder font + 30), list, status line (folder font + 6).
  for (const PaneLayout* pane : {&out.left, &out.right}) {
    EXPECT_EQ(pane->drive_bar.height, 24);
    EXPECT_EQ(pane->header.top, pane->drive_bar.bottom());
    EXPECT_EQ(pane->header.height, 13 + 30);
    EXPECT_EQ(pane->list.top, pane->header.bottom());
    EXPECT_EQ(pane->status.top, pane->list.bottom());
    EXPECT_EQ(pane->status.bottom(), pane->panel.bottom());
    EXPECT_EQ(pane->status.height, 13 + 6);
  }
}

TEST(MainLayout, HiddenBarsTakeNoSpaceAndACopyGetsItsBar) {
  LayoutInput in;
  in.client_width = 800;
  in.client_height = 600;
  in.tool_band = false;
  in.log_pane = true;
  in.copy_bar = true;
  in.pane_drive_bars = false;
  in.common_drive_strip = true;
  const MainLayout out = ComputeMainLayout(in);
  EXPECT_EQ(out.tool_band.height, 0);
  EXPECT_EQ(out.launcher.width, 0);
  // With the tool band hidden, the common drive strip takes the top 26 rows and the pane drive
  // bars take none.
  EXPECT_EQ(out.drive_strip, (LayoutRect{0, 0, 800, 26}));
  EXPECT_EQ(out.left.drive_bar.height, 0);
  // A running copy splits the bottom area 60/40: the log keeps 480 of the 800 and the copy bar
  // takes the right 320.
  EXPECT_EQ(out.copy_bar, (LayoutRect{480, 600 - 70, 320, 70}));
  EXPECT_EQ(out.log.width, 480);

  in.log_pane = false;
  const MainLayout no_log = ComputeMainLayout(in);
  // Without the log pane, the copy panel and its splitter shrink to height 0 and the file list
  // reaches the client bottom at 600.
  EXPECT_EQ(no_log.copy_panel.height, 0);
  EXPECT_EQ(no_log.bottom_splitter.height, 0);
  EXPECT_EQ(no_log.file_list_panel.bottom(), 600);
}

TEST(MainLayout, ScalesWithDpiAndNeverGoesNegativeInATinyWindow) {
  LayoutInput in;
  in.client_width = 1910;
  in.client_height = 1072;
  in.dpi = 192;
  in.launcher = true;
  const MainLayout big = ComputeMainLayout(in);
  // At 192 DPI every fixed size doubles: 28 becomes 56, 180 becomes 360, 70 becomes 140 and 9
  // becomes 18.
  EXPECT_EQ(big.tool_band.height, 56);
  EXPECT_EQ(big.launcher.width, 360);
  EXPECT_EQ(big.copy_panel.height, 140);
  EXPECT_EQ(big.bottom_splitter.height, 18);

  // Every pairing of these widths and heights, 0 × 0 included, must leave each listed area
  // non-negative and inside the client.
  for (int width : {0, 1, 5, 50}) {
    for (int height : {0, 1, 30, 90}) {
      in.client_width = width;
      in.client_height = height;
      in.dpi = 96;
      const MainLayout out = ComputeMainLayout(in);
      const LayoutRect client{0, 0, width, height};
      for (const LayoutRect* r : {&out.tool_band, &out.launcher, &out.file_list_panel, &out.left.list, &out.right.list,
                                  &out.pane_splitter, &out.copy_panel, &out.log, &out.left.status})
        ExpectInside(*r, client, "area");
    }
  }
  // Scaling is value × dpi / 96, rounded: 70 × 120 / 96 = 87.5 gives 88, and 88 × 96 / 120 = 70.4
  // gives 70 back; a dpi of 0 leaves the value unchanged.
  EXPECT_EQ(ScaleToDpi(70, 120), 88);
  EXPECT_EQ(UnscaleFromDpi(88, 120), 70);
  EXPECT_EQ(ScaleToDpi(70, 0), 70);
}

TEST(StartFolders, NeverStoredOrUnlistableFoldersStartAtTheFirstFixedDrive) {
  const auto listable = [](std::string_view folder) { return folder != "D:\\gone"; };
  // Each pane is judged on its own: a stored "No" or a folder that the listable check rejects
  // becomes the given first fixed drive, and a listable folder is kept.
  EXPECT_EQ(FallBackStartFolders({"No", "D:\\data"}, "C:\\", listable), (StartFolders{"C:\\", "C:\\"}));
  EXPECT_EQ(FallBackStartFolders({"D:\\data", "D:\\gone"}, "C:\\", listable), (StartFolders{"D:\\data", "C:\\"}));
  EXPECT_EQ(FallBackStartFolders({"D:\\gone", "No"}, "C:\\", listable), (StartFolders{"C:\\", "C:\\"}));
  EXPECT_EQ(FallBackStartFolders({"D:\\a", "D:\\b"}, "C:\\", listable), (StartFolders{"D:\\a", "D:\\b"}));

  const std::vector<std::string> arguments = {"$left", "D:\\right"};
  // PaneArgument returns the argument at the pane's index, or nullopt past the end of the list, an
  // empty list included.
  EXPECT_EQ(PaneArgument(arguments, 0), "$left");
  EXPECT_EQ(PaneArgument(arguments, 1), "D:\\right");
  EXPECT_EQ(PaneArgument(arguments, 2), std::nullopt);
  EXPECT_EQ(PaneArgument({}, 0), std::nullopt);
}

TEST(CloseRules, ResidentFirstThenTheEditorThenTheQuestion) {
  struct Case {
    CloseState state;
    CloseAction expected;
  };
  const Case cases[] = {
      {{true, true, true}, CloseAction::HideResident},    {{false, true, true}, CloseAction::KeepForEditor},
      {{false, true, false}, CloseAction::KeepForEditor}, {{false, false, true}, CloseAction::AskToExit},
      {{false, false, false}, CloseAction::Close},
  };
  // The three flags are tried in order and the first set one decides: the first hides the resident
  // window, the second keeps the window for the editor whatever the third says, the third asks
  // before exit, and none set closes.
  for (const Case& c : cases) EXPECT_EQ(DecideClose(c.state), c.expected);
  // Both set cancels the copy, only the second set ignores the exit, and neither set closes.
  EXPECT_EQ(DecideExit(true, true), ExitAction::CancelCopy);
  EXPECT_EQ(DecideExit(false, true), ExitAction::Ignore);
  EXPECT_EQ(DecideExit(false, false), ExitAction::Close);
}

TEST(TipsPages, EachPageStartsWithItsTopicAndEndsWithItsNumberRightAligned) {
  const char* const firsts[] = {
      "KARVO",         "■基本キー操作", "■画像ビュアー", "■エイリアス (1/3)", "■エイリアス (2/3)", "■エイリアス (3/3)",
      "■圧縮ファイル", "<<最後に>>"};
  std::set<std::string> distinct;
  for (int i = 0; i < kTipsPageCount; ++i) {
    const std::string page = TipsPageText(i);
    // Page i begins with its topic from firsts, and its last line ends in "i+1/8", padded so that
    // the line spans exactly kTipsLineWidth display columns.
    EXPECT_TRUE(page.starts_with(firsts[i])) << i;
    const std::string number = std::to_string(i + 1) + "/8";
    ASSERT_TRUE(page.ends_with(number)) << i;
    const std::string last_line = page.substr(page.rfind("\r\n") + 2);
    EXPECT_EQ(DisplayColumns(last_line), kTipsLineWidth) << i;
    distinct.insert(page);
  }
  EXPECT_EQ(distinct.size(), 8u);
  // Indexes outside 0 to 7 are held to the nearest page.
  EXPECT_EQ(TipsPageText(-1), TipsPageText(0));
  EXPECT_EQ(TipsPageText(99), TipsPageText(7));
  EXPECT_EQ(TipsReservedWords().size(), 16u);
  // Half-width characters count one column and full-width ones two: "a" and "ｱ" give 1 each and
  // "場" gives 2, so 4.
  EXPECT_EQ(DisplayColumns("aｱ場"), 4);
}

}  // namespace
}  // namespace karvo
