// The folder tree (see folder_tree.h).
#include "karvo/navigation/win/folder_tree.h"

#include <algorithm>

#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// Subclass id used for both the tree and the list. They are different windows, so the one id with
// the one KeyProc serves both, and KeyProc removes it on WM_NCDESTROY.
constexpr UINT_PTR kKeySubclass = 1;
// The height in pixels of the file list under the tree. Layout caps it at half the client height.
constexpr int kFileListHeight = 100;
constexpr int kTreeId = 1;
constexpr int kListId = 2;

// GetLogicalDriveStringsW fills the buffer with one null-terminated root string per drive, such as
// "C:\" then "D:\", ending in an empty string. The loop steps past each string and its terminator,
// stopping at the returned length or at the empty string. A failing call returns 0 and gives an
// empty vector.
std::vector<std::string> Drives() {
  std::vector<std::string> drives;
  wchar_t buffer[512] = {};
  const DWORD length = GetLogicalDriveStringsW(511, buffer);
  for (const wchar_t* at = buffer; at < buffer + length && *at; at += wcslen(at) + 1) drives.push_back(win::Utf8(at));
  return drives;
}

// These are the entries for the folder itself and its parent. FillChildren leaves them out so a
// node never contains itself or its parent.
bool Skipped(const std::string& name) { return name == "." || name == ".."; }

constexpr char kDesktopLabel[] = "デスクトップ";
constexpr char kComputerLabel[] = "コンピューター";

}  // namespace

FolderTree::~FolderTree() { Destroy(); }

// The host window is created first because both controls are its children. Layout runs before any
// node is added. The tree is built as the desktop (when given) holding the computer, with the
// drives under the computer and the desktop's own folders after the computer.
bool FolderTree::Open(HWND parent, const RECT& area, COLORREF back, COLORREF text, const std::string& desktop_folder) {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  // A key that opened the tree reaches it next, once the window has handled it: it is not for the tree.
  opening_key_time_ = GetMessageTime();
  CreateParams params;
  params.class_name = L"KarvoFolderTree";
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  params.parent = parent;
  params.x = area.left;
  params.y = area.top;
  params.width = area.right - area.left;
  params.height = area.bottom - area.top;
  if (!Create(params)) return false;
  tree_ = CreateWindowExW(
      WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0, 0, 0,
      0, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTreeId)), nullptr, nullptr);
  list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 0, 0,
                          hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr, nullptr);
  // When a control fails, the host window created above stays until Destroy runs from the
  // destructor.
  if (!tree_ || !list_) return false;
  const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW(tree_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  TreeView_SetBkColor(tree_, back);
  TreeView_SetTextColor(tree_, text);
  ListView_SetBkColor(list_, back);
  ListView_SetTextBkColor(list_, back);
  ListView_SetTextColor(list_, text);
  // In LVS_LIST mode the list shows only names. The one column is inserted with a width of 160
  // pixels.
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = 160;
  ListView_InsertColumn(list_, 0, &column);
  // Both controls pass `this` as subclass data, so keys pressed in either the tree or the list
  // reach the same Events.
  SetWindowSubclass(tree_, KeyProc, kKeySubclass, reinterpret_cast<DWORD_PTR>(this));
  SetWindowSubclass(list_, KeyProc, kKeySubclass, reinterpret_cast<DWORD_PTR>(this));
  Layout();
  // With no desktop folder the computer becomes a root-level node and desktop_ stays null.
  HTREEITEM top = TVI_ROOT;
  if (!desktop_folder.empty()) top = desktop_ = AddNode(TVI_ROOT, desktop_folder, kDesktopLabel);
  // The computer's path is "", which PathOf, FillChildren and FindOnPath treat as "no folder".
  // Each drive keeps its full root as its path and shows StripTailYen of it as its label.
  const HTREEITEM computer = AddNode(top, "", kComputerLabel);
  for (const std::string& drive : Drives()) AddNode(computer, drive, StripTailYen(drive));
  if (desktop_) {
    // The desktop now holds only the computer, which passes the check in FillChildren, so its
    // folders are appended after the computer.
    FillChildren(desktop_);  // after the computer: the desktop's own folders
    TreeView_Expand(tree_, desktop_, TVE_EXPAND);
  }
  return true;
}

// Example: a client 400 pixels high gives a 100-pixel list under a 300-pixel tree. One 150 pixels
// high gives min(100, 75) = 75 for each.
void FolderTree::Layout() {
  RECT client;
  GetClientRect(hwnd(), &client);
  const int list_height = std::min<int>(kFileListHeight, client.bottom / 2);
  MoveWindow(tree_, 0, 0, client.right, client.bottom - list_height, TRUE);
  MoveWindow(list_, 0, client.bottom - list_height, client.right, list_height, TRUE);
}

