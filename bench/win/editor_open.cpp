// Opening a 100 MB Shift-JIS file in the editing control: time from the load call to the first paint
// against reading the same file into memory, peak working set against the file size, find speed over
// the whole text, and the time of one page of scrolling in the middle of the file.
#include <windows.h>
// after windows.h
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/win/sample_text.h"
#include "platform/edit/win/editor.h"
#include "platform/text/codepage.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"

namespace {

using Clock = std::chrono::steady_clock;
// 100 MiB. It is the size asked of WriteSampleText and the divisor for both the find speed and the
// peak memory ratio.
constexpr size_t kFileSize = 100u << 20;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Baseline for open_100mb_ratio: the time to open the file and read all of it into one string in
// reads of at most 64 MiB. The bytes are then dropped.
double ReadWholeFileMs(const std::wstring& path) {
  const auto start = Clock::now();
  karvo::win::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  LARGE_INTEGER size{};
  GetFileSizeEx(file.get(), &size);
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  // The loop ends when done reaches the size, or on a failed read or a read of zero bytes, so a
  // file that comes up short cannot loop forever.
  for (size_t done = 0; done < bytes.size(); done += read)
    if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 64u << 20)),
                  &read, nullptr) ||
        read == 0)
      break;
  return Ms(start, Clock::now());
}

// Top-level parent for the editor: 800 by 600 at the screen origin, shown without being activated.
class Host : public karvo::win::Window {
 public:
  Host() {
    CreateParams params;
    params.class_name = L"KarvoEditorBench";
    params.caption = "editor_open";
    params.x = params.y = 0;
    params.width = 800;
    params.height = 600;
    Create(params);
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
  }
};

}  // namespace

int main() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring path = std::wstring(temp) + L"karvo_editor_open_bench.txt";
  if (!karvo::bench::WriteSampleText(karvo::win::Utf8(path), kFileSize)) return 1;
  const std::string path_utf8 = karvo::win::Utf8(path);
  Host host;
  // This first read is not timed. It only brings the file into the cache before any timed side
  // runs.
  ReadWholeFileMs(path);  // warm the file cache for both sides
  double read_ms = 1e9, open_ms = 1e9, find_mb_s = 0, page_ms = 1e9;
  for (int run = 0; run < 3; ++run) {
    read_ms = std::min(read_ms, ReadWholeFileMs(path));
    // Each of the three runs gets a new editor, so every load starts empty. The best time of each
    // measure is kept.
    karvo::edit::TEditor editor;
    editor.Create(host.hwnd(), 0, 0, 780, 560);
    const auto start = Clock::now();
    if (!editor.Lines().LoadFromFile(path_utf8)) return 1;
    // UpdateWindow paints the view at once, so the timed span ends at the first paint rather than
    // at the load call.
    UpdateWindow(editor.view_hwnd());
    open_ms = std::min(open_ms, Ms(start, Clock::now()));

    const auto find_start = Clock::now();
    // The search text does not occur, so the find covers the whole text. A hit ends the program
    // with 1, since that speed would not cover the whole file.
    const bool found = editor.Find("not-in-the-text", karvo::edit::kSearchDown);
    const double find_ms = Ms(find_start, Clock::now());
    if (found) return 1;
    // For example, 100 MiB searched in 250 ms gives 400 MB/s.
    find_mb_s = std::max(find_mb_s, (kFileSize / 1048576.0) / (find_ms / 1000.0));

    editor.SetCaret(editor.LineCount() / 2, 0);
    // The jump to the middle line is painted before the timer starts, so only the page moves are
    // counted.
    UpdateWindow(editor.view_hwnd());
    constexpr int kPages = 100;
    const auto scroll_start = Clock::now();
    for (int i = 0; i < kPages; ++i) {
      // A Page Down key press sent straight to the view with a repeat count of 1. Each press is
      // painted before the next one.
      SendMessageW(editor.view_hwnd(), WM_KEYDOWN, VK_NEXT, 1);
      UpdateWindow(editor.view_hwnd());
    }
    page_ms = std::min(page_ms, Ms(scroll_start, Clock::now()) / kPages);
  }
  PROCESS_MEMORY_COUNTERS counters{sizeof counters};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  DeleteFileW(path.c_str());
  std::printf("open_100mb_ms %.1f\n", open_ms);
  std::printf("read_100mb_ms %.1f\n", read_ms);
  std::printf("open_100mb_ratio %.2f\n", open_ms / read_ms);
  // This is the process peak over all runs. It includes the 100 MiB string that ReadWholeFileMs
  // allocates.
  std::printf("peak_memory_ratio %.2f\n", static_cast<double>(counters.PeakWorkingSetSize) / kFileSize);
  std::printf("find_mb_per_s %.0f\n", find_mb_s);
  std::printf("scroll_page_ms %.2f\n", page_ms);
  return 0;
}
