// Real files for the tests of the file operations (see real_files.h).
#include "tests/win/fileops/real_files.h"

#include <algorithm>

#include "platform/text/codepage.h"
#include "platform/text/sjis_escape.h"
#include "platform/win/wide.h"

namespace karvo::testing {

std::wstring W(const std::string& path) { return win::WidePath(path); }
// Any attribute value counts, so a folder exists too; a path whose attributes cannot be read, for
// any reason, reads as missing.
bool Exists(const std::string& path) { return GetFileAttributesW(W(path).c_str()) != INVALID_FILE_ATTRIBUTES; }
DWORD Attributes(const std::string& path) { return GetFileAttributesW(W(path).c_str()); }
void MakeFolder(const std::string& path) { CreateDirectoryW(W(path).c_str(), nullptr); }
void MakeFile(const std::string& path, const std::string& content, DWORD attributes) {
  HANDLE file = CreateFileW(W(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);
  // The attributes are set only after the handle is closed, so a read-only attribute cannot stop
  // the write above.
  SetFileAttributesW(W(path).c_str(), attributes);
}
void MakeLargeFile(const std::string& path, uint64_t size, const std::string& tail) {
  HANDLE file = CreateFileW(W(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER at{};
  // Only the tail is written, after the pointer moves to size minus its length: for 1 GB and "end"
  // the write starts at byte 1,073,741,821 and the file ends at 1,073,741,824. `size` must be at
  // least the tail's length.
  at.QuadPart = static_cast<LONGLONG>(size - tail.size());
  SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
  DWORD written = 0;
  WriteFile(file, tail.data(), static_cast<DWORD>(tail.size()), &written, nullptr);
  CloseHandle(file);
}
std::string Read(const std::string& path) {
  HANDLE file = CreateFileW(W(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<none>";
  // One read into 64 KB, cut to the bytes read; FILE_SHARE_WRITE lets a file still open for
  // writing elsewhere be read.
  std::string content(1 << 16, '\0');
  DWORD read = 0;
  ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
  CloseHandle(file);
  content.resize(read);
  return content;
}
uint64_t SizeOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(W(path).c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}
uint64_t WriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // There is no failure check: the zeroed struct makes a missing file's time 0.
  GetFileAttributesExW(W(path).c_str(), GetFileExInfoStandard, &data);
  return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}
void SetWriteTime(const std::string& path, uint64_t time) {
  HANDLE file = CreateFileW(W(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // Low half first, then high, the reverse of WriteTime, so a value it returns sets back
  // unchanged.
  FILETIME t{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
  SetFileTime(file, nullptr, nullptr, &t);
  CloseHandle(file);
}
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(W(folder + "\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    // Drops "." and ".." so an empty folder gives an empty list.
    if (name != L"." && name != L"..") names.push_back(win::Utf8(name));
  } while (FindNextFileW(find, &data));
  FindClose(find);
  // Byte order of the UTF-8 names, independent of the order the file system enumerates in.
  std::sort(names.begin(), names.end());
  return names;
}

std::string AsLogShows(std::string_view text) { return SjisToUtf8(Utf8ToSjisEscaped(text)); }

TickAction::TickAction(std::function<bool()> action) : action_(std::move(action)) {
  // Only one action is ticked at a time: a newer TickAction replaces the older as the one OnTick
  // runs.
  current_ = this;
  // A thread timer with no window, firing every 20 ms; its callback runs only while this thread
  // dispatches messages.
  timer_ = SetTimer(nullptr, 0, 20, &TickAction::OnTick);
}

TickAction::~TickAction() {
  KillTimer(nullptr, timer_);
  current_ = nullptr;
}

// An action may process messages itself: the ticks that come meanwhile wait for it.
void CALLBACK TickAction::OnTick(HWND, UINT, UINT_PTR, DWORD) {
  if (!current_ || current_->finished_ || current_->running_) return;
  current_->running_ = true;
  // Once the action answers true, every later tick returns at the check above.
  current_->finished_ = current_->action_();
  current_->running_ = false;
}

}  // namespace karvo::testing
