// Safe extraction paths and wildcard matching (see safe_path.h).
#include "archivers/safe_path.h"

#include <cctype>

namespace karvo::arc {

namespace {

// Lowercases ASCII only and ignores the locale, so bytes of UTF-8 sequences pass through
// unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsSep(char c) { return c == '/' || c == '\\'; }

bool IsInvalidComponent(std::string_view part) {
  for (const char c : part) {
    const auto u = static_cast<unsigned char>(c);
    // Control characters below 0x20 and the listed reserved characters make the whole component
    // invalid.
    if (u < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*') return true;
  }
  // `part` is never empty here, because MakeSafePath skips empty components before calling this.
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
  // Only the part before the first dot counts, lowercased, and trailing blanks are dropped
  // afterwards. For example "Con .txt" gives "con " and then "con", so it is a device.
  std::string base;
  for (const char c : component) {
    if (c == '.') break;
    base += Lower(c);
  }
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base == "con" || base == "prn" || base == "aux" || base == "nul" || base == "conin$" || base == "conout$")
    return true;
  // Only digits 1 to 9 qualify, so "com0" and "lpt0" are ordinary names.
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
    // "C:foo" becomes "foo" and "C:\foo" becomes "\foo". Both end as kMadeRelative.
    name.remove_prefix(2);
    made_relative = true;
  }
  if (!name.empty() && IsSep(name[0])) made_relative = true;
  std::size_t i = 0;
  // Separators at the start and runs of separators are skipped here. For example
  // "\\server\share\a" yields the parts "server", "share" and "a", while "\\?\x" stops at "?" as
  // an invalid name.
  while (i < name.size()) {
    while (i < name.size() && IsSep(name[i])) ++i;
    std::size_t end = i;
    while (end < name.size() && !IsSep(name[end])) ++end;
    const std::string_view part = name.substr(i, end - i);
    i = end;
    if (part.empty() || part == ".") continue;
    // A ".." anywhere refuses the whole name, even "a/../b", which would stay inside. No parts are
    // returned, so nothing from the name is used.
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
  // Names such as "/", "./" or "C:" leave no part and give kEmpty.
  if (result.parts.empty()) {
    result.verdict = PathVerdict::kEmpty;
  } else {
    result.verdict = made_relative ? PathVerdict::kMadeRelative : PathVerdict::kOk;
  }
  return result;
}

}  // namespace karvo::arc
