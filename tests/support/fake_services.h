// Small fakes for the native tests: drives that answer or not, and a clock that stands still.
#pragma once

#include <cctype>
#include <string>

#include "platform/clock.h"
#include "platform/drives.h"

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

 private:
  std::string ready_;
  std::string present_;
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(int32_t now) : now_(now) {}
  int32_t NowDosTime() override { return now_; }

 private:
  int32_t now_;
};

}  // namespace karvo::testing
