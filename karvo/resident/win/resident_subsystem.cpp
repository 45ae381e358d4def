#include "karvo/resident/win/resident_subsystem.h"

#include <algorithm>

#include "karvo/common/win/main_context.h"
#include "karvo/panes/kvflist.h"
#include "karvo/resident/win/monitor_directory.h"
#include "karvo/resident/win/task_tray.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/directory.h"
#include "platform/prompter.h"
#include "platform/text/paths.h"

namespace karvo {

namespace {

constexpr wchar_t kWindowClass[] = L"KarvoResident";
constexpr UINT kShowCommand = 1;
constexpr UINT kExitResidentCommand = 2;
constexpr char kNetFolder[] = "<NET>";

UINT_PTR TimerOf(PaneSide side) { return side == PaneSide::kRight ? 2 : 1; }

}  // namespace

ResidentSubsystem::ResidentSubsystem(MainContext& form, FolderService& folders, Prompter& prompter,
                                     std::function<bool()> operation_running)
    : form_(form), folders_(folders), prompter_(prompter), operation_running_(std::move(operation_running)) {
  static const ATOM registered = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kWindowClass;
    return RegisterClassW(&window_class);
  }();
  (void)registered;
  // The watchers' notices and the re-read timers arrive here, on the user-interface thread.
  window_ =
      CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
}

ResidentSubsystem::~ResidentSubsystem() {
  StopMonitors();
  tray_.reset();
  if (tray_menu_) DestroyMenu(tray_menu_);
  if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK ResidentSubsystem::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<ResidentSubsystem*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<ResidentSubsystem*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self && message == kFolderChangedMessage) {
    self->OnFolderChanged(lparam ? PaneSide::kRight : PaneSide::kLeft);
    return 0;
  }
  if (self && message == WM_TIMER) {
    self->DelayedRefresh(wparam == TimerOf(PaneSide::kRight) ? PaneSide::kRight : PaneSide::kLeft);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// ---- change monitoring

void ResidentSubsystem::RestartMonitor(PaneSide side) {
  TKVFLIST& pane = form_.Pane(side);
  const std::string folder = pane.Directory();
  const size_t index = Index(side);
  if (folder == kNetFolder) {
    // The network list is no folder: nothing to watch, so it is re-read after operations instead.
    monitors_[index].reset();
    unwatched_[index] = true;
    return;
  }
  if (folder.empty() || (folder[0] != '\\' && !pane.DriveReady(folder))) return;
  if (!folders_.SetCurrentFolder(folder)) return;  // the old watcher stays
  monitors_[index].reset();
  StopRefreshTimer(side);  // the new folder has just been read
  std::string watched = StripTailYen(folder);
  if (watched.size() < 3) watched += '\\';  // "C:" alone would mean that drive's current folder
  monitors_[index] =
      std::make_unique<TMonitorDirectory>(window_, kFolderChangedMessage, watched, side == PaneSide::kRight ? 1 : 0);
  monitors_[index]->WaitStarted();
  unwatched_[index] = monitors_[index]->Failed();
}

void ResidentSubsystem::StopMonitors() {
  for (auto& monitor : monitors_) monitor.reset();
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) StopRefreshTimer(side);
}

// The re-read follows when the folder has been quiet for 500 ms: each notice of a burst moves it on,
// so a flood of changes costs one re-read at its end. A folder that never rests is still re-read, after
// 5 seconds, then after 10, 20 and 40 while the storm goes on (each re-read of a busy folder costs).
void ResidentSubsystem::OnFolderChanged(PaneSide side) {
  const size_t index = Index(side);
  const ULONGLONG now = GetTickCount64();
  last_notice_[index] = now;
  if (settling_[index]) return;  // the re-read after the operation's end is still to come
  const ULONGLONG longest = kLongestWaitMs << std::min(storm_[index], 3);
  if (timer_running_[index] && now - burst_started_[index] >= longest) return;
  if (!timer_running_[index]) burst_started_[index] = now;
  timer_running_[index] = true;
  SetTimer(window_, TimerOf(side), kRefreshDelayMs, nullptr);  // (re)starts the quiet period
}

void ResidentSubsystem::StopRefreshTimer(PaneSide side) {
  const size_t index = Index(side);
  if (!timer_running_[index]) return;
  KillTimer(window_, TimerOf(side));
  timer_running_[index] = false;
  settling_[index] = false;
}

void ResidentSubsystem::DelayedRefresh(PaneSide side) {
  deferred_bits_ |= PaneBit(side);
  // While files change the timer keeps ticking; the operation's end re-reads.
  if (operation_depth_ > 0 || (operation_running_ && operation_running_())) return;
  // Notices still coming: the storm goes on and the next wait is longer.
  const size_t index = Index(side);
  if (!settling_[index])
    storm_[index] = GetTickCount64() - last_notice_[index] < kRefreshDelayMs ? storm_[index] + 1 : 0;
  TKVFLIST& pane = form_.Pane(side);
  TKVFLIST& other = form_.Pane(OtherSide(side));
  pane.RefreshKeepMarks();
  ++rereads_[Index(side)];
  if (other.Directory() == pane.Directory()) {
    other.RefreshKeepMarks();
    ++rereads_[Index(OtherSide(side))];
    deferred_bits_ &= ~PaneBit(OtherSide(side));
    StopRefreshTimer(OtherSide(side));
  }
  deferred_bits_ &= ~PaneBit(side);
  StopRefreshTimer(side);
  form_.RefreshPaneStatus(form_.ActiveList());
  form_.RefreshPaneStatus(form_.OppositeList());
}

