// The menus, the tool bar and the display toggles (see command_menus.h).
#include "karvo/main/win/command_menus.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <array>

#include "karvo/main/menu_texts.h"
#include "karvo/main/pane_status.h"
#include "karvo/main/win/launcher_menu_ids.h"
#include "karvo/main/win/menu_ids.h"
#include "karvo/main/win/program_version.h"
#include "karvo/main/win/tool_bar_dialog.h"
#include "karvo/main/win/version_dialog.h"
#include "karvo/panes/pane_settings.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/dpi_scale.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

// Alias items take the IDs from IDM_ALIAS_FIRST up to IDM_TOOL_FIRST. FillAliasMenu cuts the name
// list to fit that range.
constexpr int kMaxAliasItems = IDM_TOOL_FIRST - IDM_ALIAS_FIRST;

// The width a shown column gets back, at 96 DPI: the size column a fixed width, the others their
// widest text in the list font plus 5.
constexpr int kSizeColumnWidth = 70;
constexpr int kColumnMargin = 5;
// Only the date, time and attribute samples are measured. The size column takes kSizeColumnWidth,
// and the empty entries are never measured.
constexpr std::array<std::wstring_view, kColumnCount> kColumnSamples = {L"",         L"",         L"",
                                                                        L"99/99/99", L"99:99:99", L"ASRH"};

bool IsFileOperationItem(std::string_view caption) {
  return std::find(kFileOperationMenuItems.begin(), kFileOperationMenuItems.end(), caption) !=
         kFileOperationMenuItems.end();
}

// The test relies on the enum listing kSortNone through kDescending contiguously. Items with a
// state in that range are drawn with radio-style checks.
bool SortItem(MenuState state) { return state >= MenuState::kSortNone && state <= MenuState::kDescending; }

// The item goes at the end. With a submenu no ID is set; the tag is kept as the item's data.
void AppendItem(HMENU menu, const MenuItemDef& item, UINT id, HMENU submenu) {
  const std::wstring text = win::Wide(item.caption);
  MENUITEMINFOW info{sizeof info};
  info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING | (submenu ? MIIM_SUBMENU : MIIM_ID);
  info.fType = MFT_STRING | (SortItem(item.state) ? MFT_RADIOCHECK : 0);
  info.dwItemData = static_cast<ULONG_PTR>(item.tag);
  info.dwTypeData = const_cast<wchar_t*>(text.c_str());
  info.wID = id;
  info.hSubMenu = submenu;
  InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
}

// The HTML help viewer's entry, looked up in the system folder once.
using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
HtmlHelpFunction HtmlHelp() {
  // The function-local statics make the load happen once. If the module or the export is missing,
  // the result stays null for the rest of the run, and the module is not freed here.
  static const HMODULE module = LoadLibraryExW(L"hhctrl.ocx", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  static const auto function =
      module ? reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(module, "HtmlHelpW")))
             : nullptr;
  return function;
}
constexpr UINT kHelpDisplayContents = 0x0001;  // HH_DISPLAY_TOC
constexpr UINT kHelpCloseAll = 0x0012;         // HH_CLOSE_ALL

}  // namespace

CommandMenus::CommandMenus(MainAreas& form, MainRoles& roles, MainKeyHandling& keys, Prompter& prompter)
    : form_(form), roles_(roles), keys_(keys), prompter_(prompter) {
  // Commands are registered at construction; the menus themselves are built later, in AttachMenus.
  tool_bar_.SetOnClick([this](const ToolButton& button) { RunButton(button); });
  RegisterCommands();
}

CommandMenus::~CommandMenus() {
  // A menu bar still on a window goes with that window.
  for (HMENU bar : {main_.menu, launcher_.menu})
    if (bar && !(IsWindow(menu_owner_) && GetMenu(menu_owner_) == bar)) DestroyMenu(bar);
  // The pop-up is never set on a window, so it is always destroyed here.
  if (popup_.menu) DestroyMenu(popup_.menu);
}

