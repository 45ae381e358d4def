// Safe extraction paths and wildcard matching (see safe_path.h).
#include "archivers/safe_path.h"

#include <cctype>

namespace karvo::arc {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsSep(char c) { return c == '/' || c == '\\'; }

bool IsInvalidComponent(std::string_view part) {
  for (const char c : part) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*') return true;
  }
  return part.back() == '.' || part.back() == ' ';
}

}  // namespace

std::string SafePath::Joined(char separator) const {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

bool IsDeviceName(std::string_view component) {
  std::string base;
  for (const char c : component) {
    if (c == '.') break;
    base += Lower(c);
  }
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base == "con" || base == "prn" || base == "aux" || base == "nul" || base == "conin$" || base == "conout$")
    return true;
  if (base.size() == 4 && (base.rfind("com", 0) == 0 || base.rfind("lpt", 0) == 0))
    return base[3] >= '1' && base[3] <= '9';
  // COM and LPT with a superscript digit (U+00B9, U+00B2, U+00B3).
  if (base.size() == 5 && (base.rfind("com", 0) == 0 || base.rfind("lpt", 0) == 0) &&
      static_cast<unsigned char>(base[3]) == 0xC2) {
    const auto d = static_cast<unsigned char>(base[4]);
    return d == 0xB9 || d == 0xB2 || d == 0xB3;
  }
  return false;
}

SafePath MakeSafePath(std::string_view name) {
  SafePath result;
  bool made_relative = false;
  // A drive letter ("C:") or a root, a server ("\\server\share") or a device prefix ("\\?\") goes.
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
    name.remove_prefix(2);
    made_relative = true;
  }
  if (!name.empty() && IsSep(name[0])) made_relative = true;
  std::size_t i = 0;
  while (i < name.size()) {
    while (i < name.size() && IsSep(name[i])) ++i;
    std::size_t end = i;
    while (end < name.size() && !IsSep(name[end])) ++end;
    const std::string_view part = name.substr(i, end - i);
    i = end;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      result.verdict = PathVerdict::kClimbsOut;
      result.parts.clear();
      return result;
    }
    if (IsInvalidComponent(part)) {
      result.verdict = PathVerdict::kInvalidName;
      result.parts.clear();
      return result;
    }
    if (IsDeviceName(part)) {
      result.verdict = PathVerdict::kDeviceName;
      result.parts.clear();
      return result;
    }
    result.parts.emplace_back(part);
  }
  if (result.parts.empty()) {
    result.verdict = PathVerdict::kEmpty;
  } else {
    result.verdict = made_relative ? PathVerdict::kMadeRelative : PathVerdict::kOk;
  }
  return result;
}

namespace {

// Length of the UTF-8 sequence starting at `c`.
std::size_t SequenceLength(unsigned char c) {
  if (c < 0xC0) return 1;
  if (c < 0xE0) return 2;
  if (c < 0xF0) return 3;
  return 4;
}

bool CharEqual(char a, char b) { return Lower(a) == Lower(b) || (IsSep(a) && IsSep(b)); }

// Matches one "[...]" set at p (p[0] == '['); returns the length of the set, 0 when it is not a set.
std::size_t MatchSet(std::string_view p, char c, bool& matched) {
  std::size_t i = 1;
  bool negate = false;
  if (i < p.size() && (p[i] == '!' || p[i] == '^')) {
    negate = true;
    ++i;
  }
  bool hit = false;
  bool first = true;
  for (; i < p.size(); ++i) {
    if (p[i] == ']' && !first) {
      matched = hit != negate;
      return i + 1;
    }
    first = false;
    if (i + 2 < p.size() && p[i + 1] == '-' && p[i + 2] != ']') {
      if (Lower(c) >= Lower(p[i]) && Lower(c) <= Lower(p[i + 2])) hit = true;
      i += 2;
    } else if (CharEqual(p[i], c)) {
      hit = true;
    }
  }
  return 0;
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*" || pattern == "*") return true;
  std::size_t p = 0, n = 0, star_p = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star_p = ++p;
      star_n = n;
      continue;
    }
    if (p < pattern.size()) {
      const std::size_t len = SequenceLength(static_cast<unsigned char>(name[n]));
      if (pattern[p] == '?') {
        ++p;
        n += len;
        continue;
      }
      if (pattern[p] == '[') {
        bool matched = false;
        const std::size_t set = MatchSet(pattern.substr(p), name[n], matched);
        if (set && matched) {
          p += set;
          ++n;
          continue;
        }
        if (set == 0 && name[n] == '[') {
          ++p;
          ++n;
          continue;
        }
      } else if (CharEqual(pattern[p], name[n])) {
        ++p;
        ++n;
        continue;
      }
    }
    if (star_p == std::string_view::npos) return false;
    p = star_p;
    n = ++star_n;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // "name.*" also matches "name" (a DOS habit).
  if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*') return true;
  return p == pattern.size();
}

}  // namespace karvo::arc