void ResidentSubsystem::BeginFileOperation() {
  if (operation_depth_++ > 0) return;
  deferred_bits_ = 0;
  changed_bits_ = 0;
}

// The operation's own changes reach the watchers a little after it ends (tens of milliseconds, more on a
// busy machine). Re-reading a watched pane at once would read it again when they come; so a watched pane
// that changed, or had notices, is re-read once when the operation's notices have settled, and the
// notices of that wait are covered by it. Panes without a watcher are re-read at once.
int ResidentSubsystem::EndFileOperation(int changed_panes) {
  if (operation_depth_ == 0) return 0;
  changed_bits_ |= changed_panes;
  if (--operation_depth_ > 0) return changed_panes;  // the outermost end re-reads
  TakePostedNotices();
  int handled = 0;
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) {
    const size_t index = Index(side);
    const bool pending = ((changed_bits_ | deferred_bits_) & PaneBit(side)) || timer_running_[index];
    if (!pending || unwatched_[index] || !monitors_[index]) continue;
    settling_[index] = true;
    timer_running_[index] = true;
    SetTimer(window_, TimerOf(side), kSettleMs, nullptr);
    handled |= PaneBit(side);
  }
  const std::array<int, 2> before = rereads_;
  RefreshUnwatched();
  return handled | (rereads_[0] != before[0] ? 1 : 0) | (rereads_[1] != before[1] ? 2 : 0);
}

void ResidentSubsystem::TakePostedNotices() {
  MSG message;
  while (PeekMessageW(&message, window_, kFolderChangedMessage, kFolderChangedMessage, PM_REMOVE))
    OnFolderChanged(message.lParam ? PaneSide::kRight : PaneSide::kLeft);
}

void ResidentSubsystem::RefreshUnwatched() {
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) {
    if (!unwatched_[Index(side)]) continue;
    form_.Pane(side).RefreshKeepMarks();
    ++rereads_[Index(side)];
  }
}

// ---- call-up: the screen edges and the tray

void ResidentSubsystem::OnTimer(MainTimer timer) {
  switch (timer) {
    case MainTimer::ScreenEdge: PollScreenEdge(); break;
    case MainTimer::UpdateLeft: DelayedRefresh(PaneSide::kLeft); break;
    case MainTimer::UpdateRight: DelayedRefresh(PaneSide::kRight); break;
    default: break;
  }
}

void ResidentSubsystem::PollScreenEdge() {
  POINT at{};
  if (!GetCursorPos(&at)) return;
  const bool hit = PointerAtTrigger(form_.Settings().key_info.screen_edges, at.x, at.y, GetSystemMetrics(SM_CXSCREEN),
                                    GetSystemMetrics(SM_CYSCREEN));
  if (edge_.Tick(hit)) ShowMainWindow(false);
}

void ResidentSubsystem::ShowMainWindow(bool restore) {
  HWND main = form_.OwnerWindow();
  if (!main) return;
  ShowWindow(main, restore || IsIconic(main) ? SW_RESTORE : SW_SHOWNORMAL);
  SetForegroundWindow(main);
}

void ResidentSubsystem::EnsureTray() {
  if (tray_) return;
  tray_ = std::make_unique<TTaskTray>(form_.OwnerWindow());
  tray_->SetTipString("KARVO");
  HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  tray_->SetIcon(icon ? icon : LoadIconW(nullptr, IDI_APPLICATION));
  tray_->OnDblClick = [this](int) { ShowMainWindow(true); };
  tray_menu_ = CreatePopupMenu();
  AppendMenuW(tray_menu_, MF_STRING, kShowCommand, L"KARVOを表示(&S)");
  AppendMenuW(tray_menu_, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(tray_menu_, MF_STRING, kExitResidentCommand, L"KARVOの常駐終了(&Q)");
  SetMenuDefaultItem(tray_menu_, kShowCommand, FALSE);
  tray_->PopupMenuR = tray_menu_;
  tray_->OnMenuCommand = [this](UINT command) {
    if (command == kShowCommand) ShowMainWindow(true);
    if (command == kExitResidentCommand) form_.InvokeCommand("KARVOの常駐終了");
  };
}

void ResidentSubsystem::SetTrayIcon(bool registered) {
  if (!registered && !tray_) return;
  EnsureTray();
  try {
    tray_->SetRegistered(registered);
  } catch (const std::exception& e) {
    prompter_.Ask({e.what(), "KARVO", PromptIcon::Error, PromptButtons::Ok});
  }
}

}  // namespace karvo
