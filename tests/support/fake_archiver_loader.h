// Archiver DLLs in memory for the native tests of the binding and the formats: each module is a table
// of entry names and functions; the loader counts loads and frees and records every lookup.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/archive/archiver_dll.h"

namespace karvo::testing {

struct FakeModule {
  std::string path;
  std::map<std::string, void*> entries;
};

class FakeLoader final : public archive::ArchiverModuleLoader {
 public:
  archive::ModuleHandle Load(std::string_view name) override {
    ++loads;
    auto it = modules.find(std::string(name));
    return it == modules.end() ? nullptr : &it->second;
  }
  void* Find(archive::ModuleHandle module, const std::string& entry) override {
    lookups.push_back(static_cast<FakeModule*>(module)->path + ":" + entry);
    auto& entries = static_cast<FakeModule*>(module)->entries;
    auto it = entries.find(entry);
    return it == entries.end() ? nullptr : it->second;
  }
  void Free(archive::ModuleHandle) override { ++frees; }
  std::string PathOf(archive::ModuleHandle module) override { return static_cast<FakeModule*>(module)->path; }

  std::map<std::string, FakeModule> modules;
  std::vector<std::string> lookups;
  int loads = 0;
  int frees = 0;
};

}  // namespace karvo::testing
