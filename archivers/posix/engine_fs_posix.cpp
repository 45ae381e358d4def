// POSIX file access for the engines in the native test build.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

#include "archivers/engine_fs.h"

namespace karvo::arc {

namespace {

// Holds an open descriptor and closes it when destroyed. The size is read once at open, so a file
// that grows or shrinks later still reports its old size.
class PosixInFile final : public InFile {
 public:
  PosixInFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~PosixInFile() override { close(fd_); }
  uint64_t Size() const override { return size_; }
  // pread reads at the given offset without moving a shared file position. EINTR is retried. Any
  // other error comes back as 0 bytes, the same as end of file, so callers treat 0 as the end of
  // their reading. A short count is possible before the end.
  std::size_t ReadSome(uint64_t offset, void* data, std::size_t size) override {
    for (;;) {
      const ssize_t got = pread(fd_, data, size, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      return got < 0 ? 0 : static_cast<std::size_t>(got);
    }
  }

 private:
  int fd_;
  uint64_t size_;
};

class PosixOutFile final : public PositionedOutFile {
 public:
  explicit PosixOutFile(int fd) : fd_(fd) {}
  // Close is called by its qualified name because virtual dispatch does not reach past this class
  // inside a destructor. Closing twice is harmless because Close marks the descriptor -1.
  ~PosixOutFile() override { PosixOutFile::Close(); }
  bool WriteAt(uint64_t offset, const void* data, std::size_t size) override {
    const char* p = static_cast<const char*>(data);
    // pwrite may write only part of the buffer, so the loop moves the pointer, offset and count
    // forward until all is written. A result of 0 counts as failure so the loop cannot spin
    // forever.
    while (size > 0) {
      const ssize_t done = pwrite(fd_, p, size, static_cast<off_t>(offset));
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) return false;
      p += done;
      offset += static_cast<uint64_t>(done);
      size -= static_cast<std::size_t>(done);
    }
    return true;
  }
  bool SetTime(int64_t mtime) override {
    // Sets both the access time and the modification time to `mtime`, with the nanoseconds at
    // zero.
    const struct timespec times[2] = {{static_cast<time_t>(mtime), 0}, {static_cast<time_t>(mtime), 0}};
    return futimens(fd_, times) == 0;
  }
  bool Close() override {
    // A second Close, including the one from the destructor, returns true without touching the
    // descriptor.
    if (fd_ < 0) return true;
    const bool ok = close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

class PosixFs final : public EngineFs {
 public:
  std::unique_ptr<InFile> OpenRead(const std::string& path) override {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    // A folder can be opened read-only on POSIX, so fstat is used to turn folders away here.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
      close(fd);
      return nullptr;
    }
    return std::make_unique<PosixInFile>(fd, static_cast<uint64_t>(st.st_size));
  }
  std::unique_ptr<OutFile> Create(const std::string& path) override {
    // Truncates an existing file. Mode 0644 is reduced further by the process umask.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixOutFile>(fd);
  }
  FileStatus Stat(const std::string& path) override {
    FileStatus status;
    struct stat st {};
    // lstat comes first to learn whether the path itself is a link. The stat that follows gives
    // the target's type, size and time. A dangling link stays exists with is_link set and is_dir
    // false.
    if (lstat(path.c_str(), &st) != 0) return status;
    status.exists = true;
    status.is_link = S_ISLNK(st.st_mode);
    if (status.is_link && stat(path.c_str(), &st) != 0) return status;
    status.is_dir = S_ISDIR(st.st_mode);
    status.size = status.is_dir ? 0 : static_cast<uint64_t>(st.st_size);
    status.mtime = st.st_mtime;
    // Bit 1 is set when the owner lacks write permission. SetTimeAndAttributes reads the same bit.
    status.attributes = status.is_dir ? 16 : 32;
    if (!(st.st_mode & S_IWUSR)) status.attributes |= 1;
    return status;
  }
  bool MakeFolders(const std::string& path) override {
    std::string partial;
    for (std::size_t i = 0; i <= path.size(); ++i) {
      // Creates every prefix that ends before a '/', and then the whole path. For example "a/b/c"
      // tries "a", "a/b" and "a/b/c". The i > 0 test keeps a leading '/' from producing an empty
      // name. EEXIST is not an error.
      if (i == path.size() || (path[i] == '/' && i > 0)) {
        partial = path.substr(0, i);
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
      }
    }
    struct stat st {};
    // EEXIST is also returned when a file of that name exists, so the final stat checks that a
    // folder is really there.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  bool ListFolder(const std::string& path, std::vector<FolderItem>& items) override {
    DIR* dir = opendir(path.c_str());
    if (!dir) return false;
    while (const dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      const FileStatus st = Stat(JoinFsPath(path, name));
      // A link to a folder is listed as not a folder, so a walk over this listing does not descend
      // through links.
      items.push_back({name, st.is_dir && !st.is_link});
    }
    closedir(dir);
    return true;
  }
  // unlink handles files. rmdir is the fallback for empty folders.
  bool Remove(const std::string& path) override { return unlink(path.c_str()) == 0 || rmdir(path.c_str()) == 0; }
  bool Rename(const std::string& from, const std::string& to) override { return rename(from.c_str(), to.c_str()) == 0; }
  bool SetTimeAndAttributes(const std::string& path, int64_t mtime, uint32_t attributes) override {
    struct timeval times[2] = {{static_cast<time_t>(mtime), 0}, {static_cast<time_t>(mtime), 0}};
    bool ok = utimes(path.c_str(), times) == 0;
    // Read-only is applied after the times are set. It clears every write bit of the current mode,
    // not only the owner's.
    if (attributes & 1) {
      struct stat st {};
      ok = ok && stat(path.c_str(), &st) == 0 && chmod(path.c_str(), st.st_mode & ~0222) == 0;
    }
    return ok;
  }
};

}  // namespace

// One function-local static instance, built on the first call and shared by every caller.
EngineFs& SystemFs() {
  static PosixFs fs;
  return fs;
}

}  // namespace karvo::arc
