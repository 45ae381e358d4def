// For one test: the program ("karvo.exe") in a temporary folder and the registry root at a key of the
// test's own, so no test touches a user's settings. The key is removed before and after; the old
// locations come back when the object goes.
#pragma once

#include <string>

#include "platform/app_locations.h"
#include "tests/support/win/temp_folder.h"

namespace karvo::testing {

class RedirectedLocations {
 public:
  RedirectedLocations(const TempFolder& program_folder, std::string registry_root);
  ~RedirectedLocations();
  RedirectedLocations(const RedirectedLocations&) = delete;
  RedirectedLocations& operator=(const RedirectedLocations&) = delete;

 private:
  std::string registry_root_;
  AppLocations saved_;
};

}  // namespace karvo::testing
