// Writing a whole buffer to an open file, and positioned reads and writes (see file_writes.h).
#include "platform/win/file_writes.h"

#include <algorithm>

namespace karvo::win {
namespace {

// Positioned transfers move the file's position and then read or write at it, rather than passing an
// OVERLAPPED: Wine posts a completion record for every call that is given one, a round trip to its
// server for each 64 KB piece, whether or not the file has a completion port.
bool Seek(HANDLE file, uint64_t offset) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != 0;
}

}  // namespace

bool WriteAll(HANDLE file, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(size, kWritePiece));
    DWORD written = 0;
    if (!WriteFile(file, bytes, piece, &written, nullptr) || written == 0) return false;
    bytes += written;
    size -= written;
  }
  return true;
}

bool WriteAllAt(HANDLE file, uint64_t offset, const void* data, size_t size) {
  return Seek(file, offset) && WriteAll(file, data, size);
}

bool ReadAt(HANDLE file, uint64_t offset, void* data, DWORD size, DWORD& got) {
  got = 0;
  return Seek(file, offset) && ReadFile(file, data, size, &got, nullptr);
}

}  // namespace karvo::win
