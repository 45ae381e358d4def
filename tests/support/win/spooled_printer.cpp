// The default printer with its jobs caught in a file (see spooled_printer.h).
#include "tests/support/win/spooled_printer.h"

#include <windows.h>
#include <winspool.h>

#include <vector>

#include "platform/file_system.h"
#include "platform/win/wide.h"

namespace karvo::testing {
namespace {

// A value under this key named after a port holds the host file that the spooler writes jobs for
// that port to.
constexpr wchar_t kSpoolerKey[] = L"Software\\Wine\\Printing\\Spooler";

// Wine's own name of a Windows path on the host, from the export Wine adds to kernel32.
std::string HostPath(const std::string& path) {
  using HostName = char*(CDECL*)(const wchar_t*);
  // A missing export gives an empty path, which the constructor reports as not running under Wine.
  const auto host_name = reinterpret_cast<HostName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!host_name) return {};
  char* name = host_name(win::Wide(path).c_str());
  if (!name) return {};
  std::string result(name);
  // The returned name lives on the process heap, so it is freed there once copied.
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// Each failure sets `problem` and gives an empty port; the calls that fill a buffer are first
// called with none to learn its size.
std::wstring DefaultPrinterPort(std::string& problem) {
  DWORD size = 0;
  GetDefaultPrinterW(nullptr, &size);
  std::wstring name(size, L'\0');
  if (size == 0 || !GetDefaultPrinterW(name.data(), &size)) {
    problem = "no default printer";
    return {};
  }
  // The size counted the terminating null, so the string is cut at it.
  name.resize(wcslen(name.c_str()));
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) {
    problem = "the default printer does not open";
    return {};
  }
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  std::wstring port;
  // PRINTER_INFO_2W points into `info`, so the port name is copied out before the buffer goes.
  if (needed && GetPrinterW(printer, 2, info.data(), needed, &needed))
    port = reinterpret_cast<PRINTER_INFO_2W*>(info.data())->pPortName;
  ClosePrinter(printer);
  if (port.empty()) problem = "the default printer has no port";
  return port;
}

}  // namespace

SpooledPrinter::SpooledPrinter(std::string job_path) : job_path_(std::move(job_path)) {
  port_ = DefaultPrinterPort(problem_);
  // A problem from the port step stops set-up before anything is written to the registry.
  if (!problem_.empty()) return;
  const std::string host = HostPath(job_path_);
  if (host.empty()) {
    problem_ = "the job file has no host path (not under Wine?)";
    return;
  }
  const std::wstring target = win::Wide(host);
  HKEY key = nullptr;
  // The value size includes the terminating null, as REG_SZ data carries it.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kSpoolerKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
          ERROR_SUCCESS ||
      RegSetValueExW(key, port_.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(target.c_str()),
                     static_cast<DWORD>((target.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
    problem_ = "the spooler setting could not be written";
  if (key) RegCloseKey(key);
}

SpooledPrinter::~SpooledPrinter() {
  // With no port found the constructor wrote nothing, so there is no value to remove.
  if (port_.empty()) return;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSpoolerKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
    RegDeleteValueW(key, port_.c_str());
    RegCloseKey(key);
  }
}

// A job file that does not exist reads as an empty job.
std::string SpooledPrinter::Job() const { return SystemFileSystem().ReadFile(job_path_).value_or(""); }

int SpooledPrinter::PageCount() const {
  const std::string job = Job();
  int pages = 0;
  // Each match must follow a newline, and the search resumes one byte past it, so every page
  // comment is counted once.
  for (size_t at = job.find("\n%%Page: "); at != std::string::npos; at = job.find("\n%%Page: ", at + 1)) ++pages;
  return pages;
}

}  // namespace karvo::testing
