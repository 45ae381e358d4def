// The disk-usage view (see disk_usage_dialog.h).
#include "karvo/main/win/disk_usage_dialog.h"

#include <commctrl.h>

#include "karvo/main/status_texts.h"
#include "karvo/main/win/drive_dialog_ids.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"

namespace karvo {
namespace {

// Timer ID for the delayed start. OnMessage handles WM_TIMER only for this ID and returns FALSE
// for any other ID.
constexpr UINT_PTR kStartTimer = 1;
constexpr UINT kStartDelayMs = 200;
// Private messages that the worker thread posts to the dialog. The WM_APP range keeps them clear
// of system and control messages.
constexpr UINT kEventsWaiting = WM_APP + 1;
constexpr UINT kCountEnded = WM_APP + 2;

// Inserts one report column. The wide copy of the caption lives until SendMessageW returns, and
// that is all the list view needs, since it copies the column text during the call.
void AddColumn(HWND list, int index, std::string_view caption, int width, int format) {
  std::wstring text = win::Wide(caption);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  column.fmt = format;
  column.cx = width;
  column.pszText = text.data();
  SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

// Reads at most 511 wide characters plus the terminator, so longer cell text comes back cut off.
// The zeroed buffer gives an empty string if the list fills nothing in.
std::string CellText(HWND list, int row, int column) {
  wchar_t buffer[512] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 512;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return win::Utf8(buffer);
}

}  // namespace

TDiskUsageDlg::TDiskUsageDlg(FolderService& folders, std::string folder, uint64_t disk_total, NumberStyle style)
    : Dialog(IDD_DISK_USAGE),
      folders_(folders),
      folder_(std::move(folder)),
      disk_total_(disk_total),
      style_(std::move(style)) {}

// The worker ends before the window goes.
TDiskUsageDlg::~TDiskUsageDlg() { StopCount(); }

HWND TDiskUsageDlg::List() const { return Item(IDC_DISK_USAGE_LIST); }

// Reads the rows back from the list control itself. It returns an empty vector while there is no
// window.
std::vector<std::array<std::string, 3>> TDiskUsageDlg::Rows() const {
  std::vector<std::array<std::string, 3>> rows;
  if (!hwnd()) return rows;
  const int count = static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row)
    rows.push_back({CellText(List(), row, 0), CellText(List(), row, 1), CellText(List(), row, 2)});
  return rows;
}

INT_PTR TDiskUsageDlg::OnMessage(UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_TIMER:
      if (wparam != kStartTimer) return FALSE;
      // The timer is used once. Killing it before StartCount matters because a second tick would
      // assign a new thread to a joinable worker_, and std::thread then calls std::terminate.
      KillTimer(hwnd(), kStartTimer);
      StartCount();
      return TRUE;
    case kEventsWaiting: TakeEvents(); return TRUE;
    case kCountEnded:
      // Drains the events queued before the worker posted its end message. Only then does
      // StopCount join the thread, which has already finished counting.
      TakeEvents();
      StopCount();
      EnableWindow(Item(IDOK), TRUE);
      return TRUE;
    default: return FALSE;
  }
}

bool TDiskUsageDlg::OnCommand(int id, int code) {
  // Stops and joins the worker before the base class ends the dialog. Closing therefore waits for
  // the worker, and no thread is left holding `this`.
  if (id == IDOK || id == IDCANCEL) StopCount();
  return Dialog::OnCommand(id, code);
}

// StopCount can run more than once. A second call finds the thread no longer joinable and only
// resets the flags.
void TDiskUsageDlg::OnDestroy() { StopCount(); }

void TDiskUsageDlg::OnInit() {
  win::SetWindowTextUtf8(hwnd(), status_texts::kDiskUsageCaption);
  HWND list = List();
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  AddColumn(list, 0, status_texts::kFolderColumn, 215, LVCFMT_LEFT);
  AddColumn(list, 1, status_texts::kSizeColumn, 100, LVCFMT_RIGHT);
  AddColumn(list, 2, status_texts::kShareColumn, 70, LVCFMT_RIGHT);
  EnableWindow(Item(IDOK), FALSE);
  // Set here, not in StartCount, so Counting() is already true during the 200 ms before the worker
  // starts.
  counting_ = true;
  SetTimer(hwnd(), kStartTimer, kStartDelayMs, nullptr);
}

// Clears the stop flag left by any earlier StopCount. The dialog handle is copied into the lambda
// so the end message goes to this window.
void TDiskUsageDlg::StartCount() {
  stop_ = false;
  HWND dialog = hwnd();
  worker_ = std::thread([this, dialog] {
    // Each event reaches Queue on the worker thread. The worker reads stop_ through the pointer
    // while the UI thread may set it, which is why stop_ is atomic.
    CountDiskUsage(
        folders_, folder_, [this](const DiskUsageEvent& event) { Queue(event); }, &stop_);
    // Posted once counting returns, whether the count finished or was stopped.
    PostMessageW(dialog, kCountEnded, 0, 0);
  });
}

// Runs on the worker thread. It posts a message only when the queue goes from empty to non-empty.
// For example, three events that arrive before the dialog runs cause one kEventsWaiting, and
// TakeEvents shows all three.
void TDiskUsageDlg::Queue(const DiskUsageEvent& event) {
  bool first;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    first = events_.empty();
    events_.push_back(event);
  }
  // Posted after the lock is released, so the UI thread never waits on the mutex while handling
  // the message.
  if (first) PostMessageW(hwnd(), kEventsWaiting, 0, 0);
}

void TDiskUsageDlg::TakeEvents() {
  std::deque<DiskUsageEvent> events;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping under the lock takes the whole batch at once. The list is then updated without the
    // lock held, so the worker is not blocked by drawing.
    events.swap(events_);
  }
  for (const DiskUsageEvent& event : events) Show(event);
  // Repaints the list at once after a batch rather than waiting for the next WM_PAINT. An empty
  // batch skips the repaint.
  if (!events.empty()) UpdateWindow(List());
}

void TDiskUsageDlg::Show(const DiskUsageEvent& event) {
  switch (event.kind) {
    // Inserts the row at the worker's index with placeholder cells. For a "." decimal separator
    // the share cell reads "0.00%".
    case DiskUsageEvent::Kind::kRowAdded: {
      std::wstring name = win::Wide(event.folder);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = event.row;
      item.pszText = name.data();
      SendMessageW(List(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
      SetCell(event.row, 1, "0KB");
      SetCell(event.row, 2, "0" + style_.decimal + "00%");
      break;
    }
    // While a row is still counting, the running size and share are shown. kRowDone replaces the
    // share with its final form.
    case DiskUsageEvent::Kind::kProgress:
      SetCell(event.row, 1, UsageSizeText(event.bytes, style_));
      SetCell(event.row, 2, UsageShareText(event.bytes, disk_total_, style_));
      break;
    case DiskUsageEvent::Kind::kRowDone:
      SetCell(event.row, 1, UsageSizeText(event.bytes, style_));
      SetCell(event.row, 2, FinalUsageShareText(event.bytes, disk_total_, style_));
      break;
  }
}

// Sets the text of one cell in a row that already exists. LVM_SETITEMTEXTW uses only iSubItem and
// pszText, so no mask is needed.
void TDiskUsageDlg::SetCell(int row, int column, const std::string& text) {
  std::wstring wide = win::Wide(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  SendMessageW(List(), LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void TDiskUsageDlg::StopCount() {
  // Raising the flag first lets the worker see it and return. Without it, the join would wait for
  // the whole count to finish.
  stop_ = true;
  if (worker_.joinable()) worker_.join();
  counting_ = false;
}

}  // namespace karvo
