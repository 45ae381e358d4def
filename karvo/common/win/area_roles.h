// The areas of the main window that subsystems own, each as the role its owner fills: the main window
// and the other subsystems reach an area only through its role. The main window's own roles and the
// wiring of all of them are in karvo/main/win/main_roles.h; roles whose area is not built yet are filled
// by UnbuiltAreas (karvo/main/win/unbuilt_areas.h), which lists them in one place.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "karvo/common/modifiers.h"
#include "karvo/common/pane_side.h"

namespace karvo {

class TKVFLIST;

// The timers of the main window, by owner.
enum class MainTimer : UINT_PTR {
  ScreenEdge = 1,   // Timer1: screen-edge activation in resident mode
  UpdateLeft = 2,   // FUpdateL: one-shot refresh of the left pane after a folder-change notice
  UpdateRight = 3,  // FUpdateR
  Copy = 4,         // CopyTimer: the copy queue
  Free = 5,         // FreeTimer: one-shot deferred switch of the tree view
  Alias = 6,        // AliasTimer: blinking of the record button while recording
};

// The file operations: the commands that change files and the copy queue.
class FileOperationsRole {
 public:
  virtual ~FileOperationsRole() = default;
  virtual void ResetState() = 0;  // creation: queue and flags
  // True while an operation changes files (the close sequence waits; the monitors defer).
  virtual bool OperationBusy() = 0;
  virtual void RequestCopyCancel() = 0;
  virtual void OnCopyTimer() = 0;
};

// The alias language, the recorder and opening the cursor item.
class AliasesRole {
 public:
  virtual ~AliasesRole() = default;
  virtual void LoadAliases() = 0;
  // While an alias is recorded: appends the command to the recording and answers true.
  virtual bool RecordAliasCommand(std::string_view command) = 0;
  virtual std::vector<std::string> AliasNames() = 0;
  virtual void RunAlias(std::string_view name) = 0;
  // Enter on the cursor entry: 1 when it was an archive now listed in the pane.
  virtual int OpenCursorItem() = 0;
  // A double click on the active pane's cursor entry.
  virtual void OpenOnDoubleClick() = 0;
  virtual void OnAliasTimer() = 0;
};

// The alias launcher panel.
class LauncherRole {
 public:
  virtual ~LauncherRole() = default;
  virtual bool LauncherMode() = 0;
  virtual bool LauncherHasItems() = 0;
  // Whether the panel has anything to show; a launcher not built takes no room even when set to show.
  virtual bool LauncherHasContent() = 0;
  virtual void StartLauncherMode() = 0;
  // The launcher's window, made inside the main window's panel `panel` when the areas are created; null
  // when there is none.
  virtual HWND CreateLauncherWindow(HWND panel) = 0;
  // The menu bar of launcher mode (AliasMenu), made and owned by the menus; launcher mode shows it in place
  // of the main menu.
  virtual void SetLauncherMenu(HMENU menu) = 0;
  // The list takes the launcher colours of the settings ("Alias", "AliasBk").
  virtual void ApplyLauncherColors() = 0;
  // The aliases of the launcher's selected group: the items of the "エイリアス" menu.
  virtual std::vector<std::string> LauncherAliasNames() = 0;
};

// The text face (viewer and editor) and grep.
class TextFaceRole {
 public:
  virtual ~TextFaceRole() = default;
  virtual void PrepareEditor() = 0;  // command list, key settings, file types, print settings
  virtual bool EditorModified() = 0;
  virtual void ResetEditor() = 0;  // read-only, cleared, viewer label back
  virtual bool EditorEditable() = 0;
  virtual void EditorDeleteLine() = 0;
  virtual bool ViewerKey(unsigned code, const Modifiers& modifiers) = 0;  // true when the viewer took it
  // A command of the text face's menu (WM_COMMAND of the main window); true when it was one.
  virtual bool MenuCommand(unsigned id) = 0;
  virtual bool GrepRunning() = 0;
  virtual void StopGrep() = 0;
  // The file types' stored settings changed (a colour scheme): read them again; the applied type shows them.
  virtual void ReloadFileTypes() = 0;
};

// The picture face and the image plug-ins.
class PictureFaceRole {
 public:
  virtual ~PictureFaceRole() = default;
  // Loads the image plug-ins and answers the picture extensions (without dot).
  virtual std::vector<std::string> LoadImagePlugins(const std::string& folder) = 0;
  virtual bool PictureShown() = 0;
  // Whether a file of that name (its extension) is shown as a picture.
  virtual bool IsPictureFile(std::string_view name) = 0;
  // Opens the picture face on a file; `name` is the entry's name shown in the view bar.
  virtual void ShowPicture(const std::string& path, const std::string& name) = 0;
  // A key while the picture face is shown; true when it used it.
  virtual bool PictureKey(unsigned code, const Modifiers& modifiers) = 0;
  // The face is left (the filer comes back): the picture is dropped, the menu restored.
  virtual void ResetPicture() = 0;
};

// Drag and drop, the shell's context menu and properties.
class ShellRole {
 public:
  virtual ~ShellRole() = default;
  virtual void InstallDropTargets(HWND form) = 0;
  virtual void ShowProperties() = 0;
  virtual void ShowContextMenu(int x, int y) = 0;
};

// Resident mode, the tray and the folder change monitors.
class ResidentRole {
 public:
  virtual ~ResidentRole() = default;
  virtual void SetTrayIcon(bool registered) = 0;
  virtual void StopMonitors() = 0;
  virtual void OnTimer(MainTimer timer) = 0;  // ScreenEdge, UpdateLeft, UpdateRight
  // Re-reads the panes whose folders cannot be watched, after an operation changed files.
  virtual void RefreshUnwatched() = 0;
  // The pane's folder changed: its watcher follows.
  virtual void RestartMonitor(PaneSide side) = 0;
  // Around an operation that changes files: re-reads wait for its end. The end is told which panes'
  // folders the operation changed (1 left, 2 right); it answers the panes it re-reads or will re-read
  // once the operation's notices are in, so that the operation does not read them again. Operations may
  // nest: only the outermost end re-reads.
  virtual void BeginFileOperation() = 0;
  virtual int EndFileOperation(int changed_panes) = 0;
};

// The main menu, the pane pop-up menu, the command tool bar, the menus' check marks and the help window.
class ToolBarRole {
 public:
  virtual ~ToolBarRole() = default;
  // The creation step after the window exists: the main menu goes on it.
  virtual void AttachMenus() = 0;
  // WM_COMMAND, WM_INITMENUPOPUP and WM_CONTEXTMENU of the main window; true when handled.
  virtual bool OnFormMessage(UINT message, WPARAM wparam, LPARAM lparam) = 0;
  virtual void BuildToolBar() = 0;
  virtual void RefreshToggleChecks() = 0;
  virtual void SetHelpFile(const std::string& path) = 0;
  virtual void CloseHelpWindows() = 0;
};

// Folder navigation: the previous folders and the folder tree.
class NavigationRole {
 public:
  virtual ~NavigationRole() = default;
  virtual bool TreeViewShown() = 0;
  // The copy command waits for the tree to choose its destination: the program may not close meanwhile.
  virtual bool TreeSelectionActive() = 0;
  virtual void RecordPreviousFolder(const std::string& folder) = 0;
  virtual void OnFreeTimer() = 0;
};

// Archives listed in the panes.
class ArchivePanesRole {
 public:
  virtual ~ArchivePanesRole() = default;
  // Enter or the parent-folder command while the active pane lists an archive: moves between its inner
  // folders or leaves it; true when the pane took the key.
  virtual bool EnterInArchivePane() = 0;
  // Leaves the archive the active pane lists (Esc, exit, drive change); false when it lists none.
  virtual bool LeaveArchive() = 0;
  // The pane's folder changed: an archive it listed is left, and its temporary folder emptied.
  virtual void FolderChanged(TKVFLIST& pane) = 0;
  // Copy (0) or move (1) of the active pane's marked entries when either pane lists an archive and the
  // archive side is concerned; false when the folder-to-folder copy applies.
  virtual bool Transfer(int kind, const std::string& destination) = 0;
  // Deletes the marked entries of an archive pane; false when the active pane lists no archive.
  virtual bool Delete() = 0;
};

// FTP panes.
class FtpRole {
 public:
  virtual ~FtpRole() = default;
  virtual void LeaveFtpMode() = 0;
  // Enter in an archive or FTP pane; true when that pane took it.
  virtual bool EnterInSpecialPane() = 0;
  // Makes folder `name` in an FTP pane's current remote folder; true when the server made it.
  virtual bool MakeFolder(TKVFLIST& pane, const std::string& name) = 0;
  // Copy or move of the active pane's marked entries when one of the panes lists an FTP folder: a
  // download into `destination` from an active FTP pane, else an upload into the opposite FTP pane.
  virtual void TransferMarked(bool move, const std::string& destination) = 0;
  // Deletes the marked entries of an FTP pane on the server, after the user's consent.
  virtual void DeleteMarked(TKVFLIST& pane) = 0;
};

}  // namespace karvo
