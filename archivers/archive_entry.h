// What our engines share: the entry of an archive, the readers' walk over entries, progress reports,
// the error codes of the archiver DLL interface, and the time conversions of the formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace karvo::arc {

// Error codes of the archiver DLL interface (0 is success).
enum ArcError : int {
  kOk = 0,
  kErrorDiskSpace = 0x8005,
  kErrorUserSkip = 0x8007,
  kErrorUnknownType = 0x8008,
  kErrorMethod = 0x8009,
  kErrorPasswordFile = 0x800A,
  kErrorFileCrc = 0x800C,
  kErrorFileOpen = 0x800D,
  kErrorNotExist = 0x800F,
  kErrorTooManyFiles = 0x8011,
  kErrorMakeDirectory = 0x8012,
  kErrorCannotWrite = 0x8013,
  kErrorHuffmanCode = 0x8014,
  kErrorHeaderCrc = 0x8016,
  kErrorHeaderBroken = 0x8017,
  kErrorArcFileOpen = 0x8018,
  kErrorNotArcFile = 0x8019,
  kErrorCannotRead = 0x801A,
  kErrorFileStyle = 0x801B,
  kErrorCommandName = 0x801C,
  kErrorMoreHeapMemory = 0x801D,
  kErrorAlreadyRunning = 0x801F,
  kErrorUserCancel = 0x8020,
  kErrorHarcIsNotOpened = 0x8021,
  kErrorNotSupport = 0x8023,
  kErrorTmpOpen = 0x8025,
  kErrorLongFileName = 0x8026,
  kErrorNotFindArcFile = 0x8029,
  kErrorResponseRead = 0x802A,
  kErrorNotFileName = 0x802B,
  kErrorEof = 0x802D,
  kErrorNotFindFile = 0x8031,
  kErrorSetTime = 0x803B,
  kErrorMakeArchive = 0x8040,
  kErrorUnexpectedEof = 0x8042,
  kErrorHeaderInvalidSize = 0x8046,
  kErrorBrokenData = 0x8048,
  kErrorInvalidPath = 0x8049,  // an entry that would be written outside the destination
};

struct Entry {
  std::string name;         // UTF-8, separators as stored
  std::string stored_name;  // the name's bytes as the archive stores them
  uint64_t size = 0;
  uint64_t packed = 0;
  uint32_t crc = 0;
  uint32_t dos_time = 0;  // packed DOS date (high 16 bits) and time (low 16), local time
  int64_t mtime = 0;      // seconds since 1970, UTC
  uint32_t attributes = 0;
  bool is_dir = false;
  bool is_link = false;     // a symbolic or hard link entry (never followed, never written)
  std::string link_target;  // its target, as stored
  std::string method;       // "deflate", "-lh5-", ...
  uint32_t os_type = 0;
  uint64_t position = 0;  // where the format finds the entry (reader's own meaning)
};

// Receives an entry's data as it is decoded.
class DataSink {
 public:
  virtual ~DataSink() = default;
  virtual bool Write(const void* data, std::size_t size) = 0;
  // Room the sink keeps for the next data, so that a decoder can decode straight into it and pass its
  // start to Write (no copy); empty where the sink has none.
  virtual std::span<char> Space() { return {}; }
};

// Gives the data of the entry being visited.
class EntryData {
 public:
  virtual ~EntryData() = default;
  // Decodes the whole entry into `sink` and checks it (size, CRC); an error code.
  virtual int ReadAll(DataSink& sink) = 0;
};

// The visitor of a walk: returns kOk to go on, anything else ends the walk with that code (kWalkStop: end
// without error). `data` is null for folders and links.
inline constexpr int kWalkStop = -1;
using EntryVisitor = std::function<int(const Entry& entry, EntryData* data)>;

class ArchiveReader {
 public:
  virtual ~ArchiveReader() = default;
  // Visits every entry in archive order; an error code when the archive is broken.
  virtual int Walk(const EntryVisitor& visit) = 0;
  // Every entry (the walk without data).
  int List(std::vector<Entry>& entries);
};

// Progress to the owner window; false means the user cancelled.
class Progress {
 public:
  virtual ~Progress() = default;
  enum State { kBegin, kInProcess, kEnd };
  virtual bool Report(State state, const Entry& entry, std::string_view destination, uint64_t done) = 0;
  // Whether the reports reach anyone (false: nobody sees them and nobody can cancel).
  virtual bool Watched() const { return true; }
};

// Time conversions: DOS date-times are local time.
uint32_t DosTimeFromUnix(int64_t seconds);
int64_t UnixFromDosTime(uint32_t dos_time);
// 100-nanosecond steps since 1601 (UTC).
uint64_t FileTimeFromUnix(int64_t seconds);
int64_t UnixFromFileTime(uint64_t file_time);

// Little-endian fields.
inline uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t Get64(const unsigned char* p) { return Get32(p) | (static_cast<uint64_t>(Get32(p + 4)) << 32); }
inline void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
inline void Put64(std::string& out, uint64_t v) {
  Put32(out, static_cast<uint32_t>(v));
  Put32(out, static_cast<uint32_t>(v >> 32));
}

// Whether the bytes are well-formed UTF-8 (names of archives that do not say their encoding).
bool IsValidUtf8(std::string_view bytes);

// CRC-16 (polynomial 0xA001, reflected) as LZH uses it.
uint16_t Crc16(uint16_t crc, const void* data, std::size_t size);
// CRC-32 (zlib's).
uint32_t Crc32(uint32_t crc, const void* data, std::size_t size);

}  // namespace karvo::arc
