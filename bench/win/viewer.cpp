// The text face on a 100 MB file in the running main window: from the view command ("ファイル閲覧" on the
// cursor file) to the first painted page, against reading the same file's bytes, for a Shift-JIS and an
// EUC-JP file; and one page down in the middle of the Shift-JIS file.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/win/bench_program.h"
#include "bench/win/sample_text.h"
#include "editor/jconvert.h"
#include "platform/text/codepage.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"

namespace {

using Clock = std::chrono::steady_clock;
using karvo::bench::Pump;
constexpr size_t kFileSize = 100u << 20;

double Us(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

double ReadWholeFileUs(const std::string& path) {
  const auto start = Clock::now();
  const std::optional<std::string> bytes = karvo::SystemFileSystem().ReadFile(path);
  const double us = Us(start, Clock::now());
  return bytes ? us : 1e12;
}

}  // namespace

int main() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::string folder = karvo::win::Utf8(temp) + "karvo_viewer_bench";
  CreateDirectoryW(karvo::win::WidePath(folder).c_str(), nullptr);
  const std::string sjis_path = folder + "\\sjis.txt";
  const std::string euc_path = folder + "\\euc.txt";
  if (!karvo::bench::WriteSampleText(sjis_path, kFileSize) || !karvo::bench::WriteSampleText(euc_path, kFileSize, true))
    return 1;

  auto program =
      std::make_unique<karvo::bench::BenchProgram>(folder, "KARVOFM-bench", std::vector<std::string>{folder, folder});
  if (!program->created()) return 1;
  karvo::TKVFORM* form = &program->form();
  karvo::TextFace& text = program->subsystems().Text();

  // From the command to the first painted page; the best of three runs against the best of three reads.
  auto view = [&](const std::string& name) {
    karvo::TKVFLIST& pane = form->ActiveList();
    pane.LoadDirectory();
    pane.LocateName(name, false);
    const auto start = Clock::now();
    form->InvokeCommand("ファイル閲覧");
    UpdateWindow(text.editor().view_hwnd());
    const double us = Us(start, Clock::now());
    Pump();
    return us;
  };
  auto leave = [&] {
    text.ReturnToFiler();
    Pump();
  };
  ReadWholeFileUs(sjis_path);  // warm the file cache for both sides
  ReadWholeFileUs(euc_path);
  double read_us = 1e12, sjis_us = 1e12, euc_read_us = 1e12, euc_us = 1e12;
  for (int run = 0; run < 3; ++run) {
    read_us = std::min(read_us, ReadWholeFileUs(sjis_path));
    sjis_us = std::min(sjis_us, view("sjis.txt"));
    leave();
    euc_read_us = std::min(euc_read_us, ReadWholeFileUs(euc_path));
    euc_us = std::min(euc_us, view("euc.txt"));
    leave();
  }
  const bool euc_decided = [&] {
    view("euc.txt");
    const bool euc = text.Encoding().code == karvo::ckEuc;
    leave();
    return euc;
  }();

  // One page down in the middle of the text, painted.
  view("sjis.txt");
  karvo::edit::TEditor& editor = text.editor();
  editor.SetCaret(editor.LineCount() / 2, 0);
  UpdateWindow(editor.view_hwnd());
  constexpr int kPages = 200;
  double page_us = 1e12;
  for (int run = 0; run < 3; ++run) {
    const auto start = Clock::now();
    for (int i = 0; i < kPages; ++i) {
      SendMessageW(editor.view_hwnd(), WM_KEYDOWN, VK_NEXT, 1);
      UpdateWindow(editor.view_hwnd());
      Pump();  // and whatever the key left for later (status bar, scroll bar)
    }
    page_us = std::min(page_us, Us(start, Clock::now()) / kPages);
  }
  leave();

  program.reset();
  DeleteFileW(karvo::win::WidePath(sjis_path).c_str());
  DeleteFileW(karvo::win::WidePath(euc_path).c_str());
  RegDeleteTreeW(HKEY_CURRENT_USER, karvo::win::Wide(karvo::Locations().registry_root).c_str());

  std::printf("read_100mb_ms %.1f\n", read_us / 1000);
  std::printf("view_100mb_ms %.1f\n", sjis_us / 1000);
  std::printf("view_100mb_ratio %.2f\n", sjis_us / read_us);
  std::printf("view_100mb_euc_ms %.1f\n", euc_us / 1000);
  std::printf("view_100mb_euc_ratio %.2f\n", euc_us / euc_read_us);
  std::printf("view_100mb_euc_decided %d\n", euc_decided ? 1 : 0);
  std::printf("scroll_page_us %.0f\n", page_us);
  return 0;
}