void CommandMenus::RegisterCommands() {
  CommandRouter& router = form_.Commands();
  for (const MenuEntry& entry : FlattenMenu(MainMenuItems(), IDM_MAIN_FIRST)) {
    const MenuItemDef& item = *entry.item;
    std::function<void()> handler;
    switch (item.state) {
      case MenuState::kToolBarShown: handler = [this] { ToggleToolBar(); }; break;
      case MenuState::kDriveBarsShown: handler = [this] { ToggleDriveBars(); }; break;
      case MenuState::kScrollBarsShown: handler = [this] { ToggleScrollBars(); }; break;
      case MenuState::kSizeColumn: handler = [this] { ToggleColumn(kSizeColumn); }; break;
      case MenuState::kDateColumn: handler = [this] { ToggleColumn(kDateColumn); }; break;
      case MenuState::kTimeColumn: handler = [this] { ToggleColumn(kTimeColumn); }; break;
      case MenuState::kAttrColumn: handler = [this] { ToggleColumn(kAttrColumn); }; break;
      case MenuState::kAscending: handler = [this] { SetSortDirection(true); }; break;
      case MenuState::kDescending: handler = [this] { SetSortDirection(false); }; break;
      default: break;
    }
    // Only by-caption items with one of these toggle states get a handler here. Items with a
    // command number or another state get none in this loop.
    if (handler && item.command == kByCaption) router.RegisterItem(item.caption, std::move(handler));
  }
  router.RegisterItem(menu_texts::kToolBarDialogItem, [this] { ShowToolBarDialog(); });
  router.RegisterItem(menu_texts::kWebPageItem, [this] { OpenWebPage(); });
  router.RegisterItem(menu_texts::kVersionItem, [this] { ShowVersion(); });
  router.Register(command::kHelp, [this] { ShowHelp(); });
}

// --- Menus ---

