// The main menu and the pane pop-up menu as tables (see menu_model.h).
#include "karvo/main/menu_model.h"

#include "karvo/common/commands.h"
#include "karvo/common/menu_items.h"
#include "karvo/main/menu_texts.h"

namespace karvo {
namespace {

namespace c = command;
using S = MenuState;

// All defaults: an empty caption makes it a separator, which Flatten gives no id.
constexpr MenuItemDef kSeparator{};

// The two exit items, tagged to keep their own shortcuts, must stay the last entries, because
// kExitItems takes this table's last kExitItemCount items for the launcher menu bar.
constexpr MenuItemDef kFileMenu[] = {
    {"ファイルのコピー(&C)", 0, c::kCopy},
    {"ファイルの移動(&M)", 0, c::kMove},
    {"ファイルの削除(&D)", 0, c::kDelete},
    {"ごみ箱へ削除", 0, c::kRecycle},
    kSeparator,
    {"新規テキストファイル作成", 0, c::kNewTextFile},
    {"KARVOテキストエディタ", 0, c::kKarvoTextEditor},
    {"テキストエディタ", 0, c::kTextEditor},
    {"バイナリエディタ", 0, c::kBinaryEditor},
    {"ファイル閲覧", 0, c::kViewFile},
    {"コンテキストメニュー", 0, c::kContextMenu},
    {"プロパティ", 0, c::kProperties},
    kSeparator,
    {"名前変更(&N)", 0, c::kRename},
    {"属性変更(&I)", 0, c::kAttributes},
    {"タイムスタンプ変更", 0, c::kTimeStamp},
    {"ファイル名文字コード変換", 0, c::kConvertNameCode},
    {"拡張子の一括変更", 0, c::kChangeExtensions},
    {"他アプリへのドロップ(&R)", 0, c::kDropToOtherApp},
    kSeparator,
    {"ファイル検索", 0, c::kFindFile},
    {"ファイル分割(&V)", 0, c::kSplitFile},
    {"ファイル結合(&G)", 0, c::kJoinFiles},
    kSeparator,
    {"ファイル圧縮(&S)", 0, c::kPack},
    {"ファイル解凍(&T)", 0, c::kExtract},
    {"自己解凍書庫の作成", 0, c::kMakeSelfExtracting},
    kSeparator,
    {"コマンドライン実行(&E)", 0, c::kCommandLine},
    {"コマンドライン実行（空）", 0, c::kCommandLineEmpty},
    {"GREP（ファイルから文字列検索）", 0, c::kGrep},
    kSeparator,
    {"KARVOの終了(&X)", kKeepShortcutTag, c::kExit},
    {"KARVOの常駐終了(&Q)", kKeepShortcutTag, c::kExitResident, S::kResidentOnly},
};

constexpr MenuItemDef kMarkMenu[] = {
    {"マーク", 0, c::kMark},
    {"全マーク(&U)", 0, c::kMarkAll},
    {"ファイルのみ全マーク(&F)", 0, c::kMarkAllFiles},
    {"ウィンドウ比較マーク", 0, c::kCompareMark},
    {"マークの反転", 0, c::kInvertMarks},
};

constexpr MenuItemDef kDiskMenu[] = {
    {"ディスクフォーマット(&F)...", 0, c::kFormatDisk},
    {"ディスクの複製(&D)...", 0, c::kCopyDisk},
};

constexpr MenuItemDef kDriveMenu[] = {
    {"ドライブ変更", 0, c::kChangeDrive},
    {"ドライブ最新情報に更新", 0, c::kRefreshDrives},
    {"ドライブ非表示", 0, c::kHideDrive},
    kSeparator,
    {"ネットワークドライブの割り当て", 0, c::kConnectNetworkDrive},
    {"ネットワークドライブの解除", 0, c::kDisconnectNetworkDrive},
    {"近くのコンピュータ", 0, c::kNearbyComputers},
};

constexpr MenuItemDef kFolderMenu[] = {
    {"親フォルダに移動", 0, c::kParentFolder},
    {"直前のフォルダに移動", 0, c::kPreviousFolder},
    {"ルートフォルダに移動", 0, c::kRootFolder},
    kSeparator,
    {"パス変更", 0, c::kChangePath},
    {"フォルダの作成(&K)", 0, c::kMakeFolder},
    {"フォルダの同期", 0, c::kSynchroniseFolders},
    kSeparator,
    {"ジャンプフォルダに格納", 0, c::kAddJumpFolder},
    {"フォルダジャンプ(&J)...", 0, c::kFolderJump},
    {"ファイル検索(&I)...", 0, c::kFindFile},
    kSeparator,
    {"ディスク使用状況表示(&O)...", 0, c::kDiskUsage},
    kSeparator,
    {"最新情報に更新", 0, c::kRefresh},
    {"両方のパスを同じに", 0, c::kSamePathBoth},
    kSeparator,
    {"Tree表示切替", 0, c::kToggleTree},
};

// The eight filter items carry tags 0 to 7 in order, so the tag, not the position, tells them
// apart; the settings item before them also has tag 0.
constexpr MenuItemDef kFilterMenu[] = {
    {"フィルタ設定(&F)", 0, c::kFilterSettings},
    kSeparator,
    {"ＤＯＣ", 0, c::kFilterDocuments},
    {"音楽", 1, c::kFilterMusic},
    {"画像", 2, c::kFilterPictures},
    {"プログラム", 3, c::kFilterPrograms},
    {"実行ファイル", 4, c::kFilterExecutables},
    {"圧縮ファイル", 5, c::kFilterArchives},
    {"その他１", 6, c::kFilterOther1},
    {"その他２", 7, c::kFilterOther2},
};

// No command of the table: each runs the handler registered under its caption, and its check mark
// follows the active pane's column state.
constexpr MenuItemDef kColumnsMenu[] = {
    {"サイズ(&S)", 0, kByCaption, S::kSizeColumn},
    {"日付(&D)", 1, kByCaption, S::kDateColumn},
    {"時間(&T)", 2, kByCaption, S::kTimeColumn},
    {"属性(&A)", 3, kByCaption, S::kAttrColumn},
};

// Tags do not follow the listed order: "no sort" is listed first but tagged 4, and name to date
// are 0 to 3.
constexpr MenuItemDef kSortMenu[] = {
    {"ソート無し", 4, c::kNoSort, S::kSortNone},
    {"名前ソート(&N)", 0, c::kSortByName, S::kSortName},
    {"拡張子ソート(&E)", 1, c::kSortByExtension, S::kSortExt},
    {"サイズソート(&S)", 2, c::kSortBySize, S::kSortSize},
    {"日付ソート(&D)", 3, c::kSortByDate, S::kSortDate},
};

// The reverse item runs a command and shows no state, unlike the two direction items above it.
constexpr MenuItemDef kSortDirectionMenu[] = {
    {"昇順(&U)", 0, kByCaption, S::kAscending},
    {"降順(&D)", 1, kByCaption, S::kDescending},
    {"ソート昇順<->降順", 0, c::kReverseSort},
};

// The launcher item runs a table command but takes its check mark from kLauncherShown. The columns
// and the two sort menus hang here as submenus, so Flatten lists their items right after these
// entries.
constexpr MenuItemDef kViewMenu[] = {
    {"ツールバー(&T)", 0, kByCaption, S::kToolBarShown},
    {"ドライブバー(&R)", 1, kByCaption, S::kDriveBarsShown},
    {"スクロールバー(&C)", 0, kByCaption, S::kScrollBarsShown},
    {"状況表示", 0, kByCaption, S::kLogPaneShown},
    {"エイリアスランチャー", 0, c::kToggleLauncher, S::kLauncherShown},
    kSeparator,
    {"表示項目(&D)", 0, kByCaption, S::kPlain, kColumnsMenu},
    kSeparator,
    {"ソート(&S)", 0, kByCaption, S::kPlain, kSortMenu},
    {"ソート方向(&I)", 0, kByCaption, S::kPlain, kSortDirectionMenu},
    kSeparator,
    {"境界線：右移動", 0, c::kSplitRight},
    {"境界線：左移動", 0, c::kSplitLeft},
    {"右スクロール", 0, c::kScrollRight},
    {"左スクロール", 0, c::kScrollLeft},
};

// Only the first item names a command; the other three run handlers found by caption and carry
// tags 0 to 2.
constexpr MenuItemDef kToolsMenu[] = {
    {"テキストファイルの編集(&E)", 0, c::kTextEditor},
    {"レジストリエディタ(&R)", 0},
    {"コントロールパネル(&C)", 1},
    {"DOSプロンプト(&D)", 2},
};

constexpr MenuItemDef kColorMenu[] = {
    {"Windows", 0},
    {"ＤＯＳ", 1},
};

// Captions that the code looks up by name come from the shared text constants, so an item and its
// caption-registered handler cannot drift apart.
constexpr MenuItemDef kOptionsMenu[] = {
    {"環境設定(&S)...", 0},
    {menu_texts::kToolBarDialogItem, 0},
    {"キー割り当て(&K)...", 0},
    {"エイリアス登録(&A)", 0, c::kRegisterAlias},
    {menu_items::kEditAliases, 0},
    kSeparator,
    {menu_items::kRecordAlias, 0},
    kSeparator,
    {"色", 0, kByCaption, S::kPlain, kColorMenu},
    kSeparator,
    {"デフォルトキー設定読み込み", 0},
    {"ユーザーデフォルトキー読み込み", 0},
    {"ユーザーデフォルトキー作成", 0},
};

constexpr MenuItemDef kHelpMenu[] = {
    {"目次(&C)", 0, c::kHelp},
    {menu_texts::kWebPageItem, 0},
    kSeparator,
    {menu_texts::kVersionItem, 0},
};

// Named separately so the main menu and the launcher menu bar use the same caption.
constexpr std::string_view kFileCaption = "ファイル(&F)";
// Shared by both menu bars as one definition each, so their commands and check marks match. Only
// the tools, options and help tops keep their own shortcuts on a key table reload.
constexpr MenuItemDef kViewTop{"表示(&V)", 0, kByCaption, S::kPlain, kViewMenu};
constexpr MenuItemDef kToolsTop{"ツール(&T)", kKeepShortcutTag, kByCaption, S::kPlain, kToolsMenu};
constexpr MenuItemDef kOptionsTop{"オプション(&O)", kKeepShortcutTag, kByCaption, S::kPlain, kOptionsMenu};
constexpr MenuItemDef kHelpTop{"ヘルプ(&H)", kKeepShortcutTag, kByCaption, S::kPlain, kHelpMenu};

// The alias item has no submenu table, but its kAliasList state makes has_submenu true, so it gets
// no id and no children until it is filled when the menu opens.
constexpr MenuItemDef kMainMenu[] = {
    {kFileCaption, 0, kByCaption, S::kPlain, kFileMenu},
    {"マーク", 0, kByCaption, S::kPlain, kMarkMenu},
    {"ディスク(&S)", 0, kByCaption, S::kPlain, kDiskMenu},
    {"ドライブ", 0, kByCaption, S::kPlain, kDriveMenu},
    {"フォルダ(&D)", 0, kByCaption, S::kPlain, kFolderMenu},
    {"フィルタ", 0, kByCaption, S::kPlain, kFilterMenu},
    {"エイリアス", 0, kByCaption, S::kAliasList},
    kViewTop,
    kToolsTop,
    kOptionsTop,
    kHelpTop,
};

// The launcher menu bar: the exit items of the file menu, the launcher's own items, and the display,
// tool, option and help menus of the main menu, item for item.
constexpr size_t kExitItemCount = 2;
// A constexpr view into kFileMenu itself: the launcher's file menu entries point at the same
// static items as the main menu's.
constexpr std::span<const MenuItemDef> kExitItems = std::span<const MenuItemDef>(kFileMenu).last(kExitItemCount);

// Registering an alias is the only table command here besides leaving the launcher; the rest run
// handlers registered under the shared captions.
constexpr MenuItemDef kLauncherOwnMenu[] = {
    {"エイリアス登録(&A)", 0, c::kRegisterAlias},
    {menu_items::kEditAliases, 0},
    {menu_items::kRecordAlias, 0},
    {menu_items::kToggleLauncherIcons, 0},
    kSeparator,
    {menu_items::kLeaveLauncher, 0, c::kLeaveLauncher},
};

// The file caption opens only the exit items here, followed by the launcher's own menu and the
// four shared tops.
constexpr MenuItemDef kLauncherMenu[] = {
    {kFileCaption, 0, kByCaption, S::kPlain, kExitItems},
    {"ランチャー(&L)", 0, kByCaption, S::kPlain, kLauncherOwnMenu},
    kViewTop,
    kToolsTop,
    kOptionsTop,
    kHelpTop,
};

// The pane pop-up menu: the same commands under shorter captions.
constexpr MenuItemDef kPanePopup[] = {
    {"エディタで編集", 0, c::kTextEditor},
    kSeparator,
    {"削除", 0, c::kDelete},
    {"名前の変更", 0, c::kRename},
    {"属性の変更", 0, c::kAttributes},
    kSeparator,
    {"フォルダの作成", 0, c::kMakeFolder},
    kSeparator,
    {"ファイル検索", 0, c::kFindFile},
    {"ディスク使用状況表示", 0, c::kDiskUsage},
    {"ジャンプ", 0, c::kFolderJump},
    {"フィルタ", 0, c::kFilterSettings},
    kSeparator,
    {"全ﾌｧｲﾙﾏｰｸ", 0, c::kMarkAll},
    {"ﾌｧｲﾙのみﾏｰｸ", 0, c::kMarkAllFiles},
    kSeparator,
    {"ﾌｧｲﾙ分割", 0, c::kSplitFile},
    {"ﾌｧｲﾙ結合", 0, c::kJoinFiles},
    kSeparator,
    {"ﾌｧｲﾙ圧縮", 0, c::kPack},
    {"ﾌｧｲﾙ解凍", 0, c::kExtract},
};

// Depth first: an item is pushed before its submenu, so children follow their parent. `next_id` is
// shared by reference, so numbering continues across submenus.
void Flatten(std::span<const MenuItemDef> items, int depth, int& next_id, std::vector<MenuEntry>& out) {
  for (const MenuItemDef& item : items) {
    const bool runs = !item.separator() && !item.has_submenu();
    // Only items that run something take an id. From first_id 1 the file menu's top entry gets 0,
    // Copy through Recycle 1 to 4, the separator 0 and the next item 5.
    out.push_back({&item, depth, runs ? next_id++ : 0});
    // Recurses on the table alone, so an alias-list item with an empty table gets no children even
    // though it counts as a submenu.
    if (!item.submenu.empty()) Flatten(item.submenu, depth + 1, next_id, out);
  }
}

}  // namespace

// Each span views a static table, so the MenuEntry pointers built from them stay valid for the
// program's life.
std::span<const MenuItemDef> MainMenuItems() { return kMainMenu; }
std::span<const MenuItemDef> PanePopupItems() { return kPanePopup; }
std::span<const MenuItemDef> LauncherMenuItems() { return kLauncherMenu; }

// Entries come out in menu order with depth 0 for top-level items; an empty span gives an empty
// vector.
std::vector<MenuEntry> FlattenMenu(std::span<const MenuItemDef> items, int first_id) {
  std::vector<MenuEntry> out;
  int next_id = first_id;
  Flatten(items, 0, next_id, out);
  return out;
}

}  // namespace karvo
