// Real files for the tests of the file operations: made, read and listed by UTF-8 path, large files
// that take no room, the log's view of a text, and an action run on timer ticks inside whatever loop
// processes messages meanwhile (to press a key or look at a bar while an operation runs).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo::testing {

std::wstring W(const std::string& path);
bool Exists(const std::string& path);
DWORD Attributes(const std::string& path);
void MakeFolder(const std::string& path);
void MakeFile(const std::string& path, const std::string& content, DWORD attributes = FILE_ATTRIBUTE_NORMAL);
// A file of `size` bytes that takes no room (the zeros are not stored), ending in `tail`.
void MakeLargeFile(const std::string& path, uint64_t size, const std::string& tail);
// The first 64 KB of a file; "<none>" when it cannot be opened.
std::string Read(const std::string& path);
uint64_t SizeOf(const std::string& path);
uint64_t WriteTime(const std::string& path);
void SetWriteTime(const std::string& path, uint64_t time);
// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder);
// The text as the log shows it (through Shift-JIS, escapes for what it lacks).
std::string AsLogShows(std::string_view text);

// Runs `action` on the thread's next timer ticks (inside whatever loop processes messages then) until it
// answers true.
class TickAction {
 public:
  explicit TickAction(std::function<bool()> action);
  ~TickAction();
  TickAction(const TickAction&) = delete;
  TickAction& operator=(const TickAction&) = delete;
  bool finished() const { return finished_; }

 private:
  static void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD);
  static inline TickAction* current_ = nullptr;
  std::function<bool()> action_;
  UINT_PTR timer_ = 0;
  bool finished_ = false;
  bool running_ = false;
};

}  // namespace karvo::testing
