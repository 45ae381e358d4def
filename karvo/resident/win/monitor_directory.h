// One pane's folder watcher: a thread that waits for the system's change notices on the folder (not its
// subfolders) and posts a message to a window for each; it touches nothing else.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace karvo {

class TMonitorDirectory {
 public:
  // File and folder names, attributes, sizes and last-write times.
  static constexpr DWORD kFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                   FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                                   FILE_NOTIFY_CHANGE_LAST_WRITE;

  // Starts watching `folder` (UTF-8); each change posts `message` (WParam 0, LParam `side`) to `target`.
  TMonitorDirectory(HWND target, UINT message, const std::string& folder, int side);
  // Waits until the thread has tried to start watching, signals the stop and waits for its end.
  ~TMonitorDirectory();
  TMonitorDirectory(const TMonitorDirectory&) = delete;
  TMonitorDirectory& operator=(const TMonitorDirectory&) = delete;

  // The system refused to watch the folder (the thread has ended).
  bool Failed() const { return failed_; }
  // Blocks until the watch was set up or refused.
  void WaitStarted() const;
  const std::string& Folder() const { return folder_; }

 private:
  void Execute();

  HWND target_;
  UINT message_;
  std::string folder_;
  int side_;
  HANDLE stop_ = nullptr;  // manual reset, made before the thread starts
  std::atomic<bool> started_{false};
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

}  // namespace karvo
