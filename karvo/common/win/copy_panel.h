// The copy bar of the bottom panel while a job runs: the file and folder being copied, the per-file and
// per-job progress bars, the megabyte counter, the queue count ("S:" + count) and the cancel button
// ("中止", "中止処理中..." while a cancel is under way).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/win/window.h"

namespace karvo {

inline constexpr std::string_view kCancelCaption = "中止";
inline constexpr std::string_view kCancellingCaption = "中止処理中...";

class CopyPanel final : public win::Window {
 public:
  // A child of `parent` (the main window's copy bar) that fills it.
  bool Create(HWND parent);
  void SetOnCancel(std::function<void()> on_cancel) { on_cancel_ = std::move(on_cancel); }

  void SetFile(std::string_view name);    // CopyFileLabel
  void SetFolder(std::string_view path);  // CopyFoldaLabel
  void SetFileProgress(int percent);      // CopyBar, 0-100
  void SetJobRange(int elements);         // TotalCopyBar's maximum
  void SetJobProgress(int elements);      // TotalCopyBar
  void SetMegabytes(std::string_view text);
  void SetQueue(std::string_view label);  // StockLbl
  void SetCancelCaption(std::string_view caption);
  void Reset();  // bars at 0, labels empty, "中止"

  std::string CancelCaption() const;
  std::string QueueLabel() const;
  std::string FileLabel() const;
  int FileProgress() const;
  int JobProgress() const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void Layout(int width, int height);

  HWND file_ = nullptr;
  HWND folder_ = nullptr;
  HWND file_bar_ = nullptr;
  HWND job_bar_ = nullptr;
  HWND megabytes_ = nullptr;
  HWND queue_ = nullptr;
  HWND cancel_ = nullptr;
  std::function<void()> on_cancel_;
};

}  // namespace karvo
