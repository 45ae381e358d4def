// The tool bar's buttons from a stored list (groups, glyphs, unknown captions, the 41-button limit) and
// the tool bar dialog's list editing (add, remove, separators, order, the available captions, 51 entries).
#include "karvo/main/tool_bar_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karvo/common/commands.h"
#include "karvo/settings/karvo_settings.h"

namespace karvo {
namespace {

std::vector<std::string> AllTools() {
  std::vector<std::string> all;
  for (const ToolDef& tool : ToolTable()) all.emplace_back(tool.caption);
  return all;
}

TEST(ToolBarButtons, TheBuiltInListMakesItsButtonsWithGlyphsGroupsAndActions) {
  const std::vector<ToolButton> buttons = ToolBarButtons(BuiltInToolBar());
  // 23 entries: 9 separators, 11 single tools, the direction pair and the two groups of four.
  ASSERT_EQ(buttons.size(), 9u + 11u + 2u + 4u + 4u);
  EXPECT_EQ(buttons[0].hint, "終了");
  EXPECT_EQ(buttons[0].glyph, 0);
  EXPECT_EQ(buttons[0].command, command::kExit);
  EXPECT_EQ(buttons[1].kind, ToolButtonKind::kSeparator);
  EXPECT_EQ(buttons[2].item, "ﾚｼﾞｽﾄﾘｴﾃﾞｨﾀ");

  std::vector<int> glyphs;
  std::vector<MenuState> states;
  for (const ToolButton& button : buttons) {
    if (button.kind != ToolButtonKind::kCheck) continue;
    glyphs.push_back(button.glyph);
    states.push_back(button.state);
  }
  EXPECT_EQ(glyphs, (std::vector<int>{8, 7, 12, 11, 10, 9, 16, 15, 14, 13}));
  using S = MenuState;
  EXPECT_EQ(states, (std::vector<S>{S::kDescending, S::kAscending, S::kSortDate, S::kSortSize, S::kSortExt,
                                    S::kSortName, S::kAttrColumn, S::kTimeColumn, S::kDateColumn, S::kSizeColumn}));
  // The two radio groups start at their first button; the column buttons are independent.
  int group_starts = 0;
  for (const ToolButton& button : buttons) group_starts += button.group_start;
  EXPECT_EQ(group_starts, 2);
  EXPECT_EQ(buttons.back().hint, "ﾌｧｲﾙの閲覧");
  EXPECT_EQ(buttons.back().entry, 22u);
}

TEST(ToolBarButtons, UnknownCaptionsGiveAnEmptyButtonAndTheBarStopsAt41) {
  const std::vector<ToolButton> odd = ToolBarButtons({"謎のボタン"});
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].hint, "謎のボタン");
  EXPECT_EQ(odd[0].glyph, -1);
  EXPECT_EQ(odd[0].command, kByCaption);
  EXPECT_TRUE(odd[0].item.empty());

  // 38 separators leave room for three buttons: the group of four does not fit, a single tool after it does.
  std::vector<std::string> entries(38, std::string(kToolSeparator));
  entries.push_back("表示項目");
  entries.push_back("終了");
  entries.push_back("ｼﾞｬﾝﾌﾟ");
  entries.push_back("全て選択");
  const std::vector<ToolButton> buttons = ToolBarButtons(entries);
  EXPECT_EQ(buttons.size(), 38u) << "the bar ends at the entry that does not fit";

  const std::vector<ToolButton> every = ToolBarButtons(AllTools());
  EXPECT_LE(every.size(), kMaxToolButtons);
  EXPECT_EQ(every.size(), 22u - 3u + 2u + 4u + 4u);
}

TEST(ToolListEditor, AddRemoveSeparatorsAndOrderKeepTheAvailableListInTableOrder) {
  ToolListEditor editor({"終了", std::string(kToolSeparator), "ｼﾞｬﾝﾌﾟ"});
  EXPECT_EQ(editor.Available().size(), ToolTable().size() - 2);
  EXPECT_EQ(editor.Available().front(), "ﾚｼﾞｽﾄﾘｴﾃﾞｨﾀ");

  // Added before the chosen entry, or at the end with none chosen.
  EXPECT_EQ(editor.Add(0, 1), 1);
  EXPECT_EQ(editor.Entries()[1], "ﾚｼﾞｽﾄﾘｴﾃﾞｨﾀ");
  EXPECT_EQ(editor.Available().front(), "ｺﾝﾄﾛｰﾙﾊﾟﾈﾙ");
  EXPECT_EQ(editor.Add(0, -1), 4);
  EXPECT_EQ(editor.Entries().back(), "ｺﾝﾄﾛｰﾙﾊﾟﾈﾙ");
  EXPECT_EQ(editor.Add(99, -1), -1);

  EXPECT_EQ(editor.InsertSeparator(0), 0);
  EXPECT_EQ(editor.Entries()[0], kToolSeparator);
  EXPECT_EQ(editor.MoveUp(0), 0);
  EXPECT_EQ(editor.MoveDown(0), 1);
  EXPECT_EQ(editor.Entries()[0], "終了");
  EXPECT_EQ(editor.MoveDown(5), 5) << "the last entry stays";

  // Every tool added, then one removed: it is available again, in its table place.
  ToolListEditor full({});
  while (!full.Available().empty()) ASSERT_GE(full.Add(0, -1), 0);
  EXPECT_EQ(full.Entries(), AllTools());
  const int next = full.Remove(3);
  EXPECT_EQ(next, 3);
  EXPECT_EQ(full.Available(), (std::vector<std::string>{"DOSﾌﾟﾛﾝﾌﾟﾄ"}));
  const int last = static_cast<int>(full.Entries().size()) - 1;
  EXPECT_EQ(full.Remove(last), last - 1) << "the entry before the removed last one is chosen";
  EXPECT_EQ(full.Available(), (std::vector<std::string>{"DOSﾌﾟﾛﾝﾌﾟﾄ", "1つ上のﾌｫﾙﾀﾞへ"}));
}

TEST(ToolListEditor, TheListHoldsAtMost51Entries) {
  ToolListEditor editor(std::vector<std::string>(60, std::string(kToolSeparator)));
  EXPECT_EQ(editor.Entries().size(), kMaxToolEntries);
  EXPECT_EQ(editor.InsertSeparator(-1), -1);
  EXPECT_EQ(editor.Add(0, -1), -1);
  EXPECT_EQ(editor.Entries().size(), kMaxToolEntries);
  EXPECT_EQ(editor.Remove(0), 0);
  EXPECT_EQ(editor.Add(0, 0), 0);
  EXPECT_EQ(editor.Entries()[0], "終了");
}

}  // namespace
}  // namespace karvo
