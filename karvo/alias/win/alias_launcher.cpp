// The alias launcher panel and launcher mode (see alias_launcher.h).
#include "karvo/alias/win/alias_launcher.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "karvo/alias/win/alias_dialogs_ids.h"
#include "karvo/common/log_lines.h"
#include "karvo/common/menu_items.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/dpi_scale.h"
#include "platform/text/paths.h"
#include "platform/win/ole_drag.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

// The title drawn by Paint in the top row, and also the window's caption.
constexpr std::string_view kTitle = "エイリアスランチャー";
// The order matches the ids in CreateLauncherWindow; index 2 is the record button, whose text
// DrawRecordButton swaps for kStopText while recording.
constexpr std::string_view kButtonTexts[] = {"編集", "登録", "記録", "表示"};
constexpr std::string_view kStopText = "終了";
// Joined with the alias folder by LoadLauncherList and SaveLauncherList.
constexpr std::string_view kLauncherFile = "lanch.dat";
// The kind pictures take image indexes 0 to 8 in both image lists, so the first program icon that
// ProgramImage adds gets index 9.
constexpr int kKindPictures = 9;
// icon_cache_ keys are cut to this length, so two program paths that agree in their first 256
// characters share one cached image.
constexpr size_t kIconKeyLength = 256;

// The kind pictures 0 to 8: a coloured square with the kind's letter.
struct KindPicture {
  COLORREF color;
  wchar_t letter;
};
// The position in this array is the image index, because CreateImageLists adds the pictures in
// this order; kinds 7 and 8 look the same.
constexpr KindPicture kKindPicturesOf[kKindPictures] = {
    {RGB(0, 128, 64), L'M'},  {RGB(0, 80, 200), L'J'},    {RGB(220, 120, 0), L'B'},
    {RGB(128, 0, 160), L'E'}, {RGB(0, 140, 140), L'C'},   {RGB(140, 90, 40), L'Z'},
    {RGB(0, 150, 220), L'@'}, {RGB(128, 128, 128), L'-'}, {RGB(128, 128, 128), L'-'},
};
// DrawKindPicture fills the whole bitmap with this colour first, and ImageList_AddMasked turns it
// transparent, so the corners outside the rounded square show the list's background. A picture
// colour equal to it would vanish as well.
constexpr COLORREF kMaskColor = RGB(255, 0, 255);

// Returns a screen-compatible bitmap that the caller owns and must delete. For size 32 the inset
// is 2, the square spans 2 to 31 with 8×8 corner ellipses, and the letter is 24 pixels high.
HBITMAP DrawKindPicture(const KindPicture& picture, int size) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
  // The screen DC serves only as the model for the compatible DC and bitmap, so it is released at
  // once.
  ReleaseDC(nullptr, screen);
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  RECT all{0, 0, size, size};
  HBRUSH mask = CreateSolidBrush(kMaskColor);
  FillRect(dc, &all, mask);
  DeleteObject(mask);
  HBRUSH fill = CreateSolidBrush(picture.color);
  HGDIOBJ old_brush = SelectObject(dc, fill);
  // With the null pen, RoundRect fills with the brush and draws no outline.
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
  const int inset = std::max(1, size / 16);
  RoundRect(dc, inset, inset, size - inset + 1, size - inset + 1, size / 4, size / 4);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(fill);
  // The negative height asks for a character height, here three quarters of the picture size.
  HFONT font = CreateFontW(-(size * 3 / 4), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Arial");
  HGDIOBJ old_font = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  // Exactly one wide character is drawn. DT_VCENTER only works together with DT_SINGLELINE.
  DrawTextW(dc, &picture.letter, 1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old_font);
  DeleteObject(font);
  // The bitmap is put back out of the memory DC before the DC is deleted, so the caller can select
  // it elsewhere, as ImageList_AddMasked does.
  SelectObject(dc, old_bitmap);
  DeleteDC(dc);
  return bitmap;
}

// The paths of a dropped-files message, whose block the receiver frees.
std::vector<std::string> TakeDroppedPaths(HDROP drop) {
  std::vector<std::string> paths = win::DroppedPaths(drop);
  // The paths are copied out first; after DragFinish the drop handle must not be used again.
  DragFinish(drop);
  return paths;
}

