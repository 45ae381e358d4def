// The command table's data (see commands.h).
#include "karvo/common/commands.h"

#include <array>

namespace karvo {
namespace {

using G = CommandGroup;
// M and E are both true and differ only in which column of a row they stand in, so a row reads as
// "M, E" or "_, _" instead of four bare booleans.
constexpr bool M = true;  // has a menu item
constexpr bool E = true;  // needs entries
constexpr bool _ = false;

// Each row's position must equal its number, because Command() indexes the array by number and
// never reads the number field. The 97 rows fill kCommandCount exactly.
constexpr std::array<CommandInfo, kCommandCount> kCommands = {{
    {0, "なし", G::kFileOperations, _, _},
    {1, "ファイルのコピー", G::kFileOperations, M, E},
    {2, "ファイルの移動", G::kFileOperations, M, E},
    {3, "ごみ箱へ削除", G::kFileOperations, M, E},
    {4, "ファイルの削除", G::kFileOperations, M, E},
    {5, "最新情報に更新", G::kOther, M, E},
    {6, "他アプリへのドロップ", G::kOther, M, E},
    {7, "名前変更", G::kFileOperations, M, E},
    {8, "拡張子の一括変更", G::kFileOperations, M, E},
    {9, "属性変更", G::kFileOperations, M, E},
    {10, "ファイル閲覧", G::kFileOperations, M, E},
    {11, "コマンドライン実行", G::kFileOperations, M, E},
    {12, "コマンドライン実行（空）", G::kFileOperations, M, E},
    {13, "タイムスタンプ変更", G::kFileOperations, M, E},
    {14, "ディスク使用状況表示", G::kArchivesDisks, M, E},
    {15, "ディスクフォーマット", G::kArchivesDisks, M, E},
    {16, "ディスクの複製", G::kArchivesDisks, M, E},
    {17, "シャットダウン", G::kOther, _, _},
    {18, "最小化", G::kWindow, _, _},
    {19, "ファイルソート", G::kSort, _, E},
    {20, "ソートなし", G::kSort, _, E},
    {21, "名前ソート", G::kSort, M, E},
    {22, "拡張子ソート", G::kSort, M, E},
    {23, "サイズソート", G::kSort, M, E},
    {24, "日付ソート", G::kSort, M, E},
    {25, "ソート昇順<->降順", G::kSort, M, E},
    {26, "マーク", G::kMarks, _, E},
    {27, "ウィンドウ比較マーク", G::kMarks, M, E},
    {28, "マークの反転", G::kMarks, M, E},
    {29, "全マーク", G::kMarks, M, E},
    {30, "ファイルのみ全マーク", G::kMarks, M, E},
    {31, "ファイル分割", G::kArchivesDisks, M, E},
    {32, "ファイル結合", G::kArchivesDisks, M, E},
    {33, "ファイル圧縮", G::kArchivesDisks, M, E},
    {34, "ファイル解凍", G::kArchivesDisks, M, E},
    {35, "自己解凍書庫の作成", G::kArchivesDisks, M, E},
    {36, "親フォルダに移動", G::kFoldersDrives, M, E},
    {37, "ルートフォルダに移動", G::kFoldersDrives, M, E},
    {38, "直前のフォルダに移動", G::kFoldersDrives, M, _},
    {39, "ドライブ変更", G::kFoldersDrives, M, _},
    {40, "パス変更", G::kFoldersDrives, M, _},
    {41, "フォルダの作成", G::kFoldersDrives, M, _},
    {42, "KARVOテキストエディタ", G::kOther, M, E},
    {43, "テキストエディタ", G::kOther, M, E},
    {44, "バイナリエディタ", G::kOther, M, E},
    {45, "フォルダジャンプ", G::kFoldersDrives, M, _},
    {46, "ジャンプフォルダに格納", G::kFoldersDrives, M, E},
    {47, "境界線：右移動", G::kWindow, M, _},
    {48, "境界線：左移動", G::kWindow, M, _},
    {49, "ドライブ移動（C->D）", G::kFoldersDrives, _, _},
    {50, "ドライブ移動（C->B）", G::kFoldersDrives, _, _},
    {51, "両方のパスを同じに", G::kFoldersDrives, M, E},
    {52, "ファイル検索", G::kOther, M, _},
    {53, "常駐", G::kOther, _, _},
    {54, "常駐解除", G::kOther, _, _},
    {55, "KARVOの終了", G::kOther, M, _},
    {56, "KARVOの常駐終了", G::kOther, M, _},
    {57, "フィルタ設定", G::kFilters, M, _},
    {58, "ＤＯＣ", G::kFilters, M, _},
    {59, "音楽", G::kFilters, M, _},
    {60, "画像", G::kFilters, M, _},
    {61, "プログラム", G::kFilters, M, _},
    {62, "実行ファイル", G::kFilters, M, _},
    {63, "圧縮ファイル", G::kFilters, M, _},
    {64, "その他１", G::kFilters, M, _},
    {65, "その他２", G::kFilters, M, _},
    {66, "コンテキストメニュー", G::kOther, M, E},
    {67, "エイリアス登録", G::kOther, M, E},
    {68, "ヘルプ", G::kOther, _, _},
    {69, "右スクロール", G::kWindow, M, _},
    {70, "左スクロール", G::kWindow, M, _},
    {71, "GREP（ファイルから文字列検索）", G::kFileOperations, M, _},
    {72, "新規テキストファイル作成", G::kFileOperations, M, _},
    {73, "ドライブ最新情報に更新", G::kFoldersDrives, M, _},
    {74, "ネットワークドライブの割り当て", G::kFoldersDrives, M, _},
    {75, "ネットワークドライブの解除", G::kFoldersDrives, M, _},
    {76, "近くのコンピュータ", G::kFoldersDrives, M, _},
    {77, "ドライブ非表示", G::kFoldersDrives, M, _},
    {78, "フォルダの同期", G::kFoldersDrives, M, E},
    {79, "プロパティ", G::kFileOperations, M, E},
    {80, "Tree表示切替", G::kFoldersDrives, M, _},
    {81, "エイリアスランチャーへ", G::kOther, _, _},
    {82, "エイリアスランチャーから抜ける", G::kOther, _, _},
    {83, "エイリアスランチャー表示切替", G::kOther, _, _},
    {84, "カーソル→移動", G::kCursor, _, _},
    {85, "カーソル←移動", G::kCursor, _, _},
    {86, "カーソル↑移動", G::kCursor, _, _},
    {87, "カーソル↓移動", G::kCursor, _, _},
    {88, "カーソル最上部移動", G::kCursor, _, _},
    {89, "カーソル最下部移動", G::kCursor, _, _},
    {90, "カーソル高速↑移動", G::kCursor, _, _},
    {91, "カーソル高速↓移動", G::kCursor, _, _},
    {92, "次ページ", G::kCursor, _, _},
    {93, "前ページ", G::kCursor, _, _},
    {94, "KARVOを表示", G::kOther, _, _},
    {95, "ENTERキー", G::kOther, _, _},
    {96, "ファイル名文字コード変換", G::kFileOperations, M, _},
}};

// These checks tie three command:: constants to their row names at compile time, so inserting or
// moving a row before them breaks the build. Rows other than these three are not checked.
static_assert(kCommands[command::kRename].name == "名前変更");
static_assert(kCommands[command::kMakeFolder].name == "フォルダの作成");
static_assert(kCommands[command::kConvertNameCode].name == "ファイル名文字コード変換");

// Captions of pop-up menus and tool buttons that name a command of the table differently.
struct OtherCaption {
  // Compared both as written and as cut at its first "(", so "名前の変更(&R)" also finds kRename.
  std::string_view caption;
  int command;
};
// Searched only after the table names, in this order, and the first match wins. Two captions here
// lead to kTextEditor.
constexpr OtherCaption kOtherCaptions[] = {
    {"名前の変更", command::kRename},
    {"属性の変更", command::kAttributes},
    {"テキストファイルの編集", command::kTextEditor},
    {"エディタで編集", command::kTextEditor},
};

// Indexed by the group's value minus one, so this order must follow the enum's 1 to 10.
constexpr std::array<std::string_view, kCommandGroupCount> kGroupNames = {
    "ファイル操作系", "マーク操作系",           "カーソル移動系",       "ソート系", "フォルダ／ドライブ系",
    "ウィンドウ系",   "圧縮／分割／ディスク系", "エイリアス登録アプリ", "フィルタ", "その他",
};

}  // namespace

std::span<const CommandInfo> CommandTable() { return kCommands; }

// at() throws std::out_of_range for a number outside 0 to 96, such as -1 or 97.
const CommandInfo& Command(int number) { return kCommands.at(static_cast<size_t>(number)); }

std::string_view CommandName(int number) { return Command(number).name; }

// Linear scan in table order. The pointer refers to the static table and stays valid for the whole
// run.
const CommandInfo* FindCommand(std::string_view name) {
  for (const CommandInfo& info : kCommands) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

// Tries three lookups in turn. "名前変更(&N)" has no exact row; it is cut to "名前変更", and row 7 has a
// menu item, so row 7 is returned. "名前の変更(&R)" cuts to a name that is not in the table, then
// matches kOtherCaptions through its cut form.
const CommandInfo* CommandOfCaption(std::string_view caption) {
  // An exact name matches even without a menu item, so "シャットダウン" gives row 17.
  if (const CommandInfo* exact = FindCommand(caption)) return exact;
  const std::string_view cut = MenuCaptionCommand(caption);
  // A cut caption counts only for rows with has_menu. "シャットダウン(&S)" cuts to row 17, which has no
  // menu item, so it falls through and returns null.
  if (const CommandInfo* menu = FindCommand(cut); menu && menu->has_menu) return menu;
  for (const OtherCaption& other : kOtherCaptions)
    if (other.caption == caption || other.caption == cut) return &Command(other.command);
  return nullptr;
}

// No row carries kAliases, so that group gives an empty vector.
std::vector<const CommandInfo*> CommandsOfGroup(CommandGroup group) {
  std::vector<const CommandInfo*> out;
  for (const CommandInfo& info : kCommands) {
    if (info.group == group) out.push_back(&info);
  }
  return out;
}

std::string_view CommandGroupName(CommandGroup group) {
  // Group 1 maps to index 0, "ファイル操作系". A value outside 1 to 10 throws from at().
  return kGroupNames.at(static_cast<size_t>(static_cast<int>(group) - 1));
}

// With no "(", find gives npos and substr keeps the whole caption. A leading "(" gives an empty
// name, which matches no row.
std::string_view MenuCaptionCommand(std::string_view caption) { return caption.substr(0, caption.find('(')); }

}  // namespace karvo
