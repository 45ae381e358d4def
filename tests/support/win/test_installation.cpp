// A test's own installation (see test_installation.h).
#include "tests/support/win/test_installation.h"

#include <windows.h>

#include "platform/settings/registry_store.h"

namespace karvo::testing {
namespace {

std::string RegistryRoot(std::string_view name) {
  return "SOFTWARE\\Bremo\\KARVOFM-" + std::string(name) + "-" + std::to_string(GetCurrentProcessId());
}

}  // namespace

TestInstallation::TestInstallation(std::string_view name)
    : locations_(program_, RegistryRoot(name)), registry_(OpenUserRegistryStore(RegistryRoot(name))) {}

void TestInstallation::Settle(bool exit_check) {
  registry_->Write("INFO", "StartFlag", "1");
  registry_->Write("INFO", "POINT", "0");
  registry_->Write("INFO", "ExitChk", exit_check ? "1" : "0");
}

}  // namespace karvo::testing
