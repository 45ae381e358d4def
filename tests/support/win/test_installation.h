// For one test: the program in a temporary folder and its registry values under a key of the test's
// own (see RedirectedLocations), with the registry store open on that key. Declare it before the
// windows under test, so that they are gone before the locations come back.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/settings/value_store.h"
#include "tests/support/win/redirected_locations.h"
#include "tests/support/win/temp_folder.h"

namespace karvo::testing {

class TestInstallation {
 public:
  // The registry key ends in `name` and the process id, so parallel test programs never meet.
  explicit TestInstallation(std::string_view name);
  TestInstallation(const TestInstallation&) = delete;
  TestInstallation& operator=(const TestInstallation&) = delete;

  const TempFolder& program() const { return program_; }
  ValueStore& registry() { return *registry_; }
  // An installation past its first start: no tips, and the exit question only when asked for.
  void Settle(bool exit_check = false);
  // Copies the default key file that the build puts beside the test program into the program folder.
  bool InstallDefaultKeys();

 private:
  TempFolder program_;
  RedirectedLocations locations_;
  std::unique_ptr<ValueStore> registry_;
};

}  // namespace karvo::testing
