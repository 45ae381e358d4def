// A store of text values by section and key: the settings file and the registry key both look like this
// to the settings code. Values are UTF-8 here; each store keeps its own encoding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/settings/ini_document.h"

namespace karvo {

class ValueStore {
 public:
  virtual ~ValueStore() = default;

  virtual std::optional<std::string> Read(std::string_view section, std::string_view key) = 0;
  virtual void Write(std::string_view section, std::string_view key, std::string_view value) = 0;
  virtual void Remove(std::string_view section, std::string_view key) = 0;
  // Makes the writes durable; false when that failed (callers do not report it).
  virtual bool Commit() { return true; }

  // Typed reads: a missing or malformed value gives the default.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback);
  int32_t ReadInt(std::string_view section, std::string_view key, int32_t fallback);
  bool ReadBool(std::string_view section, std::string_view key, bool fallback);
  void WriteInt(std::string_view section, std::string_view key, int64_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
};

// A stored integer: decimal with an optional sign, or "0x" and hexadecimal digits (also "$" and
// hexadecimal, as older files have it); surrounding blanks are allowed. Anything else, or a value
// outside 32 bits, is not a number.
std::optional<int32_t> ParseStoredInt(std::string_view text);

// The settings file: read once when opened, written back atomically by Commit when changed.
class IniFileStore final : public ValueStore {
 public:
  IniFileStore(FileSystem& files, std::string path);

  std::optional<std::string> Read(std::string_view section, std::string_view key) override;
  void Write(std::string_view section, std::string_view key, std::string_view value) override;
  void Remove(std::string_view section, std::string_view key) override;
  bool Commit() override;

  const IniDocument& document() const { return document_; }

 private:
  FileSystem& files_;
  std::string path_;
  IniDocument document_;
  bool dirty_ = false;
};

}  // namespace karvo