// The path goes into paths_ at the index stored in the node's lParam. Nothing here removes
// entries, so each index stays valid while the tree lives. cChildren = 1 shows an expand button
// until FillChildren learns there is nothing under the node.
HTREEITEM FolderTree::AddNode(HTREEITEM parent, const std::string& path, const std::string& label) {
  const std::wstring text = win::Wide(label);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
  insert.item.pszText = const_cast<wchar_t*>(text.c_str());
  insert.item.cChildren = 1;  // known when the node is first opened
  insert.item.lParam = static_cast<LPARAM>(paths_.size());
  paths_.push_back(path);
  return TreeView_InsertItem(tree_, &insert);
}

// Returns the static empty string for a null node, a failed lookup or an index outside paths_.
// Callers therefore see "" both for the computer and for "no folder".
const std::string& FolderTree::PathOf(HTREEITEM node) const {
  static const std::string kNone;
  TVITEMW item{};
  item.mask = TVIF_PARAM;
  item.hItem = node;
  if (!node || !TreeView_GetItem(tree_, &item) || static_cast<size_t>(item.lParam) >= paths_.size()) return kNone;
  return paths_[static_cast<size_t>(item.lParam)];
}

// This runs on every expansion, so it has to return early for a node whose children were already
// read. Otherwise it lists the folder's subfolders through folders_, sorts them and appends them
// as nodes.
void FolderTree::FillChildren(HTREEITEM node) {
  const HTREEITEM first = TreeView_GetChild(tree_, node);
  // Read once; the desktop starts with the computer alone.
  if (first && !(node == desktop_ && !TreeView_GetNextSibling(tree_, first))) return;
  const std::string folder = PathOf(node);
  // This also covers a node whose lookup failed in PathOf.
  if (folder.empty()) return;  // the computer: its drives are there from the start
  std::vector<std::string> names;
  // If the enumeration fails, `names` stays empty and the node is handled as an empty folder
  // below.
  if (auto items = folders_.Enumerate(StripTailYen(folder))) {
    FolderItem item;
    while (items->Next(item)) {
      if ((item.attributes & kAttrFolder) && !Skipped(item.name)) names.push_back(item.name);
    }
  }
  // Folders are ordered by comparing their AsciiLowered forms, so letter case does not split the
  // order.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return AsciiLowered(a) < AsciiLowered(b); });
  for (const std::string& name : names) AddNode(node, JoinPath(folder, name), name);
  // The button is cleared only for a node that had no children before. The desktop keeps its
  // button because it still holds the computer.
  if (names.empty() && !first) {
    TVITEMW item{};
    item.mask = TVIF_CHILDREN;
    item.hItem = node;
    item.cChildren = 0;
    TreeView_SetItem(tree_, &item);
  }
}

// The list is cleared first, so no selection, the computer, or a failed enumeration leaves it
// empty. Files are shown by name in enumeration order, and folders are skipped.
void FolderTree::FillFileList() {
  ListView_DeleteAllItems(list_);
  const std::string folder = SelectedFolder();
  if (folder.empty()) return;
  auto items = folders_.Enumerate(StripTailYen(folder));
  if (!items) return;
  FolderItem item;
  int row = 0;
  while (items->Next(item)) {
    if (item.attributes & kAttrFolder) continue;
    const std::wstring text = win::Wide(item.name);
    LVITEMW entry{};
    entry.mask = LVIF_TEXT;
    entry.iItem = row++;
    entry.pszText = const_cast<wchar_t*>(text.c_str());
    ListView_InsertItem(list_, &entry);
  }
}

// The names are read back from the list's own display text, row by row.
std::vector<std::string> FolderTree::ListedFiles() const {
  std::vector<std::string> files;
  const int count = ListView_GetItemCount(list_);
  for (int i = 0; i < count; ++i) {
    wchar_t text[MAX_PATH * 2] = {};
    ListView_GetItemText(list_, i, 0, text, MAX_PATH * 2);
    files.push_back(win::Utf8(text));
  }
  return files;
}

// The path is searched lower-cased, without its trailing separator, from the first root node. When
// nothing on the way is found the selection is left as it was. Selecting sends TVN_SELCHANGED,
// which refills the file list through HandleMessage. FillChildren runs before the expansion so the
// children exist when the node opens.
void FolderTree::SelectFolder(const std::string& folder) {
  const HTREEITEM found = FindOnPath(TreeView_GetRoot(tree_), AsciiLowered(StripTailYen(folder)));
  if (!found) return;
  TreeView_SelectItem(tree_, found);
  FillChildren(found);
  TreeView_Expand(tree_, found, TVE_EXPAND);
  TreeView_EnsureVisible(tree_, found);
}

