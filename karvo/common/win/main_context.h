// What a subsystem may use of the main window: the two panes and which one is active, the log, the owner
// window for its dialogs, the settings and histories, the one command path and the alias recorder. The
// subsystems hold this interface, never the main window class itself.
#pragma once

#include <windows.h>

#include <string_view>

#include "karvo/common/log_pane.h"
#include "karvo/common/pane_side.h"

namespace karvo {

class TKVFLIST;
struct KarvoSettings;
struct SettingsServices;
struct HistoryLists;

class MainContext {
 public:
  virtual ~MainContext() = default;

  virtual HWND OwnerWindow() const = 0;

  // --- Panes ---
  virtual TKVFLIST& ActiveList() = 0;
  virtual TKVFLIST& OppositeList() = 0;
  virtual TKVFLIST& Pane(PaneSide side) = 0;
  virtual PaneSide ActiveSide() const = 0;
  virtual void ActivatePane(PaneSide side) = 0;
  // The pane's status areas and, for the active pane, the caption.
  virtual void RefreshPaneStatus(TKVFLIST& pane) = 0;

  // --- Log ---
  virtual LogPane& Log() = 0;
  // Appends one line and shows the end of the log.
  virtual void AppendLog(std::string_view line) = 0;

  // --- Copy bar ---
  // Widens the copy bar beside the log while a copy job runs (the bottom panel shows meanwhile).
  virtual void ShowCopyBar(bool shown) = 0;
  // The copy bar's window; `content` (a child of it) then covers it.
  virtual HWND CopyBarWindow() = 0;
  virtual void SetCopyBarContent(HWND content) = 0;
  // The main window's key handling, for the loops that process messages while an operation runs.
  virtual bool PreviewMessage(MSG& message) = 0;

  // --- Settings ---
  virtual KarvoSettings& Settings() = 0;
  virtual const SettingsServices& SettingsAccess() const = 0;
  // The command, copy destination, path and filter histories.
  virtual HistoryLists& Histories() = 0;

  // --- Commands ---
  // Runs a command by its name through the one command path; false when no command has that name.
  virtual bool InvokeCommand(std::string_view name) = 0;
  // While an alias is recorded: appends the command to the recording and answers true.
  virtual bool RecordAliasCommand(std::string_view command) = 0;
};

// The side a pane of the context is on.
inline PaneSide SideOf(MainContext& context, const TKVFLIST& pane) {
  return &pane == &context.Pane(PaneSide::kLeft) ? PaneSide::kLeft : PaneSide::kRight;
}

}  // namespace karvo
