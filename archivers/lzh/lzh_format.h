// LZH archives: headers of levels 0, 1 and 2 (checksums and header CRCs checked, sizes checked against
// the file), -lh0-, -lh5-, -lh6-, -lh7- and -lhd- entries (CRC-16 checked); new entries are written
// with level 2 headers, -lh5- for files, -lhd- for folders, names in Shift-JIS.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archivers/archive_entry.h"
#include "archivers/engine_fs.h"

namespace karvo::arc::lzh {

struct LzhRecord {
  Entry entry;
  std::string method;  // "-lh5-" ...
  uint64_t header_offset = 0;
  uint64_t data_offset = 0;
  uint64_t data_size = 0;  // packed data, without extension headers
  uint64_t end = 0;        // where the next header starts
  uint16_t crc = 0;
  int level = 0;
};

class LzhReader final : public ArchiveReader {
 public:
  static int Open(std::unique_ptr<InFile> file, std::unique_ptr<LzhReader>& reader);
  int Walk(const EntryVisitor& visit) override;
  const std::vector<LzhRecord>& Records() const { return records_; }
  int ReadEntry(const LzhRecord& record, DataSink& sink);
  // Copies an entry (header and data) unchanged.
  int CopyRaw(const LzhRecord& record, OutFile& out);

 private:
  explicit LzhReader(std::unique_ptr<InFile> file) : file_(std::move(file)) {}
  int ReadHeaders();
  std::unique_ptr<InFile> file_;
  std::vector<LzhRecord> records_;
};

// Whether the file holds an LZH header at its start (or after a self-extracting program's code).
bool LooksLikeLzh(InFile& file);

// Where the data appended to a Windows program starts (the end of its last section; the file's size
// when nothing is appended); nothing when the file is no Windows program.
std::optional<uint64_t> ProgramImageEnd(InFile& file);

// Appends one entry with a level 2 header.
int WriteFileEntry(EngineFs& fs, OutFile& out, const std::string& path, const std::string& name,
                   const FileStatus& status, Progress* progress);
int WriteFolderEntry(OutFile& out, const std::string& name, const FileStatus& status);
// The end mark of the archive.
bool WriteEnd(OutFile& out);

}  // namespace karvo::arc::lzh
