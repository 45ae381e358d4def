// The main menu, the pane pop-up menu and the launcher's menu bar against their lists: every caption, its place and
// tag; the command each item runs agrees with the command table's names; every command that has a menu item in the
// table is in the menu; the numbers the Win32 menu gives the items.
#include "karvo/main/menu_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "karvo/common/commands.h"

namespace karvo {
namespace {

// Checks the menu definitions against fixed expected lists and against the command table.
// FlattenMenu walks a tree of MenuItemDef in order, giving each entry its depth and an id counted
// up from the number passed in. Line boils an entry down to depth, caption (or "-") and tag, so
// that a whole menu compares as one vector and prints readably on failure. An item either runs a
// table command, which must match any command its caption names, or is kByCaption and is found by
// its caption. The launcher's menu bar points at the main menu's own submenu arrays, not at
// copies.
struct Line {
  int depth;
  std::string caption;  // "-" for a separator
  int tag;
  bool operator==(const Line&) const = default;
};

// Indents two spaces per depth level so that a failed comparison prints the shape of the menu.
std::ostream& operator<<(std::ostream& out, const Line& line) {
  return out << std::string(static_cast<size_t>(line.depth) * 2, ' ') << line.caption << " (" << line.tag << ")";
}

// Ids are counted from 1 here but then dropped, so only structure, captions and tags are compared.
std::vector<Line> Lines(std::span<const MenuItemDef> items) {
  std::vector<Line> lines;
  for (const MenuEntry& entry : FlattenMenu(items, 1)) {
    const MenuItemDef& item = *entry.item;
    lines.push_back({entry.depth, item.separator() ? "-" : std::string(item.caption), item.tag});
  }
  return lines;
}

TEST(MenuModel, MainMenuHasEveryItemInItsPlaceWithItsTag) {
  // Lines at depth 0 are the top-level menus and deeper lines their items; "エイリアス" has no items in
  // the definition, and the tags count 0, 1, 2 and so on within each group of choices.
  const std::vector<Line> expected = {
      {0, "ファイル(&F)", 0},
      {1, "ファイルのコピー(&C)", 0},
      {1, "ファイルの移動(&M)", 0},
      {1, "ファイルの削除(&D)", 0},
      {1, "ごみ箱へ削除", 0},
      {1, "-", 0},
      {1, "新規テキストファイル作成", 0},
      {1, "KARVOテキストエディタ", 0},
      {1, "テキストエディタ", 0},
      {1, "バイナリエディタ", 0},
      {1, "ファイル閲覧", 0},
      {1, "コンテキストメニュー", 0},
      {1, "プロパティ", 0},
      {1, "-", 0},
      {1, "名前変更(&N)", 0},
      {1, "属性変更(&I)", 0},
      {1, "タイムスタンプ変更", 0},
      {1, "ファイル名文字コード変換", 0},
      {1, "拡張子の一括変更", 0},
      {1, "他アプリへのドロップ(&R)", 0},
      {1, "-", 0},
      {1, "ファイル検索", 0},
      {1, "ファイル分割(&V)", 0},
      {1, "ファイル結合(&G)", 0},
      {1, "-", 0},
      {1, "ファイル圧縮(&S)", 0},
      {1, "ファイル解凍(&T)", 0},
      {1, "自己解凍書庫の作成", 0},
      {1, "-", 0},
      {1, "コマンドライン実行(&E)", 0},
      {1, "コマンドライン実行（空）", 0},
      {1, "GREP（ファイルから文字列検索）", 0},
      {1, "-", 0},
      {1, "KARVOの終了(&X)", 255},
      {1, "KARVOの常駐終了(&Q)", 255},
      {0, "マーク", 0},
      {1, "マーク", 0},
      {1, "全マーク(&U)", 0},
      {1, "ファイルのみ全マーク(&F)", 0},
      {1, "ウィンドウ比較マーク", 0},
      {1, "マークの反転", 0},
      {0, "ディスク(&S)", 0},
      {1, "ディスクフォーマット(&F)...", 0},
      {1, "ディスクの複製(&D)...", 0},
      {0, "ドライブ", 0},
      {1, "ドライブ変更", 0},
      {1, "ドライブ最新情報に更新", 0},
      {1, "ドライブ非表示", 0},
      {1, "-", 0},
      {1, "ネットワークドライブの割り当て", 0},
      {1, "ネットワークドライブの解除", 0},
      {1, "近くのコンピュータ", 0},
      {0, "フォルダ(&D)", 0},
      {1, "親フォルダに移動", 0},
      {1, "直前のフォルダに移動", 0},
      {1, "ルートフォルダに移動", 0},
      {1, "-", 0},
      {1, "パス変更", 0},
      {1, "フォルダの作成(&K)", 0},
      {1, "フォルダの同期", 0},
      {1, "-", 0},
      {1, "ジャンプフォルダに格納", 0},
      {1, "フォルダジャンプ(&J)...", 0},
      {1, "ファイル検索(&I)...", 0},
      {1, "-", 0},
      {1, "ディスク使用状況表示(&O)...", 0},
      {1, "-", 0},
      {1, "最新情報に更新", 0},
      {1, "両方のパスを同じに", 0},
      {1, "-", 0},
      {1, "Tree表示切替", 0},
      {0, "フィルタ", 0},
      {1, "フィルタ設定(&F)", 0},
      {1, "-", 0},
      {1, "ＤＯＣ", 0},
      {1, "音楽", 1},
      {1, "画像", 2},
      {1, "プログラム", 3},
      {1, "実行ファイル", 4},
      {1, "圧縮ファイル", 5},
      {1, "その他１", 6},
      {1, "その他２", 7},
      {0, "エイリアス", 0},
      {0, "表示(&V)", 0},
      {1, "ツールバー(&T)", 0},
      {1, "ドライブバー(&R)", 1},
      {1, "スクロールバー(&C)", 0},
      {1, "状況表示", 0},
      {1, "エイリアスランチャー", 0},
      {1, "-", 0},
      {1, "表示項目(&D)", 0},
      {2, "サイズ(&S)", 0},
      {2, "日付(&D)", 1},
      {2, "時間(&T)", 2},
      {2, "属性(&A)", 3},
      {1, "-", 0},
      {1, "ソート(&S)", 0},
      {2, "ソート無し", 4},
      {2, "名前ソート(&N)", 0},
      {2, "拡張子ソート(&E)", 1},
      {2, "サイズソート(&S)", 2},
      {2, "日付ソート(&D)", 3},
      {1, "ソート方向(&I)", 0},
      {2, "昇順(&U)", 0},
      {2, "降順(&D)", 1},
      {2, "ソート昇順<->降順", 0},
      {1, "-", 0},
      {1, "境界線：右移動", 0},
      {1, "境界線：左移動", 0},
      {1, "右スクロール", 0},
      {1, "左スクロール", 0},
      {0, "ツール(&T)", 255},
      {1, "テキストファイルの編集(&E)", 0},
      {1, "レジストリエディタ(&R)", 0},
      {1, "コントロールパネル(&C)", 1},
      {1, "DOSプロンプト(&D)", 2},
      {0, "オプション(&O)", 255},
      {1, "環境設定(&S)...", 0},
      {1, "ツールバー(&T)...", 0},
      {1, "キー割り当て(&K)...", 0},
      {1, "エイリアス登録(&A)", 0},
      {1, "エイリアス編集(&Z)...", 0},
      {1, "-", 0},
      {1, "エイリアス記録開始・終了", 0},
      {1, "-", 0},
      {1, "色", 0},
      {2, "Windows", 0},
      {2, "ＤＯＳ", 1},
      {1, "-", 0},
      {1, "デフォルトキー設定読み込み", 0},
      {1, "ユーザーデフォルトキー読み込み", 0},
      {1, "ユーザーデフォルトキー作成", 0},
      {0, "ヘルプ(&H)", 255},
      {1, "目次(&C)", 0},
      {1, "最新バージョンを取得(&W)", 0},
      {1, "-", 0},
      {1, "バージョン情報(&A)...", 0},
  };
  EXPECT_EQ(Lines(MainMenuItems()), expected);
}

TEST(MenuModel, PanePopupHasEveryItemInItsPlace) {
  std::vector<std::string> captions;
  // Only captions are compared for the pop-up, so its tags are not checked.
  for (const Line& line : Lines(PanePopupItems())) captions.push_back(line.caption);
  const std::vector<std::string> expected = {
      "エディタで編集",
      "-",
      "削除",
      "名前の変更",
      "属性の変更",
      "-",
      "フォルダの作成",
      "-",
      "ファイル検索",
      "ディスク使用状況表示",
      "ジャンプ",
      "フィルタ",
      "-",
      "全ﾌｧｲﾙﾏｰｸ",
      "ﾌｧｲﾙのみﾏｰｸ",
      "-",
      "ﾌｧｲﾙ分割",
      "ﾌｧｲﾙ結合",
      "-",
      "ﾌｧｲﾙ圧縮",
      "ﾌｧｲﾙ解凍",
  };
  EXPECT_EQ(captions, expected);
}

// An item whose caption names a command (the table's name, or the caption cut at "(") runs that
// command; the items named otherwise run the command the list gives them.
TEST(MenuModel, ItemsRunTheCommandTheirCaptionNamesAndEveryMenuCommandIsThere) {
  std::set<int> in_menu;
  // The three menus are walked together, so a command counts as present if any one of them holds
  // it.
  for (auto items : {MainMenuItems(), PanePopupItems(), LauncherMenuItems()}) {
    for (const MenuEntry& entry : FlattenMenu(items, 1)) {
      const MenuItemDef& item = *entry.item;
      // kByCaption items run no table command, so they are left out of both the set and the name
      // check.
      if (item.command == kByCaption) continue;
      in_menu.insert(item.command);
      // CommandOfCaption matches the caption as a table name or cut at "("; an item whose caption
      // names a command must run that exact command.
      if (const CommandInfo* named = CommandOfCaption(item.caption)) {
        EXPECT_EQ(named->number, item.command) << item.caption;
      }
    }
  }
  // Every table entry marked has_menu must be run by at least one menu item.
  for (const CommandInfo& info : CommandTable()) {
    if (info.has_menu) {
      EXPECT_TRUE(in_menu.count(info.number)) << info.name << " has no menu item";
    }
  }
  // Named otherwise than in the table.
  EXPECT_TRUE(in_menu.count(command::kNoSort));  // "ソート無し"
  EXPECT_TRUE(in_menu.count(command::kHelp));    // "目次(&C)"
  EXPECT_TRUE(in_menu.count(command::kMark));    // "マーク"
}

// Items that run no command of the table are found by their captions, so no two of them share one.
TEST(MenuModel, ItemsWithoutACommandHaveCaptionsOfTheirOwnAndNumbersInOrder) {
  std::set<std::string_view> captions;
  int next_id = 500;
  // Numbering from 500 counts only the items that can be chosen, one after another; separators and
  // submenu heads get id 0, so the ids run 500, 501 and on without gaps.
  for (const MenuEntry& entry : FlattenMenu(MainMenuItems(), 500)) {
    const MenuItemDef& item = *entry.item;
    if (item.separator() || item.has_submenu()) {
      EXPECT_EQ(entry.id, 0) << item.caption;
      continue;
    }
    EXPECT_EQ(entry.id, next_id++) << item.caption;
    if (item.command == kByCaption) {
      // A kByCaption item is found only by its caption, so a duplicate would make two items
      // impossible to tell apart.
      EXPECT_TRUE(captions.insert(item.caption).second) << item.caption;
    }
  }
}

// The launcher's menu bar shows the main menu's exit, display, tool, option and help items themselves (the
// same definitions, so the same commands and check marks), its own items beside them, and fits the 100
// numbers of its ID block.
TEST(MenuModel, TheLauncherMenuSharesTheMainMenusItems) {
  const std::span<const MenuItemDef> main = MainMenuItems();
  const std::span<const MenuItemDef> launcher = LauncherMenuItems();
  // Searches only the top level of a menu, for an exact caption match.
  auto top = [](std::span<const MenuItemDef> menu, std::string_view caption) -> const MenuItemDef* {
    for (const MenuItemDef& item : menu)
      if (item.caption == caption) return &item;
    return nullptr;
  };
  for (std::string_view caption : {"表示(&V)", "ツール(&T)", "オプション(&O)", "ヘルプ(&H)"}) {
    const MenuItemDef* in_main = top(main, caption);
    const MenuItemDef* in_launcher = top(launcher, caption);
    ASSERT_TRUE(in_main && in_launcher) << caption;
    // Equal data pointers and sizes show that the launcher uses the very same submenu array, so
    // commands and check states come from one definition.
    EXPECT_EQ(in_launcher->submenu.data(), in_main->submenu.data()) << caption;
    EXPECT_EQ(in_launcher->submenu.size(), in_main->submenu.size()) << caption;
    EXPECT_EQ(in_launcher->tag, in_main->tag) << caption;
  }
  const MenuItemDef* file = top(main, "ファイル(&F)");
  const MenuItemDef* exits = top(launcher, "ファイル(&F)");
  ASSERT_TRUE(file && exits);
  ASSERT_EQ(exits->submenu.size(), 2u);
  // The launcher's file menu has two items, and its first is the same object as the main file
  // menu's second-to-last item.
  EXPECT_EQ(&exits->submenu[0], &file->submenu[file->submenu.size() - 2]);
  EXPECT_EQ(exits->submenu[0].caption, "KARVOの終了(&X)");
  EXPECT_EQ(exits->submenu[1].state, MenuState::kResidentOnly);

  std::vector<std::string> own;
  for (const Line& line : Lines(top(launcher, "ランチャー(&L)")->submenu)) own.push_back(line.caption);
  EXPECT_EQ(own, (std::vector<std::string>{"エイリアス登録(&A)", "エイリアス編集(&Z)...", "エイリアス記録開始・終了",
                                           "アイコン表示切替(&V)", "-", "エイリアスランチャーから抜ける(&X)"}));
  // Flattened from 0, the launcher's ids must all stay below 100 to fit its block.
  const std::vector<MenuEntry> entries = FlattenMenu(launcher, 0);
  int last_id = 0;
  for (const MenuEntry& entry : entries) last_id = std::max(last_id, entry.id);
  EXPECT_LT(last_id, 100);
}

}  // namespace
}  // namespace karvo
