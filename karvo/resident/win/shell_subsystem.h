// Shell integration: the entries of a pane dragged out to other programs, files dropped on a pane
// (copied or moved into its folder) or on the launcher (registered as aliases), the shell's context menu
// and property sheet of the marked or cursor entries, and "他アプリへのドロップ", which hands files to a
// chosen window as if they had been dropped on it. Fills the shell role.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/common/pane_side.h"
#include "karvo/common/win/area_roles.h"
#include "platform/win/ole_drag.h"
#include "platform/win/shell_menu.h"

namespace karvo {

class CommandRouter;
class MainContext;
class PaneWindow;
class Prompter;

class ShellSubsystem final : public ShellRole {
 public:
  // What the shell integration uses of the other areas.
  struct Links {
    std::function<PaneWindow&(TKVFLIST& pane)> pane_window;
    // The ordinary copy (0) or move (1) of the active pane's marked entries into the opposite pane.
    std::function<void(int kind)> transfer;
    // The launcher's list (null while there is none) and the alias registration of dropped files.
    std::function<HWND()> launcher_view;
    std::function<void(const std::vector<std::string>& paths)> drop_on_launcher;
    // One shell file operation copying or moving `sources` into `target`, allowing undo; true on success.
    std::function<bool(const std::string& target, const std::vector<std::string>& sources, bool move)> shell_transfer;
    // The pane pop-up menu at a screen point ("Context" off).
    std::function<void(POINT screen)> pane_popup;
    // The copy command's refusal of a folder going into itself.
    std::string_view into_itself_text;
  };

  ShellSubsystem(MainContext& form, ResidentRole& resident, Prompter& prompter, Links links);
  ~ShellSubsystem() override;

  // "コンテキストメニュー", "プロパティ" and "他アプリへのドロップ".
  void RegisterCommands(CommandRouter& router);

  // --- ShellRole ---
  // Registers the drop targets of both panes and the launcher and the panes' drag out.
  void InstallDropTargets(HWND form) override;
  // Alt+Enter: the property sheet of the cursor entry, through its context menu.
  void ShowProperties() override;
  // The context menu of the active pane's marked entries (or cursor entry) at a point of its line area.
  void ShowContextMenu(int x, int y) override;

  // --- Operations (also for tests) ---
  // The full paths a drag or the context menu takes: the marked entries in pane order (up to `limit`),
  // else the cursor entry; empty on ".." or an empty pane.
  std::vector<std::string> EntryPaths(TKVFLIST& pane, size_t limit = SIZE_MAX) const;
  // A drag of the pane's entries out of it; the cursor entry alone is marked while it runs.
  void DragOut(TKVFLIST& pane);
  // The shell's menu of the active pane's entries, built but not shown; null when there is none.
  std::unique_ptr<win::ShellContextMenu> ContextMenuOf(TKVFLIST& pane);
  // "他アプリへのドロップ": the chooser, then the drop block sent to the chosen window.
  void DropToOtherApp();
  // The window list the chooser shows: top-level windows that accept files, without the no-drop ones.
  std::vector<HWND> DropTargetWindows() const;
  // The drop targets, as the drag loop reaches them (null before InstallDropTargets).
  IDropTarget* PaneDropTarget(PaneSide side) const;
  IDropTarget* LauncherDropTarget() const { return launcher_target_.target(); }
  // Called while a drag of ours runs: the data it carries (tests answer drag loops with it).
  std::function<void(IDataObject* data)> on_drag_data;

 private:
  static size_t Index(PaneSide side) { return side == PaneSide::kRight ? 1 : 0; }
  DWORD EffectOver(PaneSide side, const win::FileDrop& drop, DWORD allowed);
  DWORD DropOnPane(PaneSide side, const win::FileDrop& drop);
  void CopyFromOutside(PaneSide side, const std::vector<std::string>& paths, bool move);
  void ShowMenuAt(TKVFLIST& pane, POINT client);
  void ContextMenuCommand();
  void PropertiesCommand();
  HWND LineArea(TKVFLIST& pane) const;

  MainContext& form_;
  ResidentRole& resident_;
  Prompter& prompter_;
  Links links_;
  bool ole_ready_ = false;
  win::DropTargetRegistration pane_targets_[2];
  win::DropTargetRegistration launcher_target_;
};

}  // namespace karvo