// The node of `wanted` (lower case, no trailing "\") among `first` and its siblings, opening the nodes on
// the way; the deepest folder on the way when the rest is gone. The computer and the desktop are looked
// into whatever `wanted` is: every drive is under the computer.
HTREEITEM FolderTree::FindOnPath(HTREEITEM first, const std::string& wanted) {
  for (HTREEITEM node = first; node; node = TreeView_GetNextSibling(tree_, node)) {
    const std::string path = AsciiLowered(StripTailYen(PathOf(node)));
    // The computer's empty path never matches a folder.
    if (!path.empty() && path == wanted) return node;
    const bool under = !path.empty() && wanted.starts_with(path) && wanted.size() > path.size() &&
                       (wanted[path.size()] == '\\' || path.ends_with(':') || path.ends_with('\\'));
    // Only siblings on the way are opened. The computer (empty path) and the desktop are searched
    // whatever `wanted` is.
    if (!under && !path.empty() && node != desktop_) continue;
    // The children are read from disk before they are searched, so each node looked into gets
    // filled.
    FillChildren(node);
    if (const HTREEITEM inner = FindOnPath(TreeView_GetChild(tree_, node), wanted)) {
      TreeView_Expand(tree_, node, TVE_EXPAND);
      // Only the ancestors of a found node are expanded.
      return inner;
    }
    // Nothing under this node matched, so this folder is the deepest existing one on the way.
    if (under) return node;
  }
  // Returns null when no sibling leads to `wanted`.
  return nullptr;
}

// Returns "" when nothing is selected or the computer is selected.
std::string FolderTree::SelectedFolder() const { return PathOf(TreeView_GetSelection(tree_)); }

void FolderTree::CollapseSelected() { TreeView_Expand(tree_, TreeView_GetSelection(tree_), TVE_COLLAPSE); }

void FolderTree::FocusTree() { SetFocus(tree_); }

// The first row is selected and focused so keys act on a file straight away. TreeEnter calls this
// for a folder that cannot be enumerated.
void FolderTree::FocusFileList() {
  SetFocus(list_);
  if (ListView_GetItemCount(list_) > 0)
    ListView_SetItemState(list_, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

bool FolderTree::FileListFocused() const { return GetFocus() == list_; }

// Only the tree's notifications are handled here. Notifications from the list go to
// Window::HandleMessage.
LRESULT FolderTree::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE: Layout(); return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->hwndFrom != tree_) break;
      if (header->code == TVN_ITEMEXPANDINGW) {
        const auto* view = reinterpret_cast<const NMTREEVIEWW*>(lparam);
        // Children are added before the control opens the node. Returning 0 from TVN_ITEMEXPANDING
        // lets the expansion go ahead.
        if (view->action & TVE_EXPAND) FillChildren(view->itemNew.hItem);
        return 0;
      }
      if (header->code == TVN_SELCHANGEDW) {
        FillFileList();
        return 0;
      }
      break;
    }
    default: break;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

// Key handling shared by the tree and the list: drops the key that opened the tree, maps keys to
// the owner's Events, and answers WM_GETDLGCODE.
LRESULT CALLBACK FolderTree::KeyProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                     DWORD_PTR data) {
  auto* self = reinterpret_cast<FolderTree*>(data);
  // Keys carrying the opening key's message time are dropped, so the key that opened the tree does
  // not act in it as well.
  if ((message == WM_KEYDOWN || message == WM_CHAR) && self->opening_key_time_ &&
      static_cast<LONG>(GetMessageTime()) == *self->opening_key_time_) {
    return 0;
  }
  if (message == WM_KEYUP) self->opening_key_time_.reset();
  if (message == WM_KEYDOWN) {
    // A negative GetKeyState (high bit set) means the key is held down.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    const Keys& keys = self->keys_;
    const std::function<void()>* event = nullptr;
    // The second Enter key counts only without Shift or Ctrl. Enter raises `enter` only in the
    // tree, not in the list.
    const bool enter = wparam == VK_RETURN || (keys.second_enter && wparam == keys.second_enter && !shift && !ctrl);
    if (enter && control == self->tree_) event = &self->events_.enter;
    // Later checks override earlier ones, so the toggle key wins over Esc and Enter when the keys
    // coincide.
    if (wparam == VK_ESCAPE) event = &self->events_.leave;
    if (wparam == keys.toggle && shift == keys.toggle_shift && ctrl == keys.toggle_ctrl && !alt)
      event = &self->events_.toggle;
    // The key is taken only when its event has a callable function. The WM_CHAR that
    // TranslateMessage makes from this key is then dropped below.
    self->swallow_char_ = event && *event;
    if (self->swallow_char_) {
      (*event)();
      return 0;
    }
  } else if (message == WM_CHAR && self->swallow_char_) {
    self->swallow_char_ = false;
    return 0;  // no beep for the keys taken above
  } else if (message == WM_GETDLGCODE) {
    // This asks a dialog-style host to leave Enter, Esc and Tab to the control.
    return DLGC_WANTALLKEYS;
  } else if (message == WM_NCDESTROY) {
    // The subclass is removed when the control is destroyed, so KeyProc is not called again for
    // that window.
    RemoveWindowSubclass(control, KeyProc, kKeySubclass);
  }
  return DefSubclassProc(control, message, wparam, lparam);
}

}  // namespace karvo
