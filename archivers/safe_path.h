// The rules that keep extraction inside its destination folder: entry names become relative paths of
// plain components, or are refused with the reason.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/wildcard.h"

namespace karvo::arc {

enum class PathVerdict {
  kOk,
  kMadeRelative,  // a root, drive letter or server part was taken off
  kClimbsOut,     // a ".." component: refused
  kDeviceName,    // CON, NUL, COM1, ... (with any extension): refused
  kInvalidName,   // characters or forms Windows does not allow: refused (never silently altered)
  kEmpty,         // nothing left to write
};

struct SafePath {
  PathVerdict verdict = PathVerdict::kEmpty;
  std::vector<std::string> parts;  // the components below the destination
  bool Writable() const { return verdict == PathVerdict::kOk || verdict == PathVerdict::kMadeRelative; }
  std::string Joined(char separator) const;
};

// '/' and '\\' both separate; "." and empty components are dropped.
SafePath MakeSafePath(std::string_view entry_name);

// Whether one component is a Windows device name (before any extension, any case, trailing blanks).
bool IsDeviceName(std::string_view component);

using karvo::WildcardMatch;

}  // namespace karvo::arc
