// The file access of our archiver engines: paths are UTF-8 (converted to UTF-16 only inside the Windows
// implementation); POSIX stands in for the native tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace karvo::arc {

// The engines read and write through buffers of this size: every call into the system costs a round
// trip (a dearer one under Wine), so a few large calls beat many small ones.
inline constexpr std::size_t kIoChunk = std::size_t{4} << 20;

struct FileStatus {
  bool exists = false;
  bool is_dir = false;
  bool is_link = false;  // a symbolic link or other reparse point
  uint64_t size = 0;
  int64_t mtime = 0;        // seconds since 1970, UTC
  uint32_t attributes = 0;  // DOS attributes (1 read-only, 2 hidden, 4 system, 16 folder, 32 archive)
};

class InFile {
 public:
  virtual ~InFile() = default;
  virtual uint64_t Size() const = 0;
  // Up to `size` bytes from `offset`; fewer only at the end of the file; 0 at or past the end or on error.
  virtual std::size_t ReadSome(uint64_t offset, void* data, std::size_t size) = 0;
  // Exactly `size` bytes or false.
  bool ReadAt(uint64_t offset, void* data, std::size_t size) { return ReadFull(offset, data, size) == size; }

 private:
  std::size_t ReadFull(uint64_t offset, void* data, std::size_t size);
};

class OutFile {
 public:
  virtual ~OutFile() = default;
  virtual bool Write(const void* data, std::size_t size) = 0;
  virtual uint64_t Tell() const = 0;
  // Overwrites bytes already written (headers patched after the data); the write position stays.
  virtual bool WriteAt(uint64_t offset, const void* data, std::size_t size) = 0;
  // The last-write time (seconds since 1970, UTC), set through the open file.
  virtual bool SetTime(int64_t mtime) = 0;
  // Gives the open file the name `path`, replacing a file there that is not read-only. False where that
  // cannot be done through the open file: the caller closes it and renames it by its path.
  virtual bool MoveTo(const std::string&) { return false; }
  virtual bool Close() = 0;
};

// An output file that writes at its own position through WriteAt, which is all a platform supplies.
class PositionedOutFile : public OutFile {
 public:
  bool Write(const void* data, std::size_t size) final {
    if (!WriteAt(position_, data, size)) return false;
    position_ += size;
    return true;
  }
  uint64_t Tell() const final { return position_; }

 private:
  uint64_t position_ = 0;
};

struct FolderItem {
  std::string name;
  bool is_dir = false;
};

class EngineFs {
 public:
  virtual ~EngineFs() = default;
  virtual std::unique_ptr<InFile> OpenRead(const std::string& path) = 0;
  // Creates or truncates.
  virtual std::unique_ptr<OutFile> Create(const std::string& path) = 0;
  virtual FileStatus Stat(const std::string& path) = 0;
  // Every missing folder of the path.
  virtual bool MakeFolders(const std::string& path) = 0;
  virtual bool ListFolder(const std::string& path, std::vector<FolderItem>& items) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // Replaces an existing file at `to`.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  virtual bool SetTimeAndAttributes(const std::string& path, int64_t mtime, uint32_t attributes) = 0;
  // The path of a file shipped beside the engine (the self-extracting program); empty where there are
  // none.
  virtual std::string CompanionFile(std::string_view) { return {}; }
};

// The real file system of this build.
EngineFs& SystemFs();

// The separator of this build's paths ('\\' on Windows, '/' elsewhere); both are accepted on Windows.
char PathSeparator();
bool IsPathSeparator(char c);
// folder + separator + name (no doubled separator).
std::string JoinFsPath(std::string_view folder, std::string_view name);

}  // namespace karvo::arc
