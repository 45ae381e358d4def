// Benchmark of reading a folder of 100,000 files into a pane: the bare FindFirstFileExW/FindNextFileW
// loop over the folder against LoadDirectory with each sort key, the sort alone per key, and the memory
// an entry takes against the size of its texts.
#include <windows.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "karvo/panes/kvflist.h"
#include "platform/dos_time.h"
#include "platform/text/paths.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"

namespace {

// Bytes currently in use on the heap, counted in _msize units (the usable size of each block,
// which can exceed the size asked for).
std::atomic<long long> g_heap_bytes{0};

}  // namespace

// Counts the heap in use, so that the bytes an entry takes can be measured.
void* operator new(size_t size) {
  // A request of zero is made into one byte, so each new still returns a distinct non-null
  // pointer.
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  g_heap_bytes += static_cast<long long>(_msize(p));
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  // The same _msize is subtracted as was added, so the total returns to its level once an object
  // is freed.
  g_heap_bytes -= static_cast<long long>(_msize(p));
  std::free(p);
}
// Sized deletes go through the counting delete above, so they also lower the count.
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

using namespace karvo;
using Timer = std::chrono::steady_clock;

constexpr int kFiles = 100'000;
constexpr int kRuns = 3;

// Answers Ok to every prompt, so loading a pane never waits on a dialog.
class NoPrompts final : public Prompter {
 public:
  PromptAnswer Ask(const Prompt&) override { return PromptAnswer::Ok; }
};

// Since 7919 shares no factor with 100,000, i*7919 mod 100,000 gives every i a different number.
// For example, i=3 gives "Report_23757.jpg" and i=10 gives "資料_79190.h".
std::string FileName(int i) {
  static const char* const kExts[] = {"txt", "cpp", "h", "jpg", "lzh", "doc", "exe", "ini"};
  std::string name = i % 10 == 0 ? "資料_" : (i % 3 == 0 ? "Report_" : "file_");
  name += std::to_string((i * 7919) % kFiles);
  return name + "." + kExts[i % 8];
}

// Wine looks through the whole folder for another case of every new name, which makes 100,000 creations
// in one folder take most of an hour; a case-sensitive NtCreateFile skips that search.
using NtCreateFileFn = LONG(NTAPI*)(HANDLE*, ACCESS_MASK, void*, void*, LARGE_INTEGER*, ULONG, ULONG, ULONG, ULONG,
                                    void*, ULONG);

// Laid out as the native counted string. The two lengths are in bytes and count no terminator.
struct NtName {
  USHORT length;
  USHORT maximum_length;
  wchar_t* buffer;
};
// The native object attributes. A zero attributes field leaves out case-insensitive matching.
struct NtObjectAttributes {
  ULONG length;
  HANDLE root;
  NtName* name;
  ULONG attributes;  // 0: case-sensitive
  void* security_descriptor;
  void* security_quality_of_service;
};
struct NtIoStatus {
  void* status;
  ULONG_PTR information;
};

