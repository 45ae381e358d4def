// The entry points through which the main window drives the subsystems that own the other areas at
// start, first show, pane switches, timers and close. Each subsystem fills its own entry points; until
// it does, the default does nothing, so the main window's sequence stays whole and in order.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "karvo/settings/karvo_settings.h"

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

class MainSubsystems {
 public:
  virtual ~MainSubsystems() = default;

  // --- Creation of the main window ---
  virtual void ResetState() {}         // copy engine, monitors and flags
  virtual void LoadAliases() {}        // alias list and launcher
  virtual void BuildDriveButtons() {}  // DriveUpdateClick
  virtual void InstallDropTargets(HWND /*form*/) {}
  virtual void SetHelpFile(const std::string& /*path*/) {}
  virtual void PrepareEditor() {}  // command list, key settings, file types, print settings

  // --- First show ---
  // Loads the image plug-ins and answers the picture extensions (without dot).
  virtual std::vector<std::string> LoadImagePlugins(const std::string& /*folder*/) { return {}; }
  virtual void BuildToolBar() {}
  // Loads the key table; true when it was rebuilt (the external editor then gets its default).
  virtual bool LoadKeyTable() { return false; }
  virtual void SetTrayIcon(bool /*registered*/) {}
  // Column widths, scroll bars and per-extension colours of both panes, and every colour.
  virtual void ApplyPaneSettings(const KarvoSettings& /*settings*/) {}
  virtual void RecordDriveLastFolder(const std::string& /*folder*/) {}
  virtual void RecordDriveButtonRoots() {}
  virtual void SyncDriveBars() {}
  virtual void RefreshStatus(TKVFLIST& /*pane*/) {}
  virtual void RefreshToggleChecks() {}

  // --- While running ---
  virtual void OnPaneActivated(TKVFLIST& /*pane*/) {}  // drive button pressed, display and sort checks
  // While an alias is recorded: appends the command to the recording and answers true.
  virtual bool RecordAliasCommand(std::string_view /*command*/) { return false; }
  virtual void OnTimer(MainTimer /*timer*/) {}
  virtual void OnDeviceChange(WPARAM /*event*/) {}  // WM_DEVICECHANGE: drives came or went
  // Key preview: every message before it reaches a control; true when handled.
  virtual bool PreviewMessage(MSG& /*message*/) { return false; }
  virtual bool EditorModified() { return false; }
  virtual void ResetEditor() {}  // read-only, cleared, viewer label back
  virtual bool OperationBusy() { return false; }
  virtual void RequestCopyCancel() {}

  // --- Closing for good ---
  virtual void CloseHelpWindows() {}
  virtual void FreeDriveButtons() {}
  virtual int CallUpHotKeyCount() { return 0; }
  virtual void StopMonitors() {}
};

}  // namespace karvo
