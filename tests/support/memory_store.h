// A value store held in memory: the registry of the native tests. Sections and keys are matched without
// regard to letter case, as the registry does.
#pragma once

#include <map>

#include "platform/settings/value_store.h"

namespace karvo::testing {

class MemoryStore final : public ValueStore {
 public:
  std::optional<std::string> Read(std::string_view section, std::string_view key) override;
  void Write(std::string_view section, std::string_view key, std::string_view value) override;
  void Remove(std::string_view section, std::string_view key) override;

  bool Has(std::string_view section, std::string_view key) { return Read(section, key).has_value(); }
  size_t size() const { return values_.size(); }

 private:
  static std::string Key(std::string_view section, std::string_view key);
  std::map<std::string, std::string> values_;
};

}  // namespace karvo::testing