// Children start at zero size and Layout places them. The id, passed in the HMENU slot, becomes
// the control id seen in WM_COMMAND and WM_DRAWITEM.
HWND MakeButton(HWND parent, std::string_view text, int id, DWORD extra = 0) {
  return CreateWindowExW(0, L"BUTTON", win::Wide(text).c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | extra, 0, 0, 0,
                         0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                         nullptr);
}

}  // namespace

AliasLauncher::AliasLauncher(MainContext& form, AliasSubsystem& aliases, Prompter& prompter, FileSystem& files,
                             Links links)
    : form_(form), aliases_(aliases), prompter_(prompter), files_(files), folder_(files), links_(std::move(links)) {
  // The handler captures this. The destructor clears it before anything else, so no timer tick
  // reaches a launcher that is being destroyed.
  aliases_.SetAliasTimerHandler([this] { OnAliasTimer(); });
}

AliasLauncher::~AliasLauncher() {
  aliases_.SetAliasTimerHandler({});
  // The window and its children go before the image lists and the font they use.
  // LVS_SHAREIMAGELISTS leaves the lists to this destructor.
  Destroy();
  if (small_images_) ImageList_Destroy(small_images_);
  if (large_images_) ImageList_Destroy(large_images_);
  if (font_) DeleteObject(font_);
}

void AliasLauncher::RegisterCommands(CommandRouter& router) {
  router.Register(command::kToLauncher, [this] {
    // Launcher mode is entered only when the panel is shown and the list has items.
    if (LauncherHasItems()) StartLauncherMode();
  });
  router.Register(command::kLeaveLauncher, [this] {
    // Leaving activates the left pane.
    if (launcher_mode_) EndLauncherMode(true);
  });
  router.Register(command::kToggleLauncher, [this] { ToggleLauncher(); });
  router.Register(command::kRegisterAlias, [this] { RegisterAlias(); });
  router.RegisterItem(menu_items::kEditAliases, [this] { EditAliases(); });
  router.RegisterItem(menu_items::kRecordAlias, [this] { ToggleRecording(); });
  router.RegisterItem(menu_items::kToggleLauncherIcons, [this] { ToggleIcons(); });
}

// --- The window ---

HWND AliasLauncher::CreateLauncherWindow(HWND panel) {
  CreateParams params;
  params.class_name = L"TAliasLauncher";
  params.caption = std::string(kTitle);
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  params.parent = panel;
  params.x = params.y = params.width = params.height = 0;
  // The window starts at zero size; WM_SIZE from its panel calls Layout.
  if (!Create(params)) return nullptr;
  const HWND self = hwnd();
  // A 12-pixel font scaled to the window's DPI, shared by every child and by Paint, and deleted in
  // the destructor.
  font_ = CreateFontW(-ScaleToDpi(12, WindowDpi(self)), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                      OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS UI Gothic");
  const int ids[] = {IDC_LAUNCHER_EDIT, IDC_LAUNCHER_REGISTER, IDC_LAUNCHER_RECORD, IDC_LAUNCHER_VIEW};
  for (int i = 0; i < 4; ++i)
    buttons_[i] = MakeButton(self, kButtonTexts[i], ids[i], ids[i] == IDC_LAUNCHER_RECORD ? BS_OWNERDRAW : 0);
  record_button_ = buttons_[2];
  close_button_ = MakeButton(self, "X", IDC_LAUNCHER_CLOSE);
  // The strip is created without WS_VISIBLE; Layout shows it only when there is more than one tab.
  tabs_window_ =
      CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_CLIPSIBLINGS | TCS_VERTICAL | TCS_MULTILINE, 0, 0, 0, 0,
                      self, reinterpret_cast<HMENU>(IDC_LAUNCHER_TABS), GetModuleHandleW(nullptr), nullptr);
  view_ = CreateWindowExW(
      WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"AliasView",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE, 0,
      0, 0, 0, self, reinterpret_cast<HMENU>(IDC_LAUNCHER_LIST), GetModuleHandleW(nullptr), nullptr);
  for (HWND child : {buttons_[0], buttons_[1], buttons_[2], buttons_[3], close_button_, tabs_window_, view_})
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // The subclass routes the list's keys, focus loss and file drops to ViewProc, with this as its
  // reference data.
  SetWindowSubclass(view_, ViewProc, 1, reinterpret_cast<DWORD_PTR>(this));
  // Drops arrive as WM_DROPFILES on the list itself and are handled in ViewProc.
  DragAcceptFiles(view_, TRUE);
  // The image lists must exist before ApplyViewStyle arranges icons and BuildLauncherView assigns
  // image indexes.
  CreateImageLists();
  ApplyViewStyle();

  // The order matters: the tabs come from the loaded lines, and the view shows the group of the
  // tab selected by BuildLauncherTabs.
  LoadLauncherList();
  BuildLauncherTabs();
  BuildLauncherView();
  return self;
}

