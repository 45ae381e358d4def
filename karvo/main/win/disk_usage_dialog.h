// The disk-usage view "ディスク使用状況": a report list of the subfolders of a folder with their sizes
// and their share of the disk. 200 ms after it shows, a worker thread counts while the window stays
// responsive; OK is disabled until the count ends. Closing it stops the count.
#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "karvo/main/disk_usage.h"
#include "platform/directory.h"
#include "platform/win/dialog.h"

namespace karvo {

class TDiskUsageDlg final : public win::Dialog {
 public:
  TDiskUsageDlg(FolderService& folders, std::string folder, uint64_t disk_total, NumberStyle style);
  ~TDiskUsageDlg() override;

  bool Counting() const { return counting_; }
  // The list's rows: folder, size, share.
  std::vector<std::array<std::string, 3>> Rows() const;

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  void OnDestroy() override;
  INT_PTR OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  HWND List() const;
  void StartCount();
  void Queue(const DiskUsageEvent& event);
  void TakeEvents();
  void Show(const DiskUsageEvent& event);
  void SetCell(int row, int column, const std::string& text);
  void StopCount();

  FolderService& folders_;
  std::string folder_;
  uint64_t disk_total_;
  NumberStyle style_;
  bool counting_ = false;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::deque<DiskUsageEvent> events_;
};

}  // namespace karvo
