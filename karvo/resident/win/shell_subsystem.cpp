// Shell integration: drag and drop, the context menu, properties, handing files to other programs
// (see shell_subsystem.h).
#include "karvo/resident/win/shell_subsystem.h"

#include <string>

#include "karvo/common/command_router.h"
#include "karvo/common/commands.h"
#include "karvo/common/win/main_context.h"
#include "karvo/panes/kvflist.h"
#include "karvo/panes/win/pane_window.h"
#include "karvo/resident/drop_targets.h"
#include "karvo/resident/win/shell_dialogs.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/file_system.h"
#include "platform/prompter.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"

namespace karvo {
namespace {

constexpr size_t kContextMenuLimit = 1024;
constexpr POINT kKeyMenuPoint{16, 20};  // where the key command and Alt+Enter open the menu
constexpr UINT kDropAnswerMs = 30000;   // how long another program may take over dropped files

struct WindowSearch {
  std::vector<std::string> no_drop;
  std::vector<HWND> found;
};

// A top-level window that accepts dropped files and whose title has none of the no-drop texts.
BOOL CALLBACK AddDropTarget(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<WindowSearch*>(context);
  if ((GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) &&
      OfferedAsDropTarget(win::GetWindowTextUtf8(window), search.no_drop))
    search.found.push_back(window);
  return TRUE;
}

PaneSide Other(PaneSide side) { return side == PaneSide::kLeft ? PaneSide::kRight : PaneSide::kLeft; }

}  // namespace

ShellSubsystem::ShellSubsystem(MainContext& form, ResidentRole& resident, Prompter& prompter, Links links)
    : form_(form), resident_(resident), prompter_(prompter), links_(std::move(links)) {}

ShellSubsystem::~ShellSubsystem() {
  for (win::DropTargetRegistration& target : pane_targets_) target.Revoke();
  launcher_target_.Revoke();
  if (ole_ready_) OleUninitialize();
}

void ShellSubsystem::RegisterCommands(CommandRouter& router) {
  router.Register(command::kContextMenu, [this] { ContextMenuCommand(); });
  router.Register(command::kProperties, [this] { PropertiesCommand(); });
  router.Register(command::kDropToOtherApp, [this] { DropToOtherApp(); });
}

HWND ShellSubsystem::LineArea(TKVFLIST& pane) const { return links_.pane_window(pane).LineArea(); }

IDropTarget* ShellSubsystem::PaneDropTarget(PaneSide side) const { return pane_targets_[Index(side)].target(); }

void ShellSubsystem::InstallDropTargets(HWND) {
  // Drag and drop needs OLE on this thread; it stays up while the targets exist.
  if (!ole_ready_) ole_ready_ = SUCCEEDED(OleInitialize(nullptr));
  if (!ole_ready_) return;
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) {
    TKVFLIST& pane = form_.Pane(side);
    PaneWindow& window = links_.pane_window(pane);
    window.SetOnDragOut([this, &pane] { DragOut(pane); });
    pane_targets_[Index(side)].Register(
        window.hwnd(),
        {.over = [this, side](const win::FileDrop& drop, DWORD allowed) { return EffectOver(side, drop, allowed); },
         .dropped = [this, side](const win::FileDrop& drop, DWORD) { return DropOnPane(side, drop); }});
  }
  if (const HWND view = links_.launcher_view ? links_.launcher_view() : nullptr) {
    launcher_target_.Register(
        view,
        {.over = [](const win::FileDrop&,
                    DWORD allowed) { return allowed & DROPEFFECT_COPY ? DROPEFFECT_COPY : allowed & DROPEFFECT_LINK; },
         .dropped =
             [this](const win::FileDrop& drop, DWORD allowed) {
               SetForegroundWindow(form_.OwnerWindow());
               if (links_.drop_on_launcher) links_.drop_on_launcher(drop.paths);
               return allowed & DROPEFFECT_COPY ? DWORD{DROPEFFECT_COPY} : allowed & DROPEFFECT_LINK;
             }});
  }
}

