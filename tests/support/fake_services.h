// Small fakes for the tests: drives that answer or not, with their types and free space, and a clock
// that stands still.
#pragma once

#include <cctype>
#include <map>
#include <string>

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/text/ascii_case.h"

namespace karvo::testing {

class FakeDrives final : public DriveService {
 public:
  // `ready`: the letters of drives that answer; `present`: further drives that exist but do not.
  explicit FakeDrives(std::string ready = "C", std::string present = "") : ready_(ready), present_(ready + present) {}
  void SetReady(std::string ready) { ready_ = std::move(ready); }

  bool DriveAnswers(char letter) override {
    return ready_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))) != std::string::npos;
  }
  uint32_t LogicalDriveMask() override {
    uint32_t mask = 0;
    for (char c : present_) mask |= 1u << (c - 'A');
    return mask;
  }

  // Drives are fixed unless given another type; a type makes a drive present (kNoRootDir removes it).
  void SetType(char letter, DriveType type) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    types_[letter] = type;
    const size_t at = present_.find(letter);
    if (type == DriveType::kNoRootDir && at != std::string::npos) present_.erase(at, 1);
    if (type != DriveType::kNoRootDir && at == std::string::npos) present_ += letter;
  }
  DriveType TypeOf(char letter) override {
    const auto found = types_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    return found != types_.end() ? found->second : DriveService::TypeOf(letter);
  }

  // The figures of every folder that begins with `prefix` (the longest prefix wins, ignoring case).
  void SetSpace(std::string prefix, DiskSpaceFigures figures) { spaces_[AsciiUppered(prefix)] = figures; }
  std::optional<DiskSpaceFigures> DiskSpace(std::string_view folder) override {
    const std::string key = AsciiUppered(folder);
    std::optional<DiskSpaceFigures> best;
    size_t best_length = 0;
    for (const auto& [prefix, figures] : spaces_) {
      if (key.compare(0, prefix.size(), prefix) == 0 && prefix.size() >= best_length) {
        best = figures;
        best_length = prefix.size();
      }
    }
    return best;
  }

  void ConnectNetworkDrive(void* /*owner*/) override { ++connect_dialogs; }
  void DisconnectNetworkDrive(void* /*owner*/) override { ++disconnect_dialogs; }
  void FormatDrive(void* /*owner*/, int number) override { formatted.push_back(number); }
  void CopyDisk() override { ++disk_copies; }
  int connect_dialogs = 0;
  int disconnect_dialogs = 0;
  std::vector<int> formatted;  // drive numbers given to the format dialog
  int disk_copies = 0;

 private:
  std::string ready_;
  std::string present_;
  std::map<char, DriveType> types_;
  std::map<std::string, DiskSpaceFigures> spaces_;
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(int32_t now) : now_(now) {}
  int32_t NowDosTime() override { return now_; }

 private:
  int32_t now_;
};

}  // namespace karvo::testing
