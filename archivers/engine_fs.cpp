// Shared parts of the engines' file access.
#include "archivers/engine_fs.h"

namespace karvo::arc {

// ReadSome may return fewer bytes than asked, so this loops until the request is met. It stops at
// the first 0 (end of file or error), so a short total means the read failed or reached the end.
std::size_t InFile::ReadFull(uint64_t offset, void* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const std::size_t got = ReadSome(offset + done, static_cast<char*>(data) + done, size - done);
    if (got == 0) break;
    done += got;
  }
  return done;
}

char PathSeparator() {
#ifdef _WIN32
  return '\\';
#else
  return '/';
#endif
}

bool IsPathSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

std::string JoinFsPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // An empty folder gives the name alone, so ("", "a") yields "a" and not a rooted path.
  if (!path.empty() && !IsPathSeparator(path.back())) path += PathSeparator();
  path += name;
  return path;
}

}  // namespace karvo::arc
