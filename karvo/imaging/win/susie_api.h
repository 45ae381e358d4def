// The image plug-in interface as the host calls it: stdcall entry points with ANSI strings, results
// in Win32 local memory handles. The same declarations serve the host and our own fixture plug-ins; the
// 64-bit form widens the length and user-data arguments to pointer size.
#pragma once

#include <windows.h>

#include <cstdint>

namespace karvo::susie {

// Results of the entry points.
inline constexpr int kOk = 0;
inline constexpr int kNotImplemented = -1;
inline constexpr int kAborted = 1;
inline constexpr int kUnknownFormat = 2;
inline constexpr int kDataError = 3;
inline constexpr int kNoMemory = 4;
inline constexpr int kMemoryError = 5;
inline constexpr int kReadError = 6;

// The low bits of the flag argument: where the source is.
inline constexpr unsigned kSourceFile = 0;
inline constexpr unsigned kSourceMemory = 1;

#pragma pack(push, 1)
struct PictureInfo {
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
  uint16_t x_density;
  uint16_t y_density;
  int16_t colour_depth;
  HLOCAL text_info;  // text information, freed by the caller
};

struct ArchiveFileInfo {
  unsigned char method[8];
  ULONG_PTR position;
  ULONG_PTR compressed_size;
  ULONG_PTR original_size;
  int32_t timestamp;  // time_t of the archive
  char path[200];
  char file_name[200];
  uint32_t crc;
};
#pragma pack(pop)

using ProgressCallback = int(WINAPI*)(int num, int denom, LONG_PTR data);

using GetPluginInfoFn = int(WINAPI*)(int info_no, LPSTR buffer, int buffer_length);
using IsSupportedFn = int(WINAPI*)(LPCSTR file_name, void* header);
using GetPictureInfoFn = int(WINAPI*)(LPCSTR source, LONG_PTR length, unsigned flag, PictureInfo* info);
using GetPictureFn = int(WINAPI*)(LPCSTR source, LONG_PTR length, unsigned flag, HLOCAL* bitmap_info, HLOCAL* bits,
                                  ProgressCallback progress, LONG_PTR data);
using GetArchiveInfoFn = int(WINAPI*)(LPCSTR source, LONG_PTR length, unsigned flag, HLOCAL* entries);
using GetFileInfoFn = int(WINAPI*)(LPCSTR source, LONG_PTR length, LPCSTR name, unsigned flag, ArchiveFileInfo* info);
using GetFileFn = int(WINAPI*)(LPCSTR source, LONG_PTR length, LPSTR dest, unsigned flag, ProgressCallback progress,
                               LONG_PTR data);
using ConfigurationDlgFn = int(WINAPI*)(HWND parent, int function);

}  // namespace karvo::susie