HMENU CommandMenus::MakeMenu(BuiltMenu& built, std::span<const MenuItemDef> items,
                             std::vector<MenuEntry>::const_iterator& next, bool bar) {
  // Each item, including separators and submenu items, consumes one flattened entry. So
  // FlattenMenu must list an item before its submenu's items for next to stay in step. Submenu
  // items are appended with ID 0.
  HMENU menu = bar ? CreateMenu() : CreatePopupMenu();
  for (const MenuItemDef& item : items) {
    const MenuEntry& entry = *next++;
    if (item.separator()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else if (item.has_submenu()) {
      HMENU submenu = MakeMenu(built, item.submenu, next, false);
      // If several items carry kAliasList, the last one built is the one remembered.
      if (item.state == MenuState::kAliasList) alias_menu_ = submenu;
      AppendItem(menu, item, 0, submenu);
    } else {
      // The pop-up that holds the resident-only item is recorded, so ShowResidentExit can remove
      // it and put it back.
      if (item.state == MenuState::kResidentOnly) built.exit_menu = menu;
      AppendItem(menu, item, static_cast<UINT>(entry.id), nullptr);
    }
  }
  return menu;
}

void CommandMenus::Build(BuiltMenu& built, std::span<const MenuItemDef> items, int first_id, bool bar) {
  // The entries are stored first because next iterates over built.entries while the menu is built.
  built.entries = FlattenMenu(items, first_id);
  auto next = built.entries.cbegin();
  built.menu = MakeMenu(built, items, next, bar);
}

// The order is: build all three, put the main bar on the owner, hand the bars to key handling and
// the launcher, then set states. The owner is kept so the destructor can tell whether the bar is
// still on it.
void CommandMenus::AttachMenus() {
  Build(main_, MainMenuItems(), IDM_MAIN_FIRST, true);
  Build(popup_, PanePopupItems(), IDM_POPUP_FIRST, false);
  Build(launcher_, LauncherMenuItems(), IDM_LAUNCHER_FIRST, true);
  menu_owner_ = form_.OwnerWindow();
  SetMenu(menu_owner_, main_.menu);
  keys_.SetMenus(main_.menu, launcher_.menu);
  roles_.launcher->SetLauncherMenu(launcher_.menu);
  RefreshMenus();
}

// Returns 0 when no entry has that caption. Separators and submenus have ID 0 and are skipped.
UINT CommandMenus::ItemId(const BuiltMenu& built, std::string_view caption) {
  for (const MenuEntry& entry : built.entries)
    if (entry.id && entry.item->caption == caption) return static_cast<UINT>(entry.id);
  return 0;
}

// An item is enabled once a handler is registered under its number or caption. File-operation
// items also need the active pane to allow file operations.
bool CommandMenus::ItemEnabled(const MenuItemDef& item) const {
  const CommandRouter& router = form_.Commands();
  const bool built = item.command != kByCaption ? router.Has(item.command) : router.Has(item.caption);
  if (!built) return false;
  return !IsFileOperationItem(item.caption) || FileOperationsEnabled(form_.ActiveList());
}

bool CommandMenus::StateOn(MenuState state) const {
  const KarvoSettings& settings = form_.Settings();
  TKVFLIST& pane = form_.ActiveList();
  const auto column_shown = [&](int column) { return form_.ListWindow(pane).Columns().Width(column) > 0; };
  switch (state) {
    case MenuState::kToolBarShown: return settings.info.tool_bar != 0;
    case MenuState::kDriveBarsShown: return settings.info.drive_bar != 0;
    // Both panes are toggled together, so the left pane's scroll bars stand for both.
    case MenuState::kScrollBarsShown: return form_.ListWindow(form_.Pane(PaneSide::kLeft)).BarDisp();
    case MenuState::kLogPaneShown: return settings.info.command_bar;
    case MenuState::kLauncherShown: return settings.info.launcher_view;
    case MenuState::kSizeColumn: return column_shown(kSizeColumn);
    case MenuState::kDateColumn: return column_shown(kDateColumn);
    case MenuState::kTimeColumn: return column_shown(kTimeColumn);
    case MenuState::kAttrColumn: return column_shown(kAttrColumn);
    case MenuState::kSortNone: return false;  // with no sort key no key is checked
    case MenuState::kSortName: return pane.FSort == stName;
    case MenuState::kSortExt: return pane.FSort == stExt;
    case MenuState::kSortSize: return pane.FSort == stSize;
    case MenuState::kSortDate: return pane.FSort == stDate;
    case MenuState::kAscending: return pane.SortAsc != 0;
    case MenuState::kDescending: return pane.SortAsc == 0;
    case MenuState::kPlain:
    case MenuState::kResidentOnly:
    case MenuState::kAliasList: return false;
  }
  return false;
}

void CommandMenus::RefreshEntries(const BuiltMenu& built) {
  HMENU menu = built.menu;
  for (const MenuEntry& entry : built.entries) {
    const MenuItemDef& item = *entry.item;
    // Entries with ID 0 (separators, submenus) are skipped. Plain and resident-only items get no
    // check mark.
    if (entry.id == 0) continue;
    const auto id = static_cast<UINT>(entry.id);
    EnableMenuItem(menu, id, MF_BYCOMMAND | (ItemEnabled(item) ? MF_ENABLED : MF_GRAYED));
    if (item.state != MenuState::kPlain && item.state != MenuState::kResidentOnly)
      CheckMenuItem(menu, id, MF_BYCOMMAND | (StateOn(item.state) ? MF_CHECKED : MF_UNCHECKED));
  }
}

void CommandMenus::RefreshMenus() {
  // Before AttachMenus there are no menus, so nothing is refreshed.
  if (!main_.menu) return;
  for (BuiltMenu* built : {&main_, &popup_, &launcher_}) {
    RefreshEntries(*built);
    ShowResidentExit(*built, form_.ResidentMode());
  }
  // The alias menu opens only when there are aliases.
  const bool aliases = !roles_.launcher->LauncherAliasNames().empty();
  for (int position = 0; position < GetMenuItemCount(main_.menu); ++position) {
    if (GetSubMenu(main_.menu, position) != alias_menu_) continue;
    const UINT state = GetMenuState(main_.menu, static_cast<UINT>(position), MF_BYPOSITION);
    // Grayed while aliases exist, or enabled while none exist, are the mismatches to correct.
    // Example: aliases exist and the item is grayed, so true == true and it is enabled. The bar is
    // redrawn only on a change, and only while it is on the owner.
    if (((state & MF_GRAYED) != 0) == aliases) {
      EnableMenuItem(main_.menu, static_cast<UINT>(position), MF_BYPOSITION | (aliases ? MF_ENABLED : MF_GRAYED));
      if (GetMenu(form_.OwnerWindow()) == main_.menu) DrawMenuBar(form_.OwnerWindow());
    }
  }
}

// The resident-exit item is in its menu only while resident mode is on; back in it, it gets the shortcut
// its slot gives it.
void CommandMenus::ShowResidentExit(BuiltMenu& built, bool shown) {
  const MenuEntry* exit = nullptr;
  for (const MenuEntry& entry : built.entries)
    if (entry.item->state == MenuState::kResidentOnly) exit = &entry;
  if (!exit || !built.exit_menu) return;
  const auto id = static_cast<UINT>(exit->id);
  // GetMenuState returns -1 when no item has that ID.
  const bool present = GetMenuState(built.exit_menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1);
  if (shown == present) return;
  if (!shown) {
    RemoveMenu(built.exit_menu, id, MF_BYCOMMAND);
    return;
  }
  // The item goes back at the end of its pop-up. RefreshEntries ran before this in RefreshMenus,
  // so its enabled state is set here directly.
  AppendItem(built.exit_menu, *exit->item, id, nullptr);
  keys_.ReapplyMenuShortcuts();
  EnableMenuItem(built.exit_menu, id,
                 MF_BYCOMMAND | (form_.Commands().Has(command::kExitResident) ? MF_ENABLED : MF_GRAYED));
}

// Rebuilt each time the alias pop-up opens. alias_names_ is the list RunItem maps IDs through, so
// a chosen ID always names the alias that was shown.
void CommandMenus::FillAliasMenu(HMENU menu) {
  while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
  alias_names_ = roles_.launcher->LauncherAliasNames();
  if (alias_names_.size() > static_cast<size_t>(kMaxAliasItems)) alias_names_.resize(kMaxAliasItems);
  for (size_t i = 0; i < alias_names_.size(); ++i)
    AppendMenuW(menu, MF_STRING, IDM_ALIAS_FIRST + i, win::Wide(alias_names_[i]).c_str());
}

bool CommandMenus::RunItem(UINT id) {
  const int number = static_cast<int>(id);
  // Alias IDs are tested first, against the names last put in the pop-up.
  if (number >= IDM_ALIAS_FIRST && number < IDM_ALIAS_FIRST + static_cast<int>(alias_names_.size())) {
    roles_.aliases->RunAlias(alias_names_[static_cast<size_t>(number - IDM_ALIAS_FIRST)]);
    return true;
  }
  // IDs are looked up in main, pop-up, then launcher order, and the first match runs. An unknown
  // ID returns false so the message goes on.
  for (const BuiltMenu* built : {&main_, &popup_, &launcher_}) {
    for (const MenuEntry& entry : built->entries) {
      if (entry.id != number) continue;
      const MenuItemDef& item = *entry.item;
      CommandRouter& router = form_.Commands();
      if (item.command != kByCaption)
        router.Invoke(item.command);
      else
        router.Invoke(item.caption);
      return true;
    }
  }
  return false;
}

void CommandMenus::ShowPanePopup(POINT screen) {
  // States are refreshed first. The chosen item comes back to the owner as WM_COMMAND and reaches
  // RunItem.
  RefreshMenus();
  TrackPopupMenu(popup_.menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0,
                 form_.OwnerWindow(), nullptr);
}

// A right click on a pane: the shell's context menu when the setting "Context" asks for it and it is
// there, else the pane pop-up menu. The context-menu key is the key handling's.
bool CommandMenus::OnContextMenu(HWND source, LPARAM lparam) {
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) {
    PaneWindow& list = form_.ListWindow(form_.Pane(side));
    if (!list.hwnd() || (source != list.hwnd() && !IsChild(list.hwnd(), source))) continue;
    // A keyboard-made message (-1) is reported handled and shows nothing here.
    if (lparam == -1) return true;
    POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    if (form_.Settings().key_info.context_menu && form_.Commands().Has(command::kContextMenu)) {
      // The shell menu takes a point in the line area's client coordinates; the pane pop-up takes
      // screen coordinates.
      ScreenToClient(list.LineArea(), &at);
      roles_.shell->ShowContextMenu(at.x, at.y);
    } else {
      ShowPanePopup(at);
    }
    return true;
  }
  return false;
}

