// ZIP archives: the central directory reader (ZIP64, Shift-JIS and UTF-8 names), entry decoding
// (stored and deflate, CRC checked) and the writer (deflate through zlib, ZIP64 where sizes, offsets or
// the number of entries need it, names in Shift-JIS or flagged UTF-8).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archivers/archive_entry.h"
#include "archivers/engine_fs.h"

namespace karvo::arc::zip {

// One central directory record as read, with the values needed to copy the entry into a new archive.
struct ZipRecord {
  Entry entry;
  uint16_t made_by = 0;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t external_attributes = 0;
  uint64_t local_offset = 0;
};

class ZipReader final : public ArchiveReader {
 public:
  // Reads the central directory; an error code when the file is not a ZIP archive or is broken.
  static int Open(std::unique_ptr<InFile> file, std::unique_ptr<ZipReader>& reader);

  int Walk(const EntryVisitor& visit) override;
  const std::vector<ZipRecord>& Records() const { return records_; }
  InFile& File() { return *file_; }
  // Where an entry's data starts (after its local header), or an error.
  int DataOffset(const ZipRecord& record, uint64_t& offset);
  // Decodes one entry (CRC checked).
  int ReadEntry(const ZipRecord& record, DataSink& sink);

 private:
  explicit ZipReader(std::unique_ptr<InFile> file) : file_(std::move(file)) {}
  int ReadCentral();

  std::unique_ptr<InFile> file_;
  std::vector<ZipRecord> records_;
};

// Whether the first bytes look like a ZIP archive (a local header or an empty archive's end record).
bool LooksLikeZip(InFile& file);

// Writes a new archive: entries are added one after another, then Finish writes the central directory.
class ZipWriter {
 public:
  explicit ZipWriter(OutFile& out) : out_(out) {}

  // Packs a file (deflate at `level`, 0 stores) or a folder; `name` is UTF-8 with '/'.
  int AddFile(EngineFs& fs, const std::string& path, const std::string& name, const FileStatus& status, int level,
              Progress* progress);
  int AddFolder(const std::string& name, const FileStatus& status);
  // Copies an entry of another archive without decoding it.
  int CopyEntry(ZipReader& source, const ZipRecord& record);
  int Finish();

 private:
  struct Central {
    std::string name;  // bytes as stored
    uint16_t made_by = 20;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t dos_time = 0;
    uint32_t crc = 0;
    uint64_t packed = 0;
    uint64_t size = 0;
    uint32_t external_attributes = 0;
    uint64_t offset = 0;
    int64_t mtime = 0;
    bool has_mtime = false;
  };
  int WriteLocal(Central& central, bool zip64_sizes, uint64_t& patch_at);
  bool Patch(const Central& central, bool zip64_sizes, uint64_t patch_at);

  OutFile& out_;
  std::vector<unsigned char> in_buffer_, out_buffer_;  // AddFile's, kept from file to file
  std::vector<Central> entries_;
};

// The stored form of a name: Shift-JIS when every character has one (flag clear), else UTF-8 with
// general-purpose flag bit 11 set.
std::string StoredZipName(const std::string& utf8, bool& utf8_flag);

}  // namespace karvo::arc::zip
