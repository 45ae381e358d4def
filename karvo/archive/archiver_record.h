// The calling interface shared by the archiver DLLs: the entry record filled by FindFirst and FindNext,
// the progress record handed to the owner window, and the signatures of the entry points. Every field
// is laid out as the DLLs lay it out (packed), the same for 32-bit and 64-bit builds.
#pragma once

#include <cstddef>
#include <cstdint>

// The entry points use the system's standard calling convention (stdcall on 32-bit x86).
#if defined(_WIN32) && defined(__i386__)
#define KARVO_ARCHIVER_API __attribute__((stdcall))
#else
#define KARVO_ARCHIVER_API
#endif

namespace karvo::archive {

inline constexpr std::size_t kArchiverNameMax = 512;  // longest entry path, without its NUL

// A FILETIME as the DLLs write it.
struct ArchiverFileTime {  // trivial, as every record the DLLs fill
  uint32_t low;
  uint32_t high;
};

#pragma pack(push, 1)
// The entry record: the published individual-information layout, then five extension fields that the
// binding fills (the DLLs write only up to `mode`).
struct IndividualInfo {
  uint32_t original_size;
  uint32_t compressed_size;
  uint32_t crc;
  uint32_t flag;
  uint32_t os_type;
  uint16_t ratio;  // per mille
  uint16_t date;   // DOS date
  uint16_t time;   // DOS time
  char file_name[kArchiverNameMax + 1];
  char reserved[3];
  char attribute[8];
  char mode[8];
  // Extension fields.
  ArchiverFileTime write_time;
  ArchiverFileTime create_time;
  ArchiverFileTime access_time;
  uint64_t original_size64;
  uint64_t compressed_size64;
};

// What a DLL reports to its owner window while it works.
struct ExtractingInfoEx {
  uint32_t file_size;
  uint32_t write_size;
  char source_file_name[kArchiverNameMax + 1];
  char reserved1[3];
  char dest_file_name[kArchiverNameMax + 1];
  char reserved2[3];
  uint32_t compressed_size;
  uint32_t crc;
  uint32_t os_type;
  uint16_t ratio;
  uint16_t date;
  uint16_t time;
  char attribute[8];
  char mode[8];
};
#pragma pack(pop)

// The part of the record a DLL writes.
inline constexpr std::size_t kIndividualInfoDllSize = offsetof(IndividualInfo, write_time);

static_assert(offsetof(IndividualInfo, ratio) == 20);
static_assert(offsetof(IndividualInfo, file_name) == 26);
static_assert(offsetof(IndividualInfo, attribute) == 542);
static_assert(offsetof(IndividualInfo, mode) == 550);
static_assert(kIndividualInfoDllSize == 558);
static_assert(offsetof(IndividualInfo, original_size64) == 582);
static_assert(sizeof(IndividualInfo) == 598);
static_assert(offsetof(ExtractingInfoEx, dest_file_name) == 524);
static_assert(offsetof(ExtractingInfoEx, compressed_size) == 1040);
static_assert(sizeof(ExtractingInfoEx) == 1074);

// Progress states sent with the registered message "wm_arcextract" (wParam) and to the callback.
enum ArchiverProgressState : unsigned { kExtractBegin = 0, kExtractInProcess = 1, kExtractEnd = 2 };
inline constexpr char kArchiverProgressMessage[] = "wm_arcextract";

// Handles as the DLLs see them.
using WindowHandle = void*;
using ArchiveHandle = void*;
// ExtractMem's time out-field: the C time of the DLL's own build (32-bit DLLs write 32 bits).
using ArchiverTime = std::intptr_t;

// The owner-window callback: returns 0 to cancel.
using ArchiverCallback = int(KARVO_ARCHIVER_API*)(WindowHandle window, unsigned message, unsigned state,
                                                  ExtractingInfoEx* info);

using CommandProc = int(KARVO_ARCHIVER_API*)(WindowHandle owner, const char* command_line, char* output,
                                             uint32_t output_size);
using CheckArchiveProc = int(KARVO_ARCHIVER_API*)(const char* archive, int mode);
using CloseArchiveProc = int(KARVO_ARCHIVER_API*)(ArchiveHandle archive);
using ExtractMemProc = int(KARVO_ARCHIVER_API*)(WindowHandle owner, const char* command_line, unsigned char* buffer,
                                                uint32_t buffer_size, ArchiverTime* time, uint16_t* attribute,
                                                uint32_t* written);
using FindFirstProc = int(KARVO_ARCHIVER_API*)(ArchiveHandle archive, const char* wildcard, IndividualInfo* info);
using FindNextProc = int(KARVO_ARCHIVER_API*)(ArchiveHandle archive, IndividualInfo* info);
using KillOwnerWindowExProc = int(KARVO_ARCHIVER_API*)(WindowHandle window);
using OpenArchiveProc = ArchiveHandle(KARVO_ARCHIVER_API*)(WindowHandle owner, const char* archive, uint32_t mode);
using SetOwnerWindowExProc = int(KARVO_ARCHIVER_API*)(WindowHandle window, ArchiverCallback callback);
using GetTimeExProc = int(KARVO_ARCHIVER_API*)(ArchiveHandle archive, ArchiverFileTime* time);
using GetSizeExProc = int(KARVO_ARCHIVER_API*)(ArchiveHandle archive, uint64_t* size);
using GetArchiveTypeProc = int(KARVO_ARCHIVER_API*)(const char* archive);

}  // namespace karvo::archive