std::vector<std::string> ShellSubsystem::EntryPaths(TKVFLIST& pane, size_t limit) const {
  std::vector<std::string> paths;
  for (int i = 0; i < pane.Count() && paths.size() < limit; ++i) {
    if (pane.Marked(i) && !pane.Item(i).IsParent()) paths.push_back(JoinPath(pane.Directory(), pane.Item(i).Name()));
  }
  if (!paths.empty()) return paths;
  const FileInfo* cursor = pane.CursorItem();
  if (cursor && !cursor->IsParent()) paths.push_back(JoinPath(pane.Directory(), cursor->Name()));
  return paths;
}

void ShellSubsystem::DragOut(TKVFLIST& pane) {
  if (pane.Count() == 0 || pane.ArcMode || pane.FtpMode) return;
  const std::vector<std::string> paths = EntryPaths(pane);
  if (paths.empty()) return;
  // With nothing marked the cursor entry is marked while it is dragged, and only then.
  const bool temporary = pane.MarkCount() == 0;
  if (temporary) {
    pane.SetMark(pane.Cursor, true);
    pane.Redraw();
  }
  if (on_drag_data) {
    IDataObject* data = win::CreateFileDataObject(paths, LineArea(pane));
    on_drag_data(data);
    data->Release();
  } else {
    win::DragFilesOut(paths, LineArea(pane));
  }
  if (temporary) {
    pane.ClearMarks();
    pane.Redraw();
  }
  pane.CountMarks();
  form_.RefreshPaneStatus(pane);
}

DWORD ShellSubsystem::EffectOver(PaneSide side, const win::FileDrop& drop, DWORD allowed) {
  TKVFLIST& pane = form_.Pane(side);
  // A pane is not its own target, and archive and FTP panes have no folder to drop into.
  if (drop.source && drop.source == LineArea(pane)) return DROPEFFECT_NONE;
  if (pane.ArcMode || pane.FtpMode || pane.Directory().empty()) return DROPEFFECT_NONE;
  const DWORD wanted = drop.keys & MK_SHIFT ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
  if (allowed & wanted) return wanted;
  return allowed & (DROPEFFECT_COPY | DROPEFFECT_MOVE);
}

DWORD ShellSubsystem::DropOnPane(PaneSide side, const win::FileDrop& drop) {
  SetForegroundWindow(form_.OwnerWindow());
  TCopyDlg question(drop.screen);
  if (question.RunModal(form_.OwnerWindow()) != IDOK) return DROPEFFECT_NONE;
  const bool move = question.choice() == TCopyDlg::kMove;
  const PaneSide other = Other(side);
  if (drop.source && drop.source == LineArea(form_.Pane(other))) {
    // From the other pane: the ordinary command, with its queue, its conflict dialog and its checks.
    form_.ActivatePane(other);
    links_.transfer(move ? 1 : 0);
  } else {
    CopyFromOutside(side, drop.paths, move);
  }
  form_.ActivatePane(side);
  // The source never deletes anything itself: a move was done here.
  return DROPEFFECT_COPY;
}

void ShellSubsystem::CopyFromOutside(PaneSide side, const std::vector<std::string>& paths, bool move) {
  TKVFLIST& pane = form_.Pane(side);
  const std::string target = pane.Directory();
  for (const std::string& path : paths) {
    if (SystemFileSystem().FolderExists(path) && PathInFolder(target, path)) {
      prompter_.Inform(std::string(links_.into_itself_text));
      return;
    }
  }
  resident_.BeginFileOperation();
  links_.shell_transfer(target, paths, move);
  // A move may have emptied a folder the other pane shows.
  const int changed = move ? PaneBit(PaneSide::kLeft) | PaneBit(PaneSide::kRight) : PaneBit(side);
  const int reread = changed & ~resident_.EndFileOperation(changed);
  for (PaneSide each : {PaneSide::kLeft, PaneSide::kRight}) {
    if (!(reread & PaneBit(each))) continue;
    form_.Pane(each).RefreshKeepMarks();
    form_.RefreshPaneStatus(form_.Pane(each));
  }
}

std::unique_ptr<win::ShellContextMenu> ShellSubsystem::ContextMenuOf(TKVFLIST& pane) {
  if (pane.Count() == 0 || pane.ArcMode || pane.FtpMode) return nullptr;
  return win::ShellContextMenu::For(form_.OwnerWindow(), EntryPaths(pane, kContextMenuLimit));
}

