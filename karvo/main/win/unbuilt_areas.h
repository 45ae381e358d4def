// The roles whose areas are not built yet, in one list: each answers as an absent area would (nothing
// shown, nothing running, nothing recorded). An area that lands takes its role out of here and wires
// its own object in ProgramSubsystems.
#pragma once

#include "karvo/common/win/main_context.h"
#include "karvo/main/win/main_roles.h"

namespace karvo {

class UnbuiltAreas final : public ResidentRole, public ToolBarRole, public FtpRole {
 public:
  explicit UnbuiltAreas(MainContext& form) : form_(form) {}

  // Fills the roles of `roles` that this object stands for.
  void FillRoles(MainRoles& roles);

  // Resident mode and monitors: no tray, no monitors. Without monitors the opposite pane is re-read after
  // a change when it shows the active pane's folder.
  void SetTrayIcon(bool) override {}
  void StopMonitors() override {}
  void OnTimer(MainTimer) override {}
  void RefreshUnwatched() override;
  void RestartMonitor(PaneSide) override {}
  void BeginFileOperation() override {}
  int EndFileOperation(int) override {
    RefreshUnwatched();
    return 0;
  }
  // Tool bar, menus and help.
  void AttachMenus() override {}
  bool OnFormMessage(UINT, WPARAM, LPARAM) override { return false; }
  void BuildToolBar() override {}
  void RefreshToggleChecks() override {}
  void SetHelpFile(const std::string&) override {}
  void CloseHelpWindows() override {}
  // FTP (the program wires FtpSubsystem; tests of other areas keep this): no FTP panes.
  void LeaveFtpMode() override {}
  bool EnterInSpecialPane() override { return false; }
  bool MakeFolder(TKVFLIST&, const std::string&) override { return false; }
  void TransferMarked(bool, const std::string&) override {}
  void DeleteMarked(TKVFLIST&) override {}

 private:
  MainContext& form_;
};

}  // namespace karvo
