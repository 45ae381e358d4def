// The tool table, the buttons of a list and the dialog's list editing (see tool_bar_model.h).
#include "karvo/main/tool_bar_model.h"

#include <algorithm>

#include "karvo/common/commands.h"

namespace karvo {
namespace {

namespace c = command;
using S = MenuState;

// The handlers of the check buttons are those of the "表示(&V)" menu items they stand for.
constexpr std::string_view kAscendingItem = "昇順(&U)";
// These strings are looked up by exact caption in the command router. A caption that differs from
// the menu item's leaves the button disabled.
constexpr std::string_view kDescendingItem = "降順(&D)";
constexpr std::string_view kSizeItem = "サイズ(&S)";
constexpr std::string_view kDateItem = "日付(&D)";
constexpr std::string_view kTimeItem = "時間(&T)";
constexpr std::string_view kAttrItem = "属性(&A)";

// Glyph numbers 0 to 28 are each used once across the tables, matching kToolGlyphCount.
constexpr ToolButtonDef kExit[] = {{0, c::kExit}};
// These three run the handler registered under their own half-width caption. No command number is
// given.
constexpr ToolButtonDef kRegistry[] = {{1, kByCaption, "ﾚｼﾞｽﾄﾘｴﾃﾞｨﾀ"}};
constexpr ToolButtonDef kControlPanel[] = {{2, kByCaption, "ｺﾝﾄﾛｰﾙﾊﾟﾈﾙ"}};
constexpr ToolButtonDef kPrompt[] = {{3, kByCaption, "DOSﾌﾟﾛﾝﾌﾟﾄ"}};
constexpr ToolButtonDef kFind[] = {{4, c::kFindFile}};
constexpr ToolButtonDef kMakeFolder[] = {{5, c::kMakeFolder}};
constexpr ToolButtonDef kDelete[] = {{6, c::kDelete}};
// A tool's buttons appear on the bar in array order, so descending comes before ascending here
// whatever the glyph numbers.
constexpr ToolButtonDef kDirection[] = {
    {8, kByCaption, kDescendingItem, S::kDescending},
    {7, kByCaption, kAscendingItem, S::kAscending},
};
// Grouped and checks: the four keys act as one group with one button down, showing the pane's sort
// key.
constexpr ToolButtonDef kSortKey[] = {
    {12, c::kSortByDate, {}, S::kSortDate},
    {11, c::kSortBySize, {}, S::kSortSize},
    {10, c::kSortByExtension, {}, S::kSortExt},
    {9, c::kSortByName, {}, S::kSortName},
};
// Checks but not grouped: each column button stays down on its own while its column is shown.
constexpr ToolButtonDef kColumns[] = {
    {16, kByCaption, kAttrItem, S::kAttrColumn},
    {15, kByCaption, kTimeItem, S::kTimeColumn},
    {14, kByCaption, kDateItem, S::kDateColumn},
    {13, kByCaption, kSizeItem, S::kSizeColumn},
};
constexpr ToolButtonDef kAddJump[] = {{17, c::kAddJumpFolder}};
constexpr ToolButtonDef kJump[] = {{18, c::kFolderJump}};
constexpr ToolButtonDef kEditor[] = {{19, c::kTextEditor}};
constexpr ToolButtonDef kView[] = {{20, c::kViewFile}};
constexpr ToolButtonDef kSelectAll[] = {{21, c::kMarkAll}};
constexpr ToolButtonDef kPack[] = {{22, c::kPack}};
constexpr ToolButtonDef kExtract[] = {{24, c::kExtract}};
constexpr ToolButtonDef kJoin[] = {{23, c::kJoinFiles}};
constexpr ToolButtonDef kSplit[] = {{25, c::kSplitFile}};
constexpr ToolButtonDef kRename[] = {{26, c::kRename}};
constexpr ToolButtonDef kAttributes[] = {{27, c::kAttributes}};
constexpr ToolButtonDef kParent[] = {{28, c::kParentFolder}};

// The captions are the keys stored in the settings lists, and they are also the order Available()
// lists free tools. Renaming one turns a stored entry into an unknown button with no action.
constexpr ToolDef kTools[] = {
    {"終了", kExit},
    {"ﾚｼﾞｽﾄﾘｴﾃﾞｨﾀ", kRegistry},
    {"ｺﾝﾄﾛｰﾙﾊﾟﾈﾙ", kControlPanel},
    {"DOSﾌﾟﾛﾝﾌﾟﾄ", kPrompt},
    {"ﾌｧｲﾙの検索", kFind},
    {"ﾌｫﾙﾀﾞの作成", kMakeFolder},
    {"ﾌｧｲﾙの削除", kDelete},
    {"ｿｰﾄの方向", kDirection, true, true},
    {"ｿｰﾄの方法", kSortKey, true, true},
    {"表示項目", kColumns, false, true},
    {"ｼﾞｬﾝﾌﾟの設定", kAddJump},
    {"ｼﾞｬﾝﾌﾟ", kJump},
    {"ｴﾃﾞｨﾀの起動", kEditor},
    {"ﾌｧｲﾙの閲覧", kView},
    {"全て選択", kSelectAll},
    {"書庫の作成", kPack},
    {"書庫の解凍", kExtract},
    {"ﾌｧｲﾙの結合", kJoin},
    {"ﾌｧｲﾙの分割", kSplit},
    {"名前の変更", kRename},
    {"属性の変更", kAttributes},
    {"1つ上のﾌｫﾙﾀﾞへ", kParent},
};

}  // namespace

std::span<const ToolDef> ToolTable() { return kTools; }

// Exact match, first hit; the separator caption and any unknown text give nullptr.
const ToolDef* FindTool(std::string_view caption) {
  for (const ToolDef& tool : kTools)
    if (tool.caption == caption) return &tool;
  return nullptr;
}

std::vector<ToolButton> ToolBarButtons(const std::vector<std::string>& entries) {
  std::vector<ToolButton> buttons;
  for (size_t entry = 0; entry < entries.size(); ++entry) {
    const std::string& caption = entries[entry];
    const ToolDef* tool = FindTool(caption);
    // A multi-button tool needs all its buttons to fit. Example: at 39 buttons the four-button
    // column tool makes 43, over 41, so the loop stops and no later entry, even a single one, is
    // added.
    const size_t count = tool ? tool->buttons.size() : 1;
    if (buttons.size() + count > kMaxToolButtons) break;
    // The limit check comes first, so a separator counts as one button toward the 41.
    if (caption == kToolSeparator) {
      buttons.push_back({ToolButtonKind::kSeparator, caption});
      buttons.back().entry = entry;
      continue;
    }
    // An unknown caption keeps glyph -1 and an empty item. CommandMenus treats an empty item as
    // enabled and runs nothing for it.
    if (!tool) {
      ToolButton unknown{ToolButtonKind::kPush, caption};
      unknown.entry = entry;
      buttons.push_back(std::move(unknown));
      continue;
    }
    for (size_t i = 0; i < tool->buttons.size(); ++i) {
      const ToolButtonDef& def = tool->buttons[i];
      ToolButton button{tool->checks ? ToolButtonKind::kCheck : ToolButtonKind::kPush, caption, def.glyph, def.command};
      button.item = std::string(def.item);
      button.state = def.state;
      button.grouped = tool->grouped;
      // Only the first button of a grouped tool starts the group; checks alone never set it.
      button.group_start = tool->grouped && i == 0;
      // All buttons of one tool share the index of the entry that made them.
      button.entry = entry;
      buttons.push_back(std::move(button));
    }
  }
  return buttons;
}

// Truncation happens before RecomputeAvailable, so captions past entry 51 count as available.
ToolListEditor::ToolListEditor(std::vector<std::string> entries) : entries_(LimitToolEntries(std::move(entries))) {
  RecomputeAvailable();
}

// Separators are never in the tool table, so they never appear here. A caption listed twice is
// simply absent.
void ToolListEditor::RecomputeAvailable() {
  available_.clear();
  for (const ToolDef& tool : kTools) {
    if (std::find(entries_.begin(), entries_.end(), tool.caption) == entries_.end())
      available_.emplace_back(tool.caption);
  }
}

int ToolListEditor::InsertAt(int before, std::string caption) {
  if (entries_.size() >= kMaxToolEntries) return -1;
  // Any before outside the list appends. Example: with 3 entries, before = -1 or 7 gives position
  // 3.
  const int at = before < 0 || before >= static_cast<int>(entries_.size()) ? static_cast<int>(entries_.size()) : before;
  entries_.insert(entries_.begin() + at, std::move(caption));
  return at;
}

// The caption is copied out of available_ when passed by value, before RecomputeAvailable rebuilds
// that vector. A full list returns -1 and changes nothing.
int ToolListEditor::Add(int available, int before) {
  if (available < 0 || available >= static_cast<int>(available_.size())) return -1;
  const int at = InsertAt(before, available_[static_cast<size_t>(available)]);
  RecomputeAvailable();
  return at;
}

int ToolListEditor::Remove(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return -1;
  entries_.erase(entries_.begin() + index);
  RecomputeAvailable();
  // The next choice stays at the same index, or moves to the new last entry. Example: removing
  // index 4 of 5 returns 3.
  if (entries_.empty()) return -1;
  return std::min(index, static_cast<int>(entries_.size()) - 1);
}

// Separators may repeat, and inserting one leaves Available() unchanged.
int ToolListEditor::InsertSeparator(int before) { return InsertAt(before, std::string(kToolSeparator)); }

// Reordering keeps the same set of captions, so Available() needs no recomputation. An index
// already at the top, or out of range, comes back as given.
int ToolListEditor::MoveUp(int index) {
  if (index <= 0 || index >= static_cast<int>(entries_.size())) return index;
  std::swap(entries_[static_cast<size_t>(index)], entries_[static_cast<size_t>(index - 1)]);
  return index - 1;
}

int ToolListEditor::MoveDown(int index) {
  if (index < 0 || index + 1 >= static_cast<int>(entries_.size())) return index;
  std::swap(entries_[static_cast<size_t>(index)], entries_[static_cast<size_t>(index + 1)]);
  return index + 1;
}

// Only the tail past 51 is dropped; entries are not checked against the tool table.
std::vector<std::string> LimitToolEntries(std::vector<std::string> entries) {
  if (entries.size() > kMaxToolEntries) entries.resize(kMaxToolEntries);
  return entries;
}

}  // namespace karvo
