// Writing a whole buffer to an open file, and reading or writing at an offset: the one way every part of
// the program does it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace karvo::win {

// Data goes to the system in pieces of this size. Single writes of a megabyte or more were up to six
// times slower than 64 KB pieces on the systems we measured (a 1 GB copy took 2-3.7 s instead of
// 0.5 s), and the system's own file copy writes in 64 KB pieces too.
inline constexpr DWORD kWritePiece = 64 * 1024;

// Writes all `size` bytes at the file's current position. The file must not be opened for overlapped
// input and output.
bool WriteAll(HANDLE file, const void* data, size_t size);

// Writes all `size` bytes at `offset`; the file's position ends after them, as a positioned write on a
// synchronous file leaves it.
bool WriteAllAt(HANDLE file, uint64_t offset, const void* data, size_t size);

// Reads up to `size` bytes from `offset` (fewer at the end of the file); false on an error. The file's
// position ends after what was read.
bool ReadAt(HANDLE file, uint64_t offset, void* data, DWORD size, DWORD& got);

}  // namespace karvo::win
