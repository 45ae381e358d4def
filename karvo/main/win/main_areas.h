// What the main window's own parts (the status areas and drive bars, the key handling) use of it beyond
// the subsystems' context: the command path to register in, the panels they fill, the faces shown and the
// pane boundary.
#pragma once

#include "karvo/common/command_router.h"
#include "karvo/common/win/main_context.h"
#include "karvo/main/pane_split.h"
#include "karvo/main/win/panel_window.h"
#include "karvo/panes/win/pane_window.h"

namespace karvo {

class MainAreas : public MainContext {
 public:
  virtual CommandRouter& Commands() = 0;

  // The panels around the panes that the status and drive-bar subsystem fills.
  virtual PanelWindow& DriveStripPanel() = 0;
  virtual PanelWindow& DriveBarPanel(const TKVFLIST& pane) = 0;
  virtual PanelWindow& HeaderPanel(const TKVFLIST& pane) = 0;
  virtual PanelWindow& StatusPanel(const TKVFLIST& pane) = 0;
  // The band at the top that holds the command tool bar, and the window of each pane.
  virtual PanelWindow& ToolBandPanel() = 0;
  virtual PaneWindow& ListWindow(const TKVFLIST& pane) = 0;
  // The areas placed again after a bar was shown or hidden.
  virtual void RelayoutAreas() = 0;
  // Resident mode: closing only hides the window.
  virtual bool ResidentMode() const = 0;

  // Faces: the editor panel over the panes, the copy progress bar, back to the panes.
  virtual bool EditorPanelVisible() const = 0;
  virtual bool CopyBarShown() const = 0;
  virtual void ShowFilerView() = 0;

  virtual void SetSplit(SplitMove move) = 0;
  // The wide-active adjustment: the active pane gets the larger share.
  virtual void WideActiveAdjust() = 0;
  // True when the active pane listed an archive and now lists its folder again.
  virtual bool LeaveArchive() = 0;
};

}  // namespace karvo
