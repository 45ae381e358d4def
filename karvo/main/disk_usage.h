// The disk-usage count: for each subfolder of a folder, the bytes of everything below it, reported while
// the count runs (past a threshold that grows with the sum) and at the end of each subfolder, with the
// size and share texts of the report list.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/directory.h"
#include "platform/text/number_format.h"

namespace karvo {

struct DiskUsageEvent {
  enum class Kind { kRowAdded, kProgress, kRowDone };
  Kind kind = Kind::kRowAdded;
  int row = 0;
  std::string folder;  // kRowAdded: the subfolder's name
  uint64_t bytes = 0;  // kProgress, kRowDone: the sum so far
};

inline constexpr uint64_t kDiskUsageFirstReport = 102400000;
inline constexpr uint64_t kDiskUsageReportStep = 10240000;

// Counts the subfolders of `folder` in enumeration order. Every entry below a subfolder counts with its
// size; folders are descended into, except linked ones (a junction may lead back up the tree). The count
// ends early when `stop` is set.
void CountDiskUsage(FolderService& folders, std::string_view folder,
                    const std::function<void(const DiskUsageEvent&)>& report, const std::atomic<bool>* stop = nullptr);

// The size column: the bytes in KB with two decimals and separators, "1,234.50KB".
std::string UsageSizeText(uint64_t bytes, const NumberStyle& style);
// The share column while counting ("12.34%") and at the end of a row (" 0.50%", "%5.2f%%"); "0.00%"
// when the disk's total is 0.
std::string UsageShareText(uint64_t bytes, uint64_t disk_total, const NumberStyle& style);
std::string FinalUsageShareText(uint64_t bytes, uint64_t disk_total, const NumberStyle& style);

}  // namespace karvo
