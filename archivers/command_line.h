// The command lines our engines accept: an optional command word, switches, then the archive, the
// destination (or base) folder ending in a backslash, and the file names, which may come from a
// response file ("@file"). Text is UTF-8 here (the DLL entry converts it).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archivers/engine_fs.h"

namespace karvo::arc {

struct CommandRules {
  std::vector<std::string> commands;        // accepted command words ("x", "-x", ...), compared case-insensitively
  std::vector<std::string> value_switches;  // switches whose value is the next word ("f", "o")
};

struct CommandLine {
  std::string command;                // lower case; empty when none was given
  std::vector<std::string> switches;  // without the leading '-', as written ("r2", "-i", "display-dialog=0")
  std::vector<std::pair<std::string, std::string>> values;  // the value switches of the rules
  std::string archive;
  std::string folder;  // the destination or base folder; empty when none was given
  std::vector<std::string> files;

  bool Has(std::string_view name) const;
  // The first switch starting with `prefix`, without it ("r" on "-r2" gives "2").
  std::optional<std::string> Starting(std::string_view prefix) const;
  // The number after a one-letter switch (-r2 → 2); `absent` when not given, `bare` for "-r" alone.
  int Number(std::string_view name, int absent, int bare = 1) const;
  std::optional<std::string> Value(std::string_view name) const;
};

// Splits the words (double quotes group, and are removed). The result code is 0 or an ArcError.
// read_response gives the text of a response file (already UTF-8), or nothing when it cannot be read.
int ParseCommandLine(std::string_view text, const CommandRules& rules,
                     const std::function<std::optional<std::string>(const std::string&)>& read_response,
                     CommandLine& out);

// The words of a response file: one name a line, in double quotes or bare.
std::vector<std::string> ResponseFileNames(std::string_view text);

}  // namespace karvo::arc
