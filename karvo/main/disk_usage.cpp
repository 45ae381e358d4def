// The disk-usage count (see disk_usage.h).
#include "karvo/main/disk_usage.h"

#include <memory>
#include <vector>

#include "platform/text/paths.h"

namespace karvo {
namespace {

// Entries with this attribute bit are links such as junctions; Add does not descend into folders
// that carry it.
constexpr uint32_t kAttrReparsePoint = 0x400;

bool IsDots(std::string_view name) { return name == "." || name == ".."; }

// Sums the tree below one subfolder for one report row; sum_ and threshold_ carry across every
// level of the recursion, so progress events show the running total of the whole row.
class SubfolderCount {
 public:
  SubfolderCount(FolderService& folders, int row, const std::function<void(const DiskUsageEvent&)>& report,
                 const std::atomic<bool>* stop)
      : folders_(folders), row_(row), report_(report), stop_(stop) {}

  uint64_t Run(const std::string& folder) {
    Add(folder);
    return sum_;
  }

 private:
  bool Stopped() const { return stop_ && stop_->load(); }

  // Depth-first: this level's subfolder names are collected and its enumeration closed before
  // descending. Once the sum passes the threshold a progress event goes out and the next threshold
  // is set one step above the sum: a sum of 102400500 against the first threshold of 102400000
  // reports and moves the threshold to 112640500.
  void Add(const std::string& folder) {
    std::unique_ptr<FolderEnumeration> items = folders_.Enumerate(folder);
    if (!items) return;
    std::vector<std::string> subfolders;
    FolderItem item;
    while (!Stopped() && items->Next(item)) {
      if (IsDots(item.name)) continue;
      if (item.attributes & kAttrFolder) {
        if (!(item.attributes & kAttrReparsePoint)) subfolders.push_back(item.name);
        continue;
      }
      sum_ += item.size;
      if (sum_ > threshold_) {
        report_({DiskUsageEvent::Kind::kProgress, row_, {}, sum_});
        threshold_ = sum_ + kDiskUsageReportStep;
      }
    }
    items.reset();  // one open enumeration per level at the most
    for (const std::string& name : subfolders) {
      if (Stopped()) return;
      Add(JoinPath(folder, name));
    }
  }

  FolderService& folders_;
  int row_;
  const std::function<void(const DiskUsageEvent&)>& report_;
  const std::atomic<bool>* stop_;
  uint64_t sum_ = 0;
  uint64_t threshold_ = kDiskUsageFirstReport;
};

// Share in hundredths of a percent; the long double product keeps bytes * 10000 from overflowing
// 64 bits. 5 GiB of a 100 GiB disk gives 500, shown as 5.00%. Both callers return early when
// disk_total is 0.
uint64_t ShareHundredths(uint64_t bytes, uint64_t disk_total) {
  return static_cast<uint64_t>(static_cast<long double>(bytes) * 10000 / disk_total);
}

}  // namespace

void CountDiskUsage(FolderService& folders, std::string_view folder,
                    const std::function<void(const DiskUsageEvent&)>& report, const std::atomic<bool>* stop) {
  std::unique_ptr<FolderEnumeration> items = folders.Enumerate(folder);
  if (!items) return;
  std::vector<std::string> subfolders;
  FolderItem item;
  while (items->Next(item)) {
    if ((item.attributes & kAttrFolder) && !IsDots(item.name)) subfolders.push_back(item.name);
  }
  items.reset();
  const std::string base(folder);
  for (size_t i = 0; i < subfolders.size(); ++i) {
    if (stop && stop->load()) return;
    const int row = static_cast<int>(i);
    report({DiskUsageEvent::Kind::kRowAdded, row, subfolders[i], 0});
    // A stopped count still ends the current row: Run returns the partial sum and kRowDone reports
    // it before the next loop check returns.
    const uint64_t sum = SubfolderCount(folders, row, report, stop).Run(JoinPath(base, subfolders[i]));
    report({DiskUsageEvent::Kind::kRowDone, row, {}, sum});
  }
}

std::string UsageSizeText(uint64_t bytes, const NumberStyle& style) {
  // Whole KB times 100 plus the remainder's hundredths, so bytes is never multiplied by 100 whole:
  // 1536 bytes gives 100 + 50 = 150, shown as 1.50KB.
  return GroupedHundredths(bytes / 1024 * 100 + bytes % 1024 * 100 / 1024, style) + "KB";
}

std::string UsageShareText(uint64_t bytes, uint64_t disk_total, const NumberStyle& style) {
  if (disk_total == 0) return "0" + style.decimal + "00%";
  return GroupedHundredths(ShareHundredths(bytes, disk_total), style) + "%";
}

std::string FinalUsageShareText(uint64_t bytes, uint64_t disk_total, const NumberStyle& style) {
  if (disk_total == 0) return "0" + style.decimal + "00%";
  return PaddedHundredths(ShareHundredths(bytes, disk_total), 5, style) + "%";
}

}  // namespace karvo
