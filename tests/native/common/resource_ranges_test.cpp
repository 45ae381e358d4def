// Every header of resource IDs has its range in the table, and every ID lies in its header's range, so
// no two dialog templates or controls share an ID.
#include "karvo/common/resource_ranges.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace karvo {
namespace {

namespace fs = std::filesystem;

// The root against which every header path in kResourceRanges, and every header found in the tree,
// is taken as relative.
const fs::path kSourceRoot = KARVO_SOURCE_DIR;

// The "#define NAME number" lines of one header.
std::map<std::string, int> DefinedIds(const fs::path& header) {
  // Only decimal values right after the name are matched. The \b stops a hex value such as 0x10
  // from matching on its leading 0, so defines with hex or expression values go unchecked. A name
  // defined twice keeps its last value.
  static const std::regex define(R"(^\s*#define\s+(\w+)\s+(\d+)\b)");
  std::map<std::string, int> ids;
  std::ifstream in(header);
  std::string line;
  std::smatch match;
  while (std::getline(in, line))
    if (std::regex_search(line, match, define)) ids[match[1]] = std::stoi(match[2]);
  return ids;
}

// Walks the four top folders, skipping any that is absent, and collects every file whose name ends
// in "_ids.h". Each is stored as a path relative to the root with forward slashes, so the set can
// equal the table's header strings.
std::set<std::string> IdHeadersOfTheTree() {
  std::set<std::string> headers;
  for (const char* top : {"karvo", "karvopad", "editor", "platform"}) {
    if (!fs::exists(kSourceRoot / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / top)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name.ends_with("_ids.h"))
        headers.insert(entry.path().lexically_relative(kSourceRoot).generic_string());
    }
  }
  return headers;
}

TEST(ResourceRanges, EveryIdHeaderHasARangeAndEveryIdLiesInIt) {
  std::set<std::string> in_table;
  for (const ResourceRange& range : kResourceRanges) in_table.insert(std::string(range.header));
  // Comparing the two sets fails both for a header missing from the table and for a table entry
  // with no header in the tree.
  EXPECT_EQ(IdHeadersOfTheTree(), in_table) << "add the new header of IDs to kResourceRanges";

  std::map<int, std::string> owner;  // each ID and the name that took it
  for (const ResourceRange& range : kResourceRanges) {
    const auto ids = DefinedIds(kSourceRoot / range.header);
    // A header that cannot be opened yields no lines, so an empty map flags a wrong path as well
    // as a header with no decimal defines.
    EXPECT_FALSE(ids.empty()) << range.header;
    for (const auto& [name, id] : ids) {
      EXPECT_TRUE(id >= range.first && id <= range.last)
          << name << " = " << id << " lies outside " << range.header << "'s range";
      // owner spans every header, so the same number defined under two names anywhere is reported,
      // whichever range it lies in.
      const auto [it, fresh] = owner.emplace(id, name);
      EXPECT_TRUE(fresh) << name << " and " << it->second << " share the ID " << id;
    }
  }
}

// Each pair is checked once. Two ranges count as apart only when one ends before the other starts,
// so sharing even one value counts as overlap.
TEST(ResourceRanges, RangesDoNotOverlap) {
  for (size_t i = 0; i < kResourceRanges.size(); ++i) {
    EXPECT_LE(kResourceRanges[i].first, kResourceRanges[i].last);
    for (size_t j = i + 1; j < kResourceRanges.size(); ++j)
      EXPECT_TRUE(kResourceRanges[i].last < kResourceRanges[j].first ||
                  kResourceRanges[j].last < kResourceRanges[i].first)
          << kResourceRanges[i].header << " and " << kResourceRanges[j].header;
  }
}

}  // namespace
}  // namespace karvo
