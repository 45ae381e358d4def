// Benchmark of an archive in a pane, as the program does it: Enter on a ZIP of 100,000 entries until the
// pane's first page is drawn, and Enter on a folder of 10,000 entries inside it. Run by
// bench/win/archive_pane.sh, which makes the archive and times `bsdtar -tf` on it; this program prints
// "figure seconds" for each step; the first includes loading the DLL, as a user's first Enter does.
// Usage: bench_archive_pane FOLDER ARCHIVE_NAME INNER_FOLDER   (FOLDER holds the archive)
#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <cstdio>

#include "bench/win/bench_program.h"
#include "platform/win/wide.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 4) return 2;
  const std::string folder = karvo::win::Utf8(argv[1]);
  const std::string archive = karvo::win::Utf8(argv[2]);
  const std::string inner = karvo::win::Utf8(argv[3]);
  const std::string program_folder = folder + "\\program";
  CreateDirectoryW(karvo::win::WidePath(program_folder).c_str(), nullptr);
  karvo::bench::BenchProgram program(program_folder, "KARVOBENCH_ARCPANE", {folder, folder});
  if (!program.created()) return 1;
  karvo::TKVFORM& form = program.form();
  karvo::TKVFLIST& pane = form.ActiveList();
  HWND list = form.ListWindow(pane).hwnd();
  karvo::ArchivePanes& archives = program.subsystems().Archives();

  pane.LocateName(archive, false);
  const auto start = Clock::now();
  if (!archives.Enter(pane, archive)) return 1;
  InvalidateRect(list, nullptr, FALSE);
  UpdateWindow(list);
  const double open = Seconds(start);
  std::printf("archive_pane_open_ours_seconds %.3f\narchive_pane_top_entries %d\n", open, pane.Count());

  pane.LocateName(inner, false);
  const auto enter = Clock::now();
  archives.EnterInArchivePane();
  InvalidateRect(list, nullptr, FALSE);
  UpdateWindow(list);
  std::printf("archive_pane_enter_folder_seconds %.3f\narchive_pane_folder_entries %d\n", Seconds(enter), pane.Count());
  archives.LeaveArchive();
  return 0;
}
