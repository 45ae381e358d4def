// A settings service over in-memory files and registry, with a reversible stand-in for DPAPI.
#pragma once

#include <gtest/gtest.h>

#include "karvo/settings/settings_service.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/memory_store.h"

namespace karvo::testing {

// Seals by reversing behind a marker; opens only what it sealed.
class ReversingProtector final : public SecretProtector {
 public:
  std::optional<std::string> Protect(std::string_view plain) override {
    return std::string(kMarker) + std::string(plain.rbegin(), plain.rend());
  }
  std::optional<std::string> Unprotect(std::string_view blob) override {
    if (!blob.starts_with(kMarker)) return std::nullopt;
    blob.remove_prefix(kMarker.size());
    return std::string(blob.rbegin(), blob.rend());
  }

 private:
  static constexpr std::string_view kMarker = "sealed:";
};

class SettingsTest : public ::testing::Test {
 protected:
  static constexpr const char* kFolder = "C:\\Karvo";
  static constexpr const char* kIniPath = "C:\\Karvo\\karvo.ini";
  static constexpr const char* kHistoryPath = "C:\\Karvo\\Rireki.Dat";

  std::string IniText() { return files.ReadFile(kIniPath).value_or(""); }
  KarvoSettings Loaded() {
    KarvoSettings settings;
    LoadSettings(services, settings);
    return settings;
  }

  MemoryFileSystem files;
  MemoryStore registry;
  ReversingProtector secrets;
  SettingsServices services{files, registry, secrets, kFolder, kIniPath};
};

}  // namespace karvo::testing