bool CommandMenus::OnFormMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // A zero lparam with a high word of 0 or 1 is a menu item or an accelerator.
      if (lparam != 0 || HIWORD(wparam) > 1) return false;  // a control's notification
      return RunItem(LOWORD(wparam));
    case WM_INITMENUPOPUP:
      // A non-zero high word marks the window menu, which is left to default handling.
      if (HIWORD(lparam)) return false;  // the window menu
      if (reinterpret_cast<HMENU>(wparam) == alias_menu_) FillAliasMenu(alias_menu_);
      RefreshMenus();
      return true;
    case WM_CONTEXTMENU: return OnContextMenu(reinterpret_cast<HWND>(wparam), lparam);
    default: return false;
  }
}

// --- Tool bar ---

void CommandMenus::BuildToolBar() {
  PanelWindow& band = form_.ToolBandPanel();
  // The tool bar window is created once, when the band exists. If creation fails, nothing is
  // built, and the next call tries again.
  if (!tool_bar_.hwnd() && band.hwnd()) {
    if (!tool_bar_.Create(band.hwnd())) return;
    band.SetContent(tool_bar_.hwnd());
  }
  // When hidden, the bar's buttons are cleared, but the window stays.
  if (form_.Settings().info.tool_bar)
    tool_bar_.Build(form_.Settings().tool_bar.tools);
  else
    tool_bar_.Clear();
  RefreshToggleChecks();
}

