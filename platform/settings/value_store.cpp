// Typed access to value stores, and the settings-file store (see value_store.h).
#include "platform/settings/value_store.h"

#include <charconv>

namespace karvo {

std::optional<int32_t> ParseStoredInt(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool negative = false;
  // The sign comes before any hex prefix, so "-0x10" gives -16.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // A bare "0x" or "$" is too short to count as a prefix and then fails as a decimal number.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  // Rejects a second sign, as in "--5" or "0x+5".
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Hexadecimal spells the 32-bit pattern (0xFFFFFFFF is -1); decimal must fit the signed range.
  if (base == 16) {
    if (magnitude > 0xFFFFFFFFull) return std::nullopt;
    const auto bits = static_cast<uint32_t>(magnitude);
    const auto value = static_cast<int32_t>(bits);
    // A negative hex value is the two's complement of its pattern: "-0x1" gives 0xFFFFFFFF, which
    // is -1.
    return negative ? static_cast<int32_t>(0u - bits) : value;
  }
  // The negative bound is one larger, so "-2147483648" is accepted and "2147483648" is not.
  if (negative ? magnitude > 2147483648ull : magnitude > 2147483647ull) return std::nullopt;
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
}

std::string ValueStore::ReadString(std::string_view section, std::string_view key, std::string_view fallback) {
  std::optional<std::string> value = Read(section, key);
  return value ? std::move(*value) : std::string(fallback);
}

int32_t ValueStore::ReadInt(std::string_view section, std::string_view key, int32_t fallback) {
  const std::optional<std::string> value = Read(section, key);
  if (!value) return fallback;
  return ParseStoredInt(*value).value_or(fallback);
}

bool ValueStore::ReadBool(std::string_view section, std::string_view key, bool fallback) {
  // Any non-zero number is true; text such as "true" is malformed and gives the fallback.
  return ReadInt(section, key, fallback ? 1 : 0) != 0;
}

void ValueStore::WriteInt(std::string_view section, std::string_view key, int64_t value) {
  // Written in decimal; a value outside the 32-bit range is stored as it is, but ReadInt then
  // gives the fallback for it.
  Write(section, key, std::to_string(value));
}

void ValueStore::WriteBool(std::string_view section, std::string_view key, bool value) {
  Write(section, key, value ? "1" : "0");
}

IniFileStore::IniFileStore(FileSystem& files, std::string path) : files_(files), path_(std::move(path)) {
  // A missing or unreadable file leaves the document empty, so reads give defaults until the first
  // Commit writes the file.
  if (std::optional<std::string> bytes = files_.ReadFile(path_)) document_ = IniDocument::Parse(*bytes);
}

std::optional<std::string> IniFileStore::Read(std::string_view section, std::string_view key) {
  return document_.Get(section, key);
}

void IniFileStore::Write(std::string_view section, std::string_view key, std::string_view value) {
  // An unchanged value leaves the store clean, so Commit does not rewrite the file.
  if (document_.Get(section, key) == value) return;
  document_.Set(section, key, value);
  dirty_ = true;
}

// The store becomes dirty only when an entry was actually removed.
void IniFileStore::Remove(std::string_view section, std::string_view key) { dirty_ |= document_.Remove(section, key); }

bool IniFileStore::Commit() {
  if (!dirty_) return true;
  if (!files_.WriteFileAtomic(path_, document_.Serialize())) return false;
  // On failure dirty_ stays set, so a later Commit tries the write again.
  dirty_ = false;
  return true;
}

}  // namespace karvo
