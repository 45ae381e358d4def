// Main-window subsystems for tests that only keep what the alias recorder is given while `recording`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "karvo/main/win/main_subsystems.h"

namespace karvo::testing {

class RecordingSubsystems final : public MainSubsystems {
 public:
  bool RecordAliasCommand(std::string_view command) override {
    if (recording) recorded.emplace_back(command);
    return recording;
  }
  bool recording = false;
  std::vector<std::string> recorded;
};

}  // namespace karvo::testing
