// Writing a whole buffer to an open file (see file_writes.h).
#include "platform/win/file_writes.h"

#include <algorithm>

namespace karvo::win {
namespace {

// Writes in pieces; `offset` null writes at the file's position.
bool WritePieces(HANDLE file, const char* data, size_t size, const uint64_t* offset) {
  uint64_t at = offset ? *offset : 0;
  while (size > 0) {
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(size, kWritePiece));
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(at);
    position.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD written = 0;
    if (!WriteFile(file, data, piece, &written, offset ? &position : nullptr) || written == 0) return false;
    data += written;
    size -= written;
    at += written;
  }
  return true;
}

}  // namespace

bool WriteAll(HANDLE file, const void* data, size_t size) {
  return WritePieces(file, static_cast<const char*>(data), size, nullptr);
}

bool WriteAllAt(HANDLE file, uint64_t offset, const void* data, size_t size) {
  return WritePieces(file, static_cast<const char*>(data), size, &offset);
}

}  // namespace karvo::win
