// Benchmark of painting a pane of 100,000 entries through the pane window's own paint path into a
// memory bitmap: one full repaint of a page of 60 rows, and one one-line scroll (the picture moved by a
// line, then only the exposed row drawn). Baseline: the bare text output of the same 60 names.
// Shell icons are off (fixed glyphs); a cached shell icon costs the same image-list draw as a glyph.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "karvo/panes/kvflist.h"
#include "karvo/panes/win/pane_window.h"
#include "platform/win/wide.h"

namespace {

using namespace karvo;
using Timer = std::chrono::steady_clock;

// The pane holds the ".." entry plus 99,999 generated entries. kRounds is odd, so the median index
// 301 / 2 = 150 is the middle of the sorted times.
constexpr int kEntries = 100'000;
constexpr int kRows = 60;
constexpr int kRounds = 301;

// Every prompt is answered Ok at once, so nothing the pane does can wait on a dialog while it is
// being timed.
class NoPrompts final : public Prompter {
 public:
  PromptAnswer Ask(const Prompt&) override { return PromptAnswer::Ok; }
};

// Item 0 is "..". Items 1 to 499 are folders with size 0 and no extension, and the rest are files.
// Every tenth name takes the Japanese prefix, so some rows need non-ASCII text. For example, i =
// 1234 gives "Report_1234.cpp" (1234 % 9 = 1), size 1234 * 7919, and archive without read-only
// (1234 % 17 = 10).
std::vector<FileInfo> Entries() {
  static const char* const kExts[] = {"txt", "cpp", "h", "jpg", "lzh", "doc", "exe", "ini", "dat"};
  std::vector<FileInfo> items;
  items.reserve(kEntries);
  items.push_back(FileInfo("..", 0, kAttrFolder, 0x5A2C6000));
  for (int i = 1; i < kEntries; ++i) {
    const bool folder = i < 500;
    std::string name = i % 10 == 0 ? "資料_" : "Report_";
    name.append(std::to_string(i));
    if (!folder) name.append(".").append(kExts[i % 9]);
    const uint32_t attr = folder ? kAttrFolder : (kAttrArchive | (i % 17 == 0 ? kAttrReadOnly : 0u));
    items.emplace_back(name, folder ? 0 : static_cast<uint64_t>(i) * 7919, attr, 0x5A2C6000 + (i % 2000));
  }
  return items;
}

// Takes the vector by value, so the caller's order is untouched. For an even count it answers the
// upper of the two middle values.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Each round gets its own index, so the step can vary its input from round to round. Only the step
// itself lies inside the steady_clock interval.
template <typename Step>
double MedianMicroseconds(Step step) {
  std::vector<double> times;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Timer::now();
    step(round);
    times.push_back(std::chrono::duration<double, std::micro>(Timer::now() - start).count());
  }
  return Median(times);
}

}  // namespace

int main() {
  NoPrompts prompter;
  NetworkStatus status;
  TKVFLIST pane({SystemFolders(), SystemDrives(), SystemNetwork(), prompter, SystemClock(), status});
  pane.Initialising = false;
  HWND parent = CreateWindowExW(0, L"STATIC", L"paint", WS_POPUP, 0, 0, 900, 2000, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  PaneWindow view(pane);
  if (!parent || !view.Create(parent)) {
    std::fprintf(stderr, "no pane window\n");
    return 1;
  }
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"ＭＳ Ｐゴシック");
  view.SetFont(font, 12);
  PaneDisplay display;
  display.fixed_icon = true;
  view.ApplyDisplay(display);
  pane.SetDirectory("C:\\bench");
  pane.SetEntries(Entries());
  pane.SortEntries();
  // Grow the window until the line area holds exactly a page of 60 rows.
  int height = 60 * pane.LineHeight + 80;
  for (int tries = 0; tries < 4 && pane.LinesPerPage() != kRows; ++tries) {
    SetWindowPos(view.hwnd(), nullptr, 0, 0, 800, height, SWP_NOZORDER);
    height += (kRows - pane.LinesPerPage()) * pane.LineHeight;
  }
  // The bitmap has the size of the line area, so PaintLines draws the same pixels it would draw on
  // screen.
  const RECT area = view.LineAreaRect();
  const int width = area.right - area.left;
  const int rows_height = kRows * pane.LineHeight;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, area.bottom - area.top);
  SelectObject(memory, bitmap);

  // The modulo keeps TopLine inside the scroll range. Round 3 gives TopLine 2991 and the cursor at
  // 2994, so the cursor row moves down the page each round and its highlight is part of the cost.
  const int max_top = pane.MaxTopLine();
  const double full = MedianMicroseconds([&](int round) {
    pane.TopLine = (round * 997) % max_top;
    pane.Cursor = pane.TopLine + round % kRows;
    view.PaintLines(memory, width, area.bottom - area.top);
  });

  // One full paint first, so the bitmap holds a whole page before the scroll rounds start moving
  // it.
  pane.TopLine = 1000;
  view.PaintLines(memory, width, area.bottom - area.top);
  const double scroll = MedianMicroseconds([&](int) {
    ++pane.TopLine;
    // Copies rows 1 to 59 up by one line within the same DC, which leaves only the bottom row for
    // PaintExposedRow(+1). After 301 rounds TopLine is 1301.
    BitBlt(memory, 0, 0, width, rows_height - pane.LineHeight, memory, 0, pane.LineHeight, SRCCOPY);
    view.PaintExposedRow(memory, +1);
  });

  // The same font and a transparent background mean that only the text output of each name is
  // timed, with no fills or icons.
  SelectObject(memory, font);
  SetBkMode(memory, TRANSPARENT);
  const double bare = MedianMicroseconds([&](int round) {
    const int top = (round * 997) % max_top;
    for (int row = 0; row < kRows; ++row) {
      const std::wstring name = win::Wide(pane.Item(top + row).Body());
      ExtTextOutW(memory, 18, row * pane.LineHeight, 0, nullptr, name.c_str(), static_cast<UINT>(name.size()), nullptr);
    }
  });

  std::printf("paint_full_page_us %.1f\n", full);
  std::printf("scroll_line_us %.1f\n", scroll);
  std::printf("bare_names_page_us %.1f\n", bare);
  std::printf("full_page_vs_bare_names %.2f\n", full / bare);
  // The DC goes first, because the bitmap and font are still selected into it.
  DeleteDC(memory);
  DeleteObject(bitmap);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  return 0;
}