win::UniqueFile CreateCaseSensitive(const std::string& path) {
  static const auto nt_create = reinterpret_cast<NtCreateFileFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtCreateFile")));
  std::wstring nt_path = L"\\??\\" + win::Wide(path);
  NtName name{static_cast<USHORT>(nt_path.size() * 2), static_cast<USHORT>(nt_path.size() * 2), nt_path.data()};
  NtObjectAttributes attributes{sizeof(NtObjectAttributes), nullptr, &name, 0, nullptr, nullptr};
  NtIoStatus io{};
  HANDLE file = INVALID_HANDLE_VALUE;
  // FILE_CREATE fails when the file already exists, in which case the fallback's CREATE_ALWAYS
  // replaces it. The 0x20 and 0x40 flags ask for synchronous I/O on a non-folder.
  constexpr ULONG kCreate = 2, kSynchronousNonFolder = 0x20 | 0x40;
  if (!nt_create || nt_create(&file, GENERIC_WRITE | SYNCHRONIZE, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL, 0,
                              kCreate, kSynchronousNonFolder, nullptr, 0) < 0) {
    return win::UniqueFile(CreateFileW(win::WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  return win::UniqueFile(file);
}

void BuildFolder(const std::string& folder) {
  CreateDirectoryW(win::WidePath(folder).c_str(), nullptr);
  for (int i = 0; i < kFiles; ++i) {
    win::UniqueFile file = CreateCaseSensitive(JoinPath(folder, FileName(i)));
    LARGE_INTEGER size;
    // The size is set by seeking and SetEndOfFile, with no data written. For example, i=1 gives
    // 104,729 bytes.
    size.QuadPart = (static_cast<LONGLONG>(i) * 104'729) % 1'000'000;
    SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN);
    SetEndOfFile(file.get());
    // The fields cycle on i. For example, i=30 gives 2005-07-03 06:30:00. Only the last-write time
    // is set.
    const uint64_t when = FileTimeFromDosTime(PackDosTime({2000 + i % 25, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0}));
    const FILETIME stamp{static_cast<DWORD>(when), static_cast<DWORD>(when >> 32)};
    SetFileTime(file.get(), nullptr, nullptr, &stamp);
    if (i % 10'000 == 0) std::fprintf(stderr, "  %d files\n", i);
  }
}

// Deletes only the files, not subfolders. The search handle is closed before the folder itself is
// removed.
void RemoveFolder(const std::string& folder) {
  WIN32_FIND_DATAW data;
  win::UniqueFind find(FindFirstFileW(win::WidePath(JoinPath(folder, "*")).c_str(), &data));
  if (find) {
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(win::WidePath(JoinPath(folder, win::Utf8(data.cFileName))).c_str());
      }
    } while (FindNextFileW(find.get(), &data));
  }
  find.reset();
  RemoveDirectoryW(win::WidePath(folder).c_str());
}

double Ms(Timer::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <typename F>
double BestOf(F run) {
  double best = 1e30;
  for (int i = 0; i < kRuns; ++i) {
    const auto t0 = Timer::now();
    run();
    best = std::min(best, Ms(Timer::now() - t0));
  }
  return best;
}

// Counts every entry with a non-empty name, "." and ".." included. Returns 0 when the folder
// cannot be opened, which is why main compares against kFiles + 2 and prints the count less 2.
size_t BareEnumeration(const std::string& folder) {
  WIN32_FIND_DATAW data;
  size_t count = 0;
  win::UniqueFind find(FindFirstFileExW(win::WidePath(JoinPath(folder, "*")).c_str(), FindExInfoBasic, &data,
                                        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!find) return 0;
  do {
    count += data.cFileName[0] != 0;
  } while (FindNextFileW(find.get(), &data));
  return count;
}

}  // namespace

int main() {
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  const std::string folder = JoinPath(win::Utf8(temp), "karvo-bench-listing");
  // Creating 100,000 files takes minutes under Wine: a complete folder from an earlier run is reused.
  if (BareEnumeration(folder) != kFiles + 2) {
    std::fprintf(stderr, "building %d files in %s\n", kFiles, folder.c_str());
    // A folder that is partial or off count is emptied before it is built again.
    RemoveFolder(folder);
    BuildFolder(folder);
  }

  NoPrompts prompts;
  NetworkStatus status;
  PaneServices services{SystemFolders(), SystemDrives(), SystemNetwork(), prompts, SystemClock(), status};
  const double enum_ms = BestOf([&] { BareEnumeration(folder); });
  std::printf("files %zu\n", BareEnumeration(folder) - 2);
  std::printf("enum_100k_ms %.1f\n", enum_ms);

  const struct {
    FSortFlag key;
    const char* name;
  } keys[] = {{stName, "name"}, {stExt, "ext"}, {stSize, "size"}, {stDate, "date"}, {stNone, "none"}};
  TKVFLIST pane(services);
  pane.Initialising = false;
  pane.SetDirectory(folder);
  for (const auto& key : keys) {
    pane.FSort = key.key;
    // Each load reads the folder again and sorts it by the current key, so the time covers both.
    const double load_ms = BestOf([&] { pane.LoadDirectory(); });
    std::printf("load_100k_ms_%s %.1f\n", key.name, load_ms);
    if (key.key == stName) std::printf("listing_vs_enum_ratio %.2f\n", load_ms / enum_ms);
  }
  for (const auto& key : keys) {
    if (key.key == stNone) continue;
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
      // Every run reloads the folder unsorted first, so SortEntries never starts from an order it
      // has already produced.
      pane.FSort = stNone;
      pane.LoadDirectory();  // the system's order
      pane.FSort = key.key;
      const auto t0 = Timer::now();
      pane.SortEntries();
      best = std::min(best, Ms(Timer::now() - t0));
    }
    std::printf("sort_100k_ms_%s %.1f\n", key.name, best);
  }

  // Memory: a fresh pane's heap after reading, against the bytes of the five texts of each entry.
  const long long before = g_heap_bytes.load();
  long long text_bytes = 0;
  int count = 0;
  {
    TKVFLIST fresh(services);
    fresh.SetDirectory(folder);
    fresh.LoadDirectory();
    // Taken before the texts are summed, so the difference covers only what the pane allocated
    // while being built and loaded. sizeof fresh adds the pane's own bytes.
    const long long after = g_heap_bytes.load();
    count = fresh.Count();
    for (int i = 0; i < count; ++i) {
      const FileInfo& f = fresh.Item(i);
      // These are string lengths, not capacities, so they are the smallest size the texts could
      // take.
      text_bytes += static_cast<long long>(f.Name().size() + f.Body().size() + f.Ext().size() + f.NameKey().size() +
                                           f.ExtKey().size());
    }
    std::printf("bytes_per_entry %.1f\n",
                static_cast<double>(after - before + static_cast<long long>(sizeof fresh)) / count);
  }
  std::printf("text_bytes_per_entry %.1f\n", static_cast<double>(text_bytes) / count);
  std::printf("sizeof_FileInfo %zu\n", sizeof(FileInfo));

  SetCurrentDirectoryW(temp);
  return 0;
}