void ShellSubsystem::ShowMenuAt(TKVFLIST& pane, POINT client) {
  const FileInfo* cursor = pane.CursorItem();
  if (!cursor) return;
  ClientToScreen(LineArea(pane), &client);
  if (!form_.Settings().key_info.context_menu) {
    if (links_.pane_popup) links_.pane_popup(client);
    return;
  }
  if (pane.MarkCount() == 0 && cursor->IsParent()) return;
  std::unique_ptr<win::ShellContextMenu> menu = ContextMenuOf(pane);
  // A command of the menu may have changed the folder (delete, rename): the pane reads it again.
  if (!menu || !menu->Track(client)) return;
  pane.RefreshKeepMarks();
  form_.RefreshPaneStatus(pane);
}

void ShellSubsystem::ShowContextMenu(int x, int y) { ShowMenuAt(form_.ActiveList(), POINT{x, y}); }

void ShellSubsystem::ContextMenuCommand() {
  TKVFLIST& pane = form_.ActiveList();
  const FileInfo* cursor = pane.CursorItem();
  if (!cursor || cursor->IsParent()) return;
  // The key that asked for the menu would otherwise reach the menu as well.
  MSG pending;
  while (PeekMessageW(&pending, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  ShowMenuAt(pane, kKeyMenuPoint);
}

void ShellSubsystem::ShowProperties() {
  TKVFLIST& pane = form_.ActiveList();
  const FileInfo* cursor = pane.CursorItem();
  if (!cursor || cursor->IsParent() || pane.ArcMode || pane.FtpMode) return;
  const std::string path = JoinPath(pane.Directory(), cursor->Name());
  POINT at = kKeyMenuPoint;
  ClientToScreen(LineArea(pane), &at);
  std::unique_ptr<win::ShellContextMenu> menu = win::ShellContextMenu::For(form_.OwnerWindow(), {path});
  if (menu) menu->InvokeVerb("properties", at);
}

void ShellSubsystem::PropertiesCommand() {
  TKVFLIST& pane = form_.ActiveList();
  const FileInfo* cursor = pane.CursorItem();
  if (!cursor || pane.ArcMode || pane.FtpMode) return;
  win::ShowShellProperties(form_.OwnerWindow(), JoinPath(pane.Directory(), cursor->Name()));
}

std::vector<HWND> ShellSubsystem::DropTargetWindows() const {
  WindowSearch search{NoDropTexts(form_.Settings().info.no_drop), {}};
  EnumWindows(AddDropTarget, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void ShellSubsystem::DropToOtherApp() {
  TKVFLIST& pane = form_.ActiveList();
  const std::vector<HWND> windows = DropTargetWindows();
  std::vector<std::string> titles;
  for (HWND window : windows) titles.push_back(win::GetWindowTextUtf8(window));
  TAppChooserDlg chooser(titles);
  const bool chosen = chooser.RunModal(form_.OwnerWindow()) == IDOK && chooser.chosen() >= 0;
  if (chosen) {
    const HWND target = windows[static_cast<size_t>(chooser.chosen())];
    const std::vector<std::string> paths = EntryPaths(pane);
    RECT frame{};
    // The window may have closed while the chooser was open.
    if (!paths.empty() && IsWindow(target) && GetWindowRect(target, &frame)) {
      if (HGLOBAL block = win::MakeDropFilesGlobal(paths, POINT{frame.left, frame.top})) {
        // A window of another program gets a copy of the block; one of ours frees the block itself. A
        // program that has stopped answering does not stop this one.
        DWORD process = 0;
        GetWindowThreadProcessId(target, &process);
        DWORD_PTR answer = 0;
        const bool delivered = SendMessageTimeoutW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0,
                                                   SMTO_ABORTIFHUNG, kDropAnswerMs, &answer) != 0;
        if (delivered && process != GetCurrentProcessId()) GlobalFree(block);
        SetForegroundWindow(target);
      }
    }
  }
  pane.ClearMarks();
  pane.CountMarks();
  pane.Redraw();
  form_.RefreshPaneStatus(pane);
}

}  // namespace karvo