void AliasLauncher::CreateImageLists() {
  const int dpi = WindowDpi(hwnd());
  const int small = ScaleToDpi(16, dpi);
  const int large = ScaleToDpi(32, dpi);
  // Each list starts with room for the nine pictures and grows by 8 as program icons are added.
  small_images_ = ImageList_Create(small, small, ILC_COLOR32 | ILC_MASK, kKindPictures, 8);
  large_images_ = ImageList_Create(large, large, ILC_COLOR32 | ILC_MASK, kKindPictures, 8);
  for (const KindPicture& picture : kKindPicturesOf) {
    // Each picture goes into both lists in the same order, so a given index names the same kind in
    // the small and large views.
    for (auto [list, size] : {std::pair{small_images_, small}, std::pair{large_images_, large}}) {
      HBITMAP bitmap = DrawKindPicture(picture, size);
      ImageList_AddMasked(list, bitmap, kMaskColor);
      DeleteObject(bitmap);
    }
  }
  ListView_SetImageList(view_, small_images_, LVSIL_SMALL);
  ListView_SetImageList(view_, large_images_, LVSIL_NORMAL);
}

void AliasLauncher::ApplyLauncherColors() {
  if (view_) ApplyViewStyle();
}

void AliasLauncher::ApplyViewStyle() {
  const KarvoSettings& settings = form_.Settings();
  // The old view-type bits are cleared first, so exactly one of LVS_ICON or LVS_SMALLICON is set.
  DWORD style = static_cast<DWORD>(GetWindowLongPtrW(view_, GWL_STYLE)) & ~LVS_TYPEMASK;
  style |= settings.info.launcher_large_icons ? LVS_ICON : LVS_SMALLICON;
  SetWindowLongPtrW(view_, GWL_STYLE, static_cast<LONG_PTR>(style));
  ListView_SetBkColor(view_, settings.colors.alias_back);
  ListView_SetTextBkColor(view_, settings.colors.alias_back);
  ListView_SetTextColor(view_, settings.colors.alias_text);
  // The items are arranged again so they flow into the grid of the new icon size; the invalidation
  // repaints them in the new colours.
  ListView_Arrange(view_, LVA_DEFAULT);
  InvalidateRect(view_, nullptr, TRUE);
}

