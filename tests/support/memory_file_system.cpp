// In-memory file system for tests (see memory_file_system.h).
#include "tests/support/memory_file_system.h"

namespace karvo::testing {

// Only ASCII a to z are raised, so "c:\a.txt" and "C:\A.TXT" name one file while any other byte,
// including those of multibyte names, is kept as is.
std::string MemoryFileSystem::Key(std::string_view path) {
  std::string key(path);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

std::optional<std::string> MemoryFileSystem::ReadFile(std::string_view path) {
  const auto it = files_.find(Key(path));
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

// A read-only path refuses the write and leaves write_count_ as it was; only successful writes are
// counted. No folder needs to exist for a file to be written.
bool MemoryFileSystem::WriteFileAtomic(std::string_view path, std::string_view bytes) {
  if (read_only_.contains(Key(path))) return false;
  files_[Key(path)] = std::string(bytes);
  ++write_count_;
  return true;
}

bool MemoryFileSystem::FileExists(std::string_view path) { return files_.contains(Key(path)); }

bool MemoryFileSystem::FolderExists(std::string_view path) { return folders_.contains(Key(path)); }

// Always succeeds, a repeat is harmless, and no parent folder is needed.
bool MemoryFileSystem::CreateFolder(std::string_view path) {
  folders_.insert(Key(path));
  return true;
}

// False both for a read-only path and for a file that is not there.
bool MemoryFileSystem::RemoveFile(std::string_view path) {
  if (read_only_.contains(Key(path))) return false;
  return files_.erase(Key(path)) > 0;
}

}  // namespace karvo::testing
