// The TAR family: tar (ustar, GNU long names, pax path records), gzip-compressed tar and plain gzip,
// read as one stream; tar written with GNU long names, optionally through gzip.
#pragma once

#include <memory>
#include <string>

#include "archivers/archive_entry.h"
#include "archivers/engine_fs.h"

namespace karvo::arc::tar {

enum class TarKind { kNone, kTar, kTarGz, kGz, kBzip2 };

// What the file holds, from its first bytes (a gzip stream is looked into).
TarKind DetectKind(InFile& file);

class TarReader final : public ArchiveReader {
 public:
  // `archive_name` names the single entry of a plain .gz that stores no name.
  static int Open(std::unique_ptr<InFile> file, const std::string& archive_name, std::unique_ptr<TarReader>& reader);
  int Walk(const EntryVisitor& visit) override;
  TarKind Kind() const { return kind_; }

 private:
  TarReader(std::unique_ptr<InFile> file, TarKind kind, std::string gz_name)
      : file_(std::move(file)), kind_(kind), gz_name_(std::move(gz_name)) {}
  int WalkTar(class ByteSource& source, const EntryVisitor& visit);
  int WalkGz(class ByteSource& source, const EntryVisitor& visit);

  std::unique_ptr<InFile> file_;
  TarKind kind_;
  std::string gz_name_;
};

// Writes a tar stream (to a file, through gzip when level >= 0).
class TarWriter {
 public:
  TarWriter(OutFile& out, int gzip_level);
  ~TarWriter();
  int AddFile(EngineFs& fs, const std::string& path, const std::string& name, const FileStatus& status,
              Progress* progress);
  int AddFolder(const std::string& name, const FileStatus& status);
  int Finish();

 private:
  int Header(const std::string& name, char type, uint64_t size, const FileStatus& status);
  int Put(const void* data, std::size_t size);
  class Sink;
  std::unique_ptr<Sink> sink_;
};

// A plain .gz of one file.
int GzipFile(EngineFs& fs, const std::string& path, OutFile& out, int level, const std::string& stored_name,
             int64_t mtime);

}  // namespace karvo::arc::tar
