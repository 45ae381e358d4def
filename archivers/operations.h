// The operations every engine shares: extracting the entries of a reader into a folder safely, and
// gathering the files to pack from a base folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archivers/archive_entry.h"
#include "archivers/engine_fs.h"

namespace karvo::arc {

struct ExtractJob {
  std::string destination;            // folder
  std::vector<std::string> patterns;  // empty: every entry
  bool use_paths = true;              // false: every file into the destination itself
  bool test_only = false;             // decode and check, write nothing
};

// Entries whose names are refused (outside the destination, device or invalid names) and links are not
// written; each is named in `log`. The first error met is returned after the walk (a cancel stops it).
int ExtractEntries(ArchiveReader& reader, EngineFs& fs, const ExtractJob& job, Progress* progress, std::string& log);

// Whether an entry name is selected by the patterns (a pattern naming a folder selects what is in it).
bool EntrySelected(const std::vector<std::string>& patterns, const std::string& name);

struct PackItem {
  std::string path;  // on disk
  std::string name;  // in the archive, '/' between folders (folders without a trailing '/')
  FileStatus status;
};

struct PackJob {
  std::string base;                // folder the names are relative to
  std::vector<std::string> files;  // relative to base (or absolute), wildcards in the last part
  bool recurse = false;
  bool keep_paths = true;
  std::string archive;  // never packed into itself
};

// The files and folders to pack, folders before their contents, in a stable order.
int GatherPackItems(EngineFs& fs, const PackJob& job, std::vector<PackItem>& items);

// A sink that passes the data on and counts; fails when more than `limit` bytes arrive.
class LimitedSink final : public DataSink {
 public:
  LimitedSink(DataSink& target, uint64_t limit) : target_(target), limit_(limit) {}
  bool Write(const void* data, std::size_t size) override;
  std::span<char> Space() override { return target_.Space(); }
  uint64_t Written() const { return written_; }
  bool OverLimit() const { return over_limit_; }

 private:
  DataSink& target_;
  uint64_t limit_;
  uint64_t written_ = 0;
  bool over_limit_ = false;
};

// A sink that only counts (tests of an archive).
class CountingSink final : public DataSink {
 public:
  bool Write(const void*, std::size_t size) override {
    written += size;
    return true;
  }
  uint64_t written = 0;
};

// Where a file is written before it takes its final name, so that a failure never leaves half a file.
inline std::string PartFileName(const std::string& path) { return path + ".karvo-part"; }

// Ends the writing of a new archive into `temporary` (PartFileName of `archive`): closes it, then, when
// `result` and the close went well, puts it in the place of `archive`, otherwise removes it. Readers of
// the old archive must be closed first. Answers the final result.
int CommitArchive(EngineFs& fs, std::unique_ptr<OutFile> out, const std::string& temporary, const std::string& archive,
                  int result);

}  // namespace karvo::arc