bool CommandMenus::ButtonEnabled(const ToolButton& button) const {
  const CommandRouter& router = form_.Commands();
  if (button.command != kByCaption) return router.Has(button.command);
  // A button with no item counts as enabled, though RunButton invokes nothing for it.
  return button.item.empty() || router.Has(button.item);
}

void CommandMenus::RunButton(const ToolButton& button) {
  CommandRouter& router = form_.Commands();
  if (button.command != kByCaption)
    router.Invoke(button.command);
  else if (!button.item.empty())
    router.Invoke(button.item);
  RefreshToggleChecks();  // a check button shows the pane's state, whatever the click did
}

void CommandMenus::RefreshToggleChecks() {
  RefreshMenus();
  // Menus are refreshed even when there is no tool bar window yet.
  if (tool_bar_.Bar())
    tool_bar_.Refresh([this](const ToolButton& button) { return ButtonEnabled(button); },
                      [this](MenuState state) { return StateOn(state); });
}

// --- Display toggles ---

void CommandMenus::ToggleToolBar() {
  InfoSettings& info = form_.Settings().info;
  info.tool_bar = info.tool_bar ? 0 : 1;
  // BuildToolBar already refreshes the checks, so only the relayout follows.
  BuildToolBar();
  form_.RelayoutAreas();
}

void CommandMenus::ToggleDriveBars() {
  InfoSettings& info = form_.Settings().info;
  info.drive_bar = info.drive_bar ? 0 : 1;
  form_.RelayoutAreas();
  RefreshToggleChecks();
}

