// Benchmark of our archiver DLLs through the binding, as Karvo calls them: listing an archive of 100,000
// entries (OpenArchive, FindFirst/FindNext), extracting a tgz and packing a zip at level 6. Run by
// bench/win/archive.sh, which makes the archives and times bsdtar and zip on the same files; this program
// prints "figure seconds" for the work itself (the DLL's loading is done before the clock starts).
// Usage: bench_archive ARCHIVERS_FOLDER list-zip|list-tar ARCHIVE | extract-tgz ARCHIVE FOLDER |
//        pack-zip ARCHIVE FOLDER      (ARCHIVERS_FOLDER: where this build put our DLLs)
#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "karvo/archive/archiver_dll.h"
#include "karvo/archive/win/archiver_loader.h"
#include "platform/text/codepage.h"
#include "platform/win/wide.h"

namespace {

using namespace karvo::archive;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string Ansi(const std::wstring& wide) { return karvo::Utf8ToSjis(karvo::win::Utf8(wide)); }

int List(TCustomArchiverDll& dll, const std::string& archive, const char* figure) {
  dll.CheckArchive("", 0);  // loads the DLL and binds an entry before the clock starts
  const auto start = Clock::now();
  ArchiveHandle handle = dll.OpenArchive(nullptr, archive.c_str(), 0);
  if (!handle) return 1;
  IndividualInfo info{};
  long count = 0;
  for (int found = dll.FindFirst(handle, "", &info); found == 0; found = dll.FindNext(handle, &info)) ++count;
  dll.CloseArchive(handle);
  std::printf("%s %.3f\n%s_entries %ld\n", figure, Seconds(start), figure, count);
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 4) return 2;
  auto loader = std::make_shared<karvo::archive::win::SystemArchiverLoader>(karvo::win::Utf8(argv[1]));
  const std::wstring mode = argv[2];
  const std::string archive = Ansi(argv[3]);
  const std::string folder = argc > 4 ? Ansi(argv[4]) : "";
  if (mode == L"list-zip") {
    TZipDll dll(loader);
    return List(dll, archive, "zip_list_seconds");
  }
  TArchiverDll tar(loader, "tar/tgz/taz/bz2 形式書庫", "Tar", "TAR32.DLL");
  if (mode == L"list-tar") return List(tar, archive, "tar_list_seconds");
  if (mode == L"extract-tgz" || mode == L"test-tgz") {
    tar.CheckArchive("", 0);
    const std::string word = mode == L"test-tgz" ? "t" : "x";
    const std::string line = word + " -f \"" + archive + "\" -o \"" + folder + "\\\"";
    const auto start = Clock::now();
    const int result = tar.Command(nullptr, line.c_str(), nullptr, 0);
    std::printf("tgz_%s_seconds %.3f\n", word == "t" ? "test" : "extract", Seconds(start));
    return result == 0 ? 0 : 1;
  }
  if (mode == L"pack-zip") {
    TZipDll dll(loader);
    dll.CheckArchive("", 0);
    const std::string line = "-r -6 \"" + archive + "\" \"" + folder + "\\\" \"*\"";
    const auto start = Clock::now();
    const int result = dll.ZipCommand(nullptr, line.c_str(), nullptr, 0);
    std::printf("zip_pack_seconds %.3f\n", Seconds(start));
    return result == 0 ? 0 : 1;
  }
  return 2;
}
