// In-memory value store (see memory_store.h).
#include "tests/support/memory_store.h"

namespace karvo::testing {

// The newline between section and key keeps ("A", "BC") apart from ("AB", "C"); both parts are
// raised in ASCII so lookups ignore case.
std::string MemoryStore::Key(std::string_view section, std::string_view key) {
  std::string joined = std::string(section) + '\n' + std::string(key);
  for (char& c : joined)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return joined;
}

std::optional<std::string> MemoryStore::Read(std::string_view section, std::string_view key) {
  const auto it = values_.find(Key(section, key));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemoryStore::Write(std::string_view section, std::string_view key, std::string_view value) {
  values_[Key(section, key)] = std::string(value);
}

// Removing a value that is not there does nothing.
void MemoryStore::Remove(std::string_view section, std::string_view key) { values_.erase(Key(section, key)); }

}  // namespace karvo::testing