// Both panes take the opposite of the left pane's scroll bars.
void CommandMenus::ToggleScrollBars() {
  const bool shown = !form_.ListWindow(form_.Pane(PaneSide::kLeft)).BarDisp();
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) form_.ListWindow(form_.Pane(side)).SetBarDisp(shown);
  // The new state is written to the settings as well as to both panes.
  form_.Settings().first_show.scroll_bars = shown ? 1 : 0;
  RefreshToggleChecks();
}

void CommandMenus::ToggleColumn(int column) {
  PaneWindow& list = form_.ListWindow(form_.ActiveList());
  // Starts from the stored widths, so the other columns keep theirs. Whether this column is shown
  // is read from its current width.
  std::array<int, kColumnCount> widths = ColumnWidthsFromSettings(list.StoredColumnWidths());
  int& width = widths[static_cast<size_t>(column)];
  if (list.Columns().Width(column) > 0) {
    width = 0;
  } else if (column == kSizeColumn) {
    width = kSizeColumnWidth;
  } else {
    const std::wstring_view sample = kColumnSamples[static_cast<size_t>(column)];
    HDC dc = GetDC(list.hwnd());
    // The list font, or the default GUI font when the list has none, is selected for measuring.
    // The old object is restored before the DC is released.
    HGDIOBJ old = SelectObject(dc, list.Font() ? list.Font() : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, sample.data(), static_cast<int>(sample.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(list.hwnd(), dc);
    // The measured pixels are brought back to 96 DPI before the margin is added. Example: 120
    // pixels at 144 DPI counts as 80, so the column gets 85.
    width = UnscaleFromDpi(size.cx, WindowDpi(list.hwnd())) + kColumnMargin;
  }
  // The widths are stored, then applied to the columns, then painted.
  list.SetColumnWidths(widths);
  list.UpdateColumnWidth();
  list.Paint();
  RefreshToggleChecks();
}

void CommandMenus::SetSortDirection(bool ascending) {
  TKVFLIST& pane = form_.ActiveList();
  // Choosing the direction already in use only refreshes the checks.
  if ((pane.SortAsc != 0) != ascending) pane.ReverseSortDirection();
  RefreshToggleChecks();
}

void CommandMenus::ShowToolBarDialog() {
  // The dialog edits its own list; settings change only on OK. The bar is rebuilt only while it is
  // shown.
  TToolBarDlg dialog(form_.Settings().tool_bar.tools);
  if (dialog.RunModal(form_.OwnerWindow()) != IDOK) return;
  form_.Settings().tool_bar.tools = dialog.Entries();
  if (form_.Settings().info.tool_bar) BuildToolBar();
}

// --- Help ---

void CommandMenus::ShowHelp() {
  const HtmlHelpFunction help = HtmlHelp();
  const DWORD attributes = GetFileAttributesW(win::WidePath(help_file_).c_str());
  // Help is reported missing when the viewer function is unavailable, the path is empty, or no
  // file exists there.
  if (!help || help_file_.empty() || attributes == INVALID_FILE_ATTRIBUTES) {
    prompter_.Inform(std::string(menu_texts::kHelpFileMissing));
    return;
  }
  help(form_.OwnerWindow(), win::WidePath(help_file_).c_str(), kHelpDisplayContents, 0);
  // The flag lets CloseHelpWindows skip the close call when help was never opened.
  help_opened_ = true;
}

void CommandMenus::CloseHelpWindows() {
  if (help_opened_ && HtmlHelp()) HtmlHelp()(nullptr, nullptr, kHelpCloseAll, 0);
  help_opened_ = false;
}

void CommandMenus::OpenWebPage() {
  // The page text is passed to the shell's default "open" handler.
  ShellExecuteW(form_.OwnerWindow(), L"open", win::Wide(menu_texts::kWebPage).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// The dialog shows the program's file version and runs modally over the owner.
void CommandMenus::ShowVersion() { TVersionDlg(ProgramFileVersion()).RunModal(form_.OwnerWindow()); }

}  // namespace karvo