// Three bands: the title row, the button row, and the list below. At 96 DPI with a width of 203,
// row is 22, the close button is 18×18 at (178, 2), the buttons are 50, 50, 50 and 53 wide (the
// last takes the remainder), and the list starts at y 46.
void AliasLauncher::Layout() {
  RECT client;
  GetClientRect(hwnd(), &client);
  const int dpi = WindowDpi(hwnd());
  const int row = ScaleToDpi(22, dpi);
  const int width = client.right;
  const int x_size = ScaleToDpi(18, dpi);
  SetWindowPos(close_button_, nullptr, std::max(0, width - ScaleToDpi(25, dpi)), ScaleToDpi(2, dpi), x_size, x_size,
               SWP_NOZORDER | SWP_NOACTIVATE);
  const int button_width = width / 4;
  for (int i = 0; i < 4; ++i)
    SetWindowPos(buttons_[i], nullptr, i * button_width, row, i == 3 ? width - 3 * button_width : button_width, row,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  RECT list{0, 2 * row + ScaleToDpi(2, dpi), width, client.bottom};
  // The tab strip appears only when there are two or more groups; with one group or none, the list
  // fills the whole area.
  if (tabs_.size() > 1) {
    SetWindowPos(tabs_window_, nullptr, list.left, list.top, list.right - list.left, list.bottom - list.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(tabs_window_, SW_SHOWNA);
    RECT inner{0, 0, list.right - list.left, list.bottom - list.top};
    // With FALSE, the strip's own rectangle is turned into its display area, leaving room for the
    // vertical tabs; the list is then moved into that area in panel coordinates.
    TabCtrl_AdjustRect(tabs_window_, FALSE, &inner);
    list = {list.left + inner.left, list.top + inner.top, list.left + inner.right, list.top + inner.bottom};
    // HWND_TOP raises the list above its sibling, the tab strip, which has WS_CLIPSIBLINGS so it
    // does not paint over the list.
    SetWindowPos(view_, HWND_TOP, list.left, list.top, std::max(0, static_cast<int>(list.right - list.left)),
                 std::max(0, static_cast<int>(list.bottom - list.top)), SWP_NOACTIVATE);
  } else {
    ShowWindow(tabs_window_, SW_HIDE);
    SetWindowPos(view_, nullptr, list.left, list.top, list.right - list.left, std::max(0, int(list.bottom - list.top)),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// WM_ERASEBKGND is swallowed, so Paint fills the whole client area itself. The title stops 26
// scaled pixels short of the right edge to leave room for the close button.
void AliasLauncher::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd(), &ps);
  RECT client;
  GetClientRect(hwnd(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT title{ScaleToDpi(4, WindowDpi(hwnd())), 0, client.right - ScaleToDpi(26, WindowDpi(hwnd())),
             ScaleToDpi(22, WindowDpi(hwnd()))};
  HGDIOBJ old = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const std::wstring text = win::Wide(kTitle);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &title,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, old);
  EndPaint(hwnd(), &ps);
}

// "記録" reads "終了" while recording, its text black and red by turns.
void AliasLauncher::DrawRecordButton(const DRAWITEMSTRUCT& item) {
  // OnAliasTimer flips blink_red_ on each tick while recording and invalidates the button, which
  // brings it back here. When recording is off the text is always black.
  RECT area = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  DrawFrameControl(item.hDC, &area, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  const bool recording = aliases_.Recording();
  const std::wstring text = win::Wide(recording ? kStopText : kButtonTexts[2]);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, recording && blink_red_ ? RGB(255, 0, 0) : RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(item.hDC, font_);
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(item.hDC, old);
  if (item.itemState & ODS_FOCUS) {
    // The focus rectangle is drawn 3 pixels inside the frame.
    InflateRect(&area, -3, -3);
    DrawFocusRect(item.hDC, &area);
  }
}

LRESULT AliasLauncher::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE: Layout(); return 0;
    case WM_PAINT: Paint(); return 0;
    // Returning 1 skips the erase; Paint covers everything, which avoids flicker.
    case WM_ERASEBKGND: return 1;
    case WM_DRAWITEM:
      // For WM_DRAWITEM, wparam holds the control id.
      if (wparam == IDC_LAUNCHER_RECORD) {
        DrawRecordButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
        return TRUE;
      }
      break;
    case WM_COMMAND:
      // The buttons' ids are taken from the low word; anything else goes to the base window.
      if (ButtonCommand(LOWORD(wparam))) return 0;
      break;
    case WM_NOTIFY: {
      const NMHDR& header = *reinterpret_cast<const NMHDR*>(lparam);
      if (header.hwndFrom == tabs_window_ && header.code == TCN_SELCHANGE) {
        // A new tab selection rebuilds the list from that tab's group.
        BuildLauncherView();
        return 0;
      }
      if (header.hwndFrom == view_ && header.code == NM_DBLCLK) {
        RunSelected();
        return 0;
      }
      // Focusing the list, by a click or by the keyboard, enters launcher mode.
      if (header.hwndFrom == view_ && header.code == NM_SETFOCUS && !launcher_mode_) {
        StartLauncherMode();
        return 0;
      }
      break;
    }
    default: break;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

LRESULT CALLBACK AliasLauncher::ViewProc(HWND view, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                         DWORD_PTR self) {
  auto* launcher = reinterpret_cast<AliasLauncher*>(self);
  switch (message) {
    case WM_KEYDOWN:
      // True from ViewKeyDown eats the key; false lets the list view handle it, for example to
      // move the selection.
      if (launcher->ViewKeyDown(static_cast<UINT>(wparam))) return 0;
      break;
    // The release still reaches the list view after ViewKeyUp has compared the selection.
    case WM_KEYUP: launcher->ViewKeyUp(static_cast<UINT>(wparam)); break;
    case WM_CHAR:
      // Outside launcher mode, characters are dropped, so the list's type-to-select does not run.
      if (!launcher->launcher_mode_) return 0;
      break;
    // Asking for all keys keeps Enter, Tab and the arrows with the list instead of dialog
    // navigation.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KILLFOCUS: launcher->ViewFocusLost(reinterpret_cast<HWND>(wparam)); break;
    // TakeDroppedPaths has already freed the drop handle when DropFiles runs.
    case WM_DROPFILES: launcher->DropFiles(TakeDroppedPaths(reinterpret_cast<HDROP>(wparam))); return 0;
    default: break;
  }
  return DefSubclassProc(view, message, wparam, lparam);
}

bool AliasLauncher::ViewKeyDown(UINT vk) {
  // Outside launcher mode every key is eaten, so the list cannot be driven while the panes have
  // the keys.
  if (!launcher_mode_) return true;  // swallowed
  // The high bit of GetKeyState means the key is down now.
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const int selected = ListView_GetNextItem(view_, -1, LVNI_SELECTED);
  // The second Enter key acts as Enter, as in the folder tree: on its own, without Shift or Ctrl.
  const unsigned second_enter = links_.second_enter ? links_.second_enter() : 0;
  if (vk == VK_RETURN || (second_enter && vk == second_enter && !shift && !ctrl)) {
    RunSelected();
    return true;
  }
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
      // Plain Up and Down move within the list. Ctrl cycles the tabs with wraparound: with 3 tabs,
      // Up from 0 gives (0+2)%3 = 2, and Down from 2 gives 0.
      if (!ctrl) return false;
      if (!tabs_.empty()) {
        const int count = static_cast<int>(tabs_.size());
        // A strip with no selection (-1) counts as tab 0.
        const int current = std::max(0, TabCtrl_GetCurSel(tabs_window_));
        SelectTab((current + (vk == VK_DOWN ? 1 : count - 1)) % count);
      }
      return true;
    case VK_RIGHT:
      // With small icons or no selection, Right leaves at once. With large icons, the selection is
      // remembered and the list moves it; ViewKeyUp then decides.
      if (!form_.Settings().info.launcher_large_icons || selected < 0) {
        EndLauncherMode(true);
        return true;
      }
      right_key_selection_ = selected;
      return false;
    default: return false;
  }
}

// Right with large icons leaves when it moved nothing (the last column) or there is only one item.
void AliasLauncher::ViewKeyUp(UINT vk) {
  if (vk != VK_RIGHT || right_key_selection_ < 0) return;
  const int before = right_key_selection_;
  // Reset before the early return, so a stale index never reaches a later key-up.
  right_key_selection_ = -1;
  if (!launcher_mode_) return;
  // An unchanged selection means Right could not move, so the panes get the keys back.
  if (ListView_GetNextItem(view_, -1, LVNI_SELECTED) == before || ListView_GetItemCount(view_) == 1)
    EndLauncherMode(true);
}

// The focus went to another part of the main window (a click on a pane): launcher mode ends there.
void AliasLauncher::ViewFocusLost(HWND to) {
  const HWND owner = form_.OwnerWindow();
  // Only focus moving to a descendant of the owner window ends the mode. Focus going to another
  // top-level window, or to nothing, keeps it.
  if (!launcher_mode_ || !to || !owner || !IsChild(owner, to)) return;
  launcher_mode_ = false;
  ShowMainMenu();
  // Unlike EndLauncherMode, the list that is already active gets the focus back, not the left
  // pane.
  form_.ActiveList().SetActive(true);
}

// --- Launcher mode ---

bool AliasLauncher::LauncherHasItems() {
  // Needs the window, the panel shown in settings, and at least one item in the list.
  return hwnd() && form_.Settings().info.launcher_view && ListView_GetItemCount(view_) > 0;
}

void AliasLauncher::StartLauncherMode() {
  if (!hwnd() || ListView_GetItemCount(view_) == 0) return;
  launcher_mode_ = true;
  const HWND owner = form_.OwnerWindow();
  const HMENU current = GetMenu(owner);
  // The bar is swapped only when a launcher menu is set, a bar exists, and it is not already the
  // launcher's. Entering again while in the mode therefore never saves the launcher menu as the
  // one to restore.
  if (alias_menu_ && current && current != alias_menu_) {
    saved_menu_ = current;
    SetMenu(owner, alias_menu_);
  }
  // Both panes are marked inactive while the list holds the keys.
  form_.Pane(PaneSide::kLeft).SetActive(false);
  form_.Pane(PaneSide::kRight).SetActive(false);
  SetFocus(view_);
  // Index -1 clears selection and focus from every item; then the first item gets both.
  ListView_SetItemState(view_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_SetItemState(view_, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(view_, 0, FALSE);
}

void AliasLauncher::ShowMainMenu() {
  const HWND owner = form_.OwnerWindow();
  // The saved bar is restored only when the launcher's bar is still showing; a bar put in since is
  // left alone. saved_menu_ is cleared either way.
  if (owner && GetMenu(owner) == alias_menu_) SetMenu(owner, saved_menu_);
  saved_menu_ = nullptr;
}

void AliasLauncher::EndLauncherMode(bool activate_left) {
  launcher_mode_ = false;
  ShowMainMenu();
  if (activate_left) form_.ActivatePane(PaneSide::kLeft);
}

void AliasLauncher::RunSelected() {
  const int selected = ListView_GetNextItem(view_, -1, LVNI_SELECTED);
  // items_ and the view are filled together in BuildLauncherView, so a valid selection index is
  // also an index into items_.
  if (selected < 0 || selected >= static_cast<int>(items_.size())) return;
  const std::string name = items_[static_cast<size_t>(selected)].name;
  // The main menu is back before the alias runs: a face the alias opens (the built-in editor) keeps the
  // menu bar it replaced and gives it back later, which must not be the launcher's.
  ShowMainMenu();
  aliases_.RunAlias(name);
  // ShowMainMenu has already run, so the call inside finds the bar is no longer the launcher's and
  // changes nothing.
  EndLauncherMode(true);
}

// Returns false for ids that are not the panel's buttons, so HandleMessage passes them on.
bool AliasLauncher::ButtonCommand(unsigned id) {
  switch (id) {
    case IDC_LAUNCHER_EDIT: EditAliases(); return true;
    case IDC_LAUNCHER_REGISTER: RegisterAlias(); return true;
    case IDC_LAUNCHER_RECORD: ToggleRecording(); return true;
    case IDC_LAUNCHER_VIEW: ToggleIcons(); return true;
    case IDC_LAUNCHER_CLOSE: ToggleLauncher(); return true;
    default: return false;
  }
}

void AliasLauncher::ToggleLauncher() {
  bool& shown = form_.Settings().info.launcher_view;
  shown = !shown;
  // Hiding the panel while in launcher mode ends the mode first; relayout lets the main window
  // resize its areas for the shown or hidden panel.
  if (!shown && launcher_mode_) EndLauncherMode(true);
  if (links_.relayout) links_.relayout();
}

void AliasLauncher::ToggleIcons() {
  bool& large = form_.Settings().info.launcher_large_icons;
  // Flips the setting, and ApplyViewStyle switches the list between the large and small icon
  // views.
  large = !large;
  ApplyViewStyle();
}

// --- The launcher list ---

void AliasLauncher::LoadLauncherList() {
  // Cleared first, so a missing or unreadable file leaves the list empty.
  lines_.clear();
  const std::string path = JoinPath(folder_.Folder(), kLauncherFile);
  const std::optional<std::string> bytes = files_.ReadFile(path);
  if (!bytes) return;
  alias::LauncherFile file = alias::ParseLauncherFile(*bytes);
  // A parse problem is logged, but the lines that were parsed are still kept.
  if (!file.problem.empty()) form_.AppendLog(log_line::Error(std::string(kLauncherFile) + ": " + file.problem));
  lines_ = std::move(file.lines);
}

bool AliasLauncher::SaveLauncherList() {
  const std::string path = JoinPath(folder_.Folder(), kLauncherFile);
  // An empty list removes the file instead of writing an empty one, and counts as success.
  if (lines_.empty()) {
    files_.RemoveFile(path);
    return true;
  }
  files_.CreateFolder(folder_.Folder());
  if (files_.WriteFileAtomic(path, alias::LauncherFileBytes(lines_))) return true;
  // A failed write is logged, and false tells the caller.
  form_.AppendLog(log_line::Error(std::string(kLauncherFile) + ": " + std::string(alias_texts::kWriteFailed)));
  return false;
}

void AliasLauncher::BuildLauncherTabs() {
  // Names that fail Exists are filtered out inside alias::LauncherTabs.
  tabs_ = alias::LauncherTabs(lines_, [this](const std::string& name) { return Exists(name); });
  TabCtrl_DeleteAllItems(tabs_window_);
  for (size_t i = 0; i < tabs_.size(); ++i) {
    std::wstring text = win::Wide(tabs_[i]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    TabCtrl_InsertItem(tabs_window_, static_cast<int>(i), &item);
  }
  // Each rebuild goes back to the first tab.
  if (!tabs_.empty()) TabCtrl_SetCurSel(tabs_window_, 0);
  // Layout runs again because the tab count decides whether the strip is shown.
  Layout();
}

std::string AliasLauncher::SelectedTab() const {
  const int index = TabCtrl_GetCurSel(tabs_window_);
  // When nothing valid is selected, the root group's name stands in.
  if (index < 0 || index >= static_cast<int>(tabs_.size())) return std::string(alias::kRootTab);
  return tabs_[static_cast<size_t>(index)];
}

void AliasLauncher::SelectTab(int index) {
  // There is no range check here; BuildLauncherView reads the choice back through SelectedTab,
  // which falls back to the root group.
  TabCtrl_SetCurSel(tabs_window_, index);
  BuildLauncherView();
}

void AliasLauncher::BuildLauncherView() {
  ListView_DeleteAllItems(view_);
  items_.clear();
  item_images_.clear();
  // With no tabs, the view stays empty along with items_ and item_images_.
  if (tabs_.empty()) return;
  items_ = alias::LauncherGroup(lines_, SelectedTab(), [this](const std::string& name) { return Exists(name); });
  for (size_t i = 0; i < items_.size(); ++i) {
    int image = items_[i].image;
    // A program alias gets its shell icon's index, or -1 when there is none.
    if (image == alias::kProgramKind) image = ProgramImage(items_[i].name);
    item_images_.push_back(image);
    std::wstring text = win::Wide(items_[i].name);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = static_cast<int>(i);
    item.pszText = text.data();
    // Negative indexes show no picture at all.
    item.iImage = image < 0 ? I_IMAGENONE : image;
    ListView_InsertItem(view_, &item);
  }
  // After a rebuild in launcher mode, the first item is selected again so the keys keep a target.
  if (launcher_mode_ && !items_.empty())
    ListView_SetItemState(view_, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// A program alias shows its program's icon, asked of the shell once per program.
int AliasLauncher::ProgramImage(const std::string& alias_name) {
  // The alias is read through folder_; an empty program means no icon.
  const std::string program = alias::ProgramOfAlias(folder_.Read(alias_name));
  if (program.empty()) return -1;
  const std::string key = program.substr(0, kIconKeyLength);
  // Only found icons are cached, so a program without an icon is asked about again on every
  // rebuild.
  if (const auto found = icon_cache_.find(key); found != icon_cache_.end()) return found->second;
  // The program's own first icon; the shell's icon of the file when it has none.
  HICON small = nullptr;
  HICON large = nullptr;
  const std::wstring path = win::Wide(program);
  // ExtractIconExW returns the number of icons it extracted; zero, or no small icon, falls back to
  // the shell's icons for the file.
  if (ExtractIconExW(path.c_str(), 0, &large, &small, 1) == 0 || !small) {
    SHFILEINFOW info{};
    if (SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON)) small = info.hIcon;
    info = {};
    if (SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_LARGEICON)) large = info.hIcon;
  }
  if (!small) {
    if (large) DestroyIcon(large);
    return -1;
  }
  // The icon goes into both lists one after the other, so the index returned for the small list
  // matches the large one; without a large icon, the small one fills the large slot.
  const int index = ImageList_AddIcon(small_images_, small);
  ImageList_AddIcon(large_images_, large ? large : small);
  DestroyIcon(small);
  // ImageList_AddIcon copies the images, so the handles are destroyed afterwards.
  if (large) DestroyIcon(large);
  icon_cache_[key] = index;
  return index;
}

// Reads names and image indexes back from the control itself; each text is limited to 511
// characters.
std::vector<AliasLauncher::ViewItem> AliasLauncher::ViewItems() const {
  std::vector<ViewItem> items;
  const int count = ListView_GetItemCount(view_);
  for (int i = 0; i < count; ++i) {
    wchar_t text[512] = {};
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = i;
    item.pszText = text;
    item.cchTextMax = 512;
    ListView_GetItem(view_, &item);
    items.push_back({win::Utf8(text), item.iImage});
  }
  return items;
}

std::vector<std::string> AliasLauncher::LauncherAliasNames() {
  std::vector<std::string> names;
  // Only the names of the selected group, as last built.
  for (const alias::LauncherItem& item : items_) names.push_back(item.name);
  return names;
}

}  // namespace karvo
