// The mark, sort, filter and search commands of the active pane (see selection_commands.h).
#include "karvo/navigation/win/selection_commands.h"

#include <algorithm>
#include <string>

#include "karvo/common/exe_dialog_rules.h"
#include "karvo/common/log_lines.h"
#include "karvo/common/mask_list.h"
#include "karvo/common/win/exe_dialog.h"
#include "karvo/navigation/selection_rules.h"
#include "karvo/navigation/win/find_dialog.h"
#include "karvo/navigation/win/sort_dialog.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/karvo_settings.h"
#include "karvo/settings/settings_service.h"
#include "platform/text/paths.h"

namespace karvo {

// Each lambda captures `this`, so this object has to outlive every use of the router's registered
// commands.
void SelectionCommands::RegisterCommands(CommandRouter& router) {
  // The key setting `next_cursor` is passed straight to ToggleMark along with the mark toggle.
  router.Register(command::kMark, [this] { form_.ActiveList().ToggleMark(form_.Settings().key_info.next_cursor); });
  router.Register(command::kMarkAll, [this] { MarkAll(true); });
  router.Register(command::kMarkAllFiles, [this] { MarkAll(false); });
  router.Register(command::kInvertMarks, [this] {
    TKVFLIST& pane = form_.ActiveList();
    pane.InvertMarks();
    form_.RefreshPaneStatus(pane);
  });
  router.Register(command::kCompareMark, [this] { CompareMark(); });
  router.Register(command::kNoSort, [this] { form_.ActiveList().SetSortKey(stNone); });
  router.Register(command::kSortByName, [this] { form_.ActiveList().SetSortKey(stName); });
  router.Register(command::kSortByExtension, [this] { form_.ActiveList().SetSortKey(stExt); });
  router.Register(command::kSortBySize, [this] { form_.ActiveList().SetSortKey(stSize); });
  router.Register(command::kSortByDate, [this] { form_.ActiveList().SetSortKey(stDate); });
  router.Register(command::kReverseSort, [this] { form_.ActiveList().ReverseSortDirection(); });
  router.Register(command::kSortDialog, [this] { SortDialog(); });
  router.Register(command::kRefresh, [this] { Refresh(); });
  router.Register(command::kFilterSettings, [this] { FilterDialog(); });
  // The position of a command in this array is its tag, and the tag indexes the settings' mask
  // lists. For example, kFilterOther2 at position 7 applies `mask.lists[7]`, so this order has to
  // follow the lists' order.
  static constexpr int kFilterSets[] = {
      command::kFilterDocuments,   command::kFilterMusic,    command::kFilterPictures, command::kFilterPrograms,
      command::kFilterExecutables, command::kFilterArchives, command::kFilterOther1,   command::kFilterOther2};
  for (size_t tag = 0; tag < std::size(kFilterSets); ++tag) {
    // The tag is captured by value, so each lambda keeps its own index.
    router.Register(kFilterSets[tag], [this, tag] { ApplyFilterSet(tag); });
  }
  router.Register(command::kFindFile, [this] { FindDialog(); });
}

void SelectionCommands::MarkAll(bool with_folders) {
  form_.ActiveList().MarkAll(with_folders);
  const std::string recorded = with_folders ? "allmark" : "filemark";
  // The echo goes to the log only when RecordAliasCommand returns true.
  if (form_.RecordAliasCommand(recorded)) form_.AppendLog(log_line::AliasEcho(recorded));
}

void SelectionCommands::Refresh() {
  TKVFLIST& pane = form_.ActiveList();
  pane.LoadDirectory();
  form_.RefreshPaneStatus(pane);
}

void SelectionCommands::CompareMark() {
  TKVFLIST& pane = form_.ActiveList();
  // CompareMarks gives one flag per item of the active pane. Flagged items are marked and none are
  // unmarked, so earlier marks stay; the counts are rebuilt once after the loop.
  const std::vector<bool> marks = selection::CompareMarks(pane.Items, form_.OppositeList().Items);
  for (size_t i = 0; i < marks.size(); ++i) {
    if (marks[i]) pane.SetMark(static_cast<int>(i), true);
  }
  pane.CountMarks();
  pane.Redraw();
  form_.RefreshPaneStatus(pane);
}

void SelectionCommands::SortDialog() {
  TKVFLIST& pane = form_.ActiveList();
  InfoSettings& info = form_.Settings().info;
  // The key from before the dialog is kept so that the final read-again rule can tell whether the
  // pane was in system order.
  const FSortFlag before = pane.FSort;
  // `SortAsc == 0` is passed as "descending", and the dialog writes the direction back in the same
  // form.
  TSortDlg dialog(selection::SortChoiceOf(pane.FSort), pane.SortAsc == 0, info.remembered_sort_directions,
                  info.default_sort);
  const bool ok = dialog.RunModal(form_.OwnerWindow()) == IDOK;
  if (ok) {
    pane.SortAsc = dialog.descending ? 0 : 1;
    pane.SetSortKey(selection::SortKeyOfChoice(dialog.choice));
  }
  // From the system's order the folder is read again in any case (the key "none" has just read it).
  if (before == stNone && !(ok && pane.FSort == stNone)) pane.LoadDirectory();
  form_.RefreshPaneStatus(pane);
}

void SelectionCommands::ApplyFilterSet(size_t tag) {
  TKVFLIST& pane = form_.ActiveList();
  // `tag` comes from the registration loop, so it is 0 to 7.
  pane.SetMask(form_.Settings().mask.lists[tag]);
  form_.RefreshPaneStatus(pane);
}

void SelectionCommands::FilterDialog() {
  TKVFLIST& pane = form_.ActiveList();
  // The cursor's name is kept so the cursor can be put back on it once the mask changes the
  // listing; it is empty when there is no cursor item.
  const std::string cursor_name = pane.CursorItem() ? std::string(pane.CursorItem()->Name()) : std::string();
  HistoryLists& histories = form_.Histories();
  // The histories are reloaded before the dialog lists them and saved at the end, whether OK or
  // cancel was pressed.
  LoadSettings(form_.SettingsAccess(), histories);
  // The marks are cleared before the dialog opens, even if it is then cancelled.
  pane.ClearMarks();
  pane.CountMarks();
  pane.Redraw();
  TExeDlg dialog(prompter_);
  dialog.caption = std::string(exe_dialog::kFilter);
  dialog.selector = exe_dialog::RoleSelector::kDropDown;
  dialog.combo_items = histories.filters;
  if (dialog.RunModal(form_.OwnerWindow()) == IDOK) {
    const std::string mask = NormaliseMasks(SplitList(dialog.Text() + ";", ';'));
    pane.SetMask(mask);
    form_.AppendLog(log_line::Filter(mask));
    std::string recorded = "mask " + mask;
    std::replace(recorded.begin(), recorded.end(), ';', '/');
    if (form_.RecordAliasCommand(recorded)) form_.AppendLog(log_line::AliasEcho(recorded));
    // The filter history changes only when OK was pressed.
    selection::RememberFilter(histories.filters, mask);
  }
  if (!cursor_name.empty()) pane.LocateName(cursor_name, false);
  SaveSettings(form_.SettingsAccess(), histories);
  form_.RefreshPaneStatus(pane);
}

namespace {
inline constexpr std::string_view kJunkSection = "DustType";
inline constexpr std::string_view kJunkKey = "Filter";
}  // namespace

void SelectionCommands::FindDialog() {
  TKVFLIST& pane = form_.ActiveList();
  const SettingsServices& services = form_.SettingsAccess();
  std::vector<std::string> junk_masks = selection::ParseJunkMasks(
      LoadSettingValue(services, kJunkSection, kJunkKey, std::string(selection::kDefaultJunkMasks)));
  TFindDlg dialog(prompter_, folders_, pane.Directory(), junk_masks,
                  [&] { SaveSettingValue(services, kJunkSection, kJunkKey, selection::JoinJunkMasks(junk_masks)); });
  if (dialog.RunModal(form_.OwnerWindow()) == IDOK && dialog.jumped) {
    // After the trailing backslash is stripped, a drive root such as "C:\" is left as "C:".
    // Because that is shorter than 3, it gets its backslash back and names the root, not the
    // drive-relative form.
    std::string folder = StripTailYen(dialog.start_folder);
    if (folder.size() < 3) folder += '\\';
    pane.ClearMarks();
    pane.SetDirectory(folder);
    pane.LoadDirectory();
    pane.LocateName(dialog.chosen_name, true);
    pane.Redraw();
  }
  // The status line is refreshed on every outcome, jumped or not.
  form_.RefreshPaneStatus(pane);
}

}  // namespace karvo
