// A test's own installation (see test_installation.h).
#include "tests/support/win/test_installation.h"

#include <windows.h>

#include "platform/settings/registry_store.h"
#include "platform/win/wide.h"

namespace karvo::testing {
namespace {

// The constructor calls this twice with the same name, and both calls give the same key, so the
// locations and the store share one root.
std::string RegistryRoot(std::string_view name) {
  return "SOFTWARE\\Bremo\\KARVOFM-" + std::string(name) + "-" + std::to_string(GetCurrentProcessId());
}

}  // namespace

// Members start in declaration order: program_ first, since locations_ takes its folder, and
// registry_ last, after locations_ has deleted the key.
TestInstallation::TestInstallation(std::string_view name)
    : locations_(program_, RegistryRoot(name)), registry_(OpenUserRegistryStore(RegistryRoot(name))) {}

void TestInstallation::Settle(bool exit_check) {
  registry_->Write("INFO", "StartFlag", "1");
  registry_->Write("INFO", "POINT", "0");
  registry_->Write("INFO", "ExitChk", exit_check ? "1" : "0");
}

bool TestInstallation::InstallDefaultKeys() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring file = path;
  // Keeps the test program's folder with its trailing backslash and appends the file name; FALSE
  // lets the copy overwrite an existing file.
  file = file.substr(0, file.find_last_of(L'\\') + 1) + L"karvo.def";
  return CopyFileW(file.c_str(), win::Wide(program_.File("karvo.def")).c_str(), FALSE) != 0;
}

}  // namespace karvo::testing
