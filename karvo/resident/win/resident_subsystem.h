// Resident mode and change monitoring: the task tray icon, the screen-edge call-up, and one folder
// watcher per pane whose notices re-read the pane half a second after the first one (later while a file
// operation runs, then once at its end).
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>

#include "karvo/common/pane_side.h"
#include "karvo/common/win/area_roles.h"
#include "karvo/resident/edge_poll.h"

namespace karvo {

class FolderService;
class MainContext;
class Prompter;
class TMonitorDirectory;
class TTaskTray;

class ResidentSubsystem final : public ResidentRole {
 public:
  // The message a watcher posts (LParam: 0 left pane, 1 right pane).
  static constexpr UINT kFolderChangedMessage = WM_USER + 256;
  static constexpr UINT kRefreshDelayMs = 500;
  // The longest a re-read waits while notices keep coming (doubled for each such re-read of one storm).
  static constexpr ULONGLONG kLongestWaitMs = 5000;
  // After a file operation of the program: how long its own notices take to come in.
  static constexpr UINT kSettleMs = 150;

  // operation_running: whether a file operation is changing files now.
  ResidentSubsystem(MainContext& form, FolderService& folders, Prompter& prompter,
                    std::function<bool()> operation_running);
  ~ResidentSubsystem() override;

  // ResidentRole.
  void SetTrayIcon(bool registered) override;
  void StopMonitors() override;
  void OnTimer(MainTimer timer) override;
  void RefreshUnwatched() override;
  void RestartMonitor(PaneSide side) override;
  void BeginFileOperation() override;
  int EndFileOperation(int changed_panes) override;

  // For tests: the watcher of a pane (null when none), the tray, the window receiving the notices.
  const TMonitorDirectory* Monitor(PaneSide side) const { return monitors_[Index(side)].get(); }
  TTaskTray* Tray() { return tray_.get(); }
  HWND NoticeWindow() const { return window_; }
  int Rereads(PaneSide side) const { return rereads_[Index(side)]; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static size_t Index(PaneSide side) { return side == PaneSide::kRight ? 1 : 0; }
  void OnFolderChanged(PaneSide side);
  void DelayedRefresh(PaneSide side);
  void StopRefreshTimer(PaneSide side);
  // Takes in the notices the watchers posted and this window has not handled yet.
  void TakePostedNotices();
  void ShowMainWindow(bool restore);
  void PollScreenEdge();
  void EnsureTray();

  MainContext& form_;
  FolderService& folders_;
  Prompter& prompter_;
  std::function<bool()> operation_running_;
  HWND window_ = nullptr;
  std::array<std::unique_ptr<TMonitorDirectory>, 2> monitors_;
  std::array<bool, 2> unwatched_{};  // the pane's folder cannot be watched
  std::array<bool, 2> timer_running_{};
  std::array<ULONGLONG, 2> burst_started_{};
  std::array<ULONGLONG, 2> last_notice_{};
  std::array<int, 2> storm_{};  // re-reads forced while notices kept coming
  std::array<int, 2> rereads_{};
  int deferred_bits_ = 0;           // 1 left, 2 right: a re-read waits for the operation's end
  int changed_bits_ = 0;            // the panes the running operation changed
  int operation_depth_ = 0;         // file operations running, one inside another
  std::array<bool, 2> settling_{};  // the re-read after an operation waits for its notices
  EdgePoll edge_;
  std::unique_ptr<TTaskTray> tray_;
  HMENU tray_menu_ = nullptr;
};

}  // namespace karvo
