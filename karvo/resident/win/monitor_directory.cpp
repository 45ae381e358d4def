/*
 * Runs one watcher thread per folder; a manual-reset stop event ends it, and started_ tells
 * callers when the watch was set up or refused.
 */
#include "karvo/resident/win/monitor_directory.h"

#include "platform/win/wide.h"

namespace karvo {

TMonitorDirectory::TMonitorDirectory(HWND target, UINT message, const std::string& folder, int side)
    : target_(target), message_(message), folder_(folder), side_(side) {
  stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!stop_) {
    failed_ = true;
    // No thread is made, so started_ is set here to keep WaitStarted from spinning.
    started_ = true;
    return;
  }
  thread_ = std::thread([this] { Execute(); });
}

TMonitorDirectory::~TMonitorDirectory() {
  if (thread_.joinable()) {
    WaitStarted();
    SetEvent(stop_);
    thread_.join();
  }
  if (stop_) CloseHandle(stop_);
}

void TMonitorDirectory::WaitStarted() const {
  while (!started_.load()) Sleep(1);
}

void TMonitorDirectory::Execute() {
  const HANDLE notice = FindFirstChangeNotificationW(win::WidePath(folder_).c_str(), FALSE, kFilter);
  if (notice == INVALID_HANDLE_VALUE) failed_ = true;
  // failed_ is stored before started_, so a caller that sees started_ also sees the outcome.
  started_ = true;
  if (notice == INVALID_HANDLE_VALUE) return;
  const HANDLE handles[] = {notice, stop_};
  for (;;) {
    // Only index 0, the change notice, keeps the loop going.
    const DWORD woke = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    if (woke != WAIT_OBJECT_0) break;  // the stop, or the wait failed
    PostMessageW(target_, message_, 0, side_);
    // Re-arms the notice; changes made before the next wait may be merged into one post.
    if (!FindNextChangeNotification(notice)) break;
  }
  FindCloseChangeNotification(notice);
}

}  // namespace karvo
