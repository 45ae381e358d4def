// Wildcard matching of names (see wildcard.h).
#include "platform/text/wildcard.h"

#include "platform/text/ascii_case.h"

namespace karvo {

namespace {

// Length of the UTF-8 sequence starting at `c`.
std::size_t SequenceLength(unsigned char c) {
  // ASCII and continuation bytes (below 0xC0) count as one byte.
  if (c < 0xC0) return 1;
  if (c < 0xE0) return 2;
  if (c < 0xF0) return 3;
  return 4;
}

char Lower(char c) { return AsciiLower(c); }
bool IsSep(char c) { return c == '/' || c == '\\'; }
// Case folds only ASCII letters, and either separator equals the other.
bool CharEqual(char a, char b) { return Lower(a) == Lower(b) || (IsSep(a) && IsSep(b)); }

// Matches one "[...]" set at p (p[0] == '['); returns the length of the set, 0 when it is not a set.
std::size_t MatchSet(std::string_view p, char c, bool& matched) {
  // A ']' right after '[' or after the negation is a member, not the end: "[]]" takes ']', and
  // "[[]" takes '['.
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
    // Ranges compare the lowered bytes: "[A-C]" takes 'b'. A '-' just before ']' is a plain
    // member.
    if (i + 2 < p.size() && p[i + 1] == '-' && p[i + 2] != ']') {
      if (Lower(c) >= Lower(p[i]) && Lower(c) <= Lower(p[i + 2])) hit = true;
      i += 2;
    } else if (CharEqual(p[i], c)) {
      hit = true;
    }
  }
  // Without a closing ']', 0 tells the caller that the '[' is no set.
  return 0;
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // The catch-all patterns match every name without walking it.
  if (pattern == "*.*" || pattern == "*") return true;
  std::size_t p = 0, n = 0, star_p = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    // star_p keeps the pattern position after the last '*', and star_n the name position where
    // that star's run ended. A later mismatch lets the star take one more byte and retries from
    // star_p.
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
        // An unclosed '[' is matched as a literal bracket.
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
    // With no earlier star, a mismatch, or a pattern used up before the name, fails the match.
    if (star_p == std::string_view::npos) return false;
    p = star_p;
    n = ++star_n;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // "name.*" also matches "name" (a DOS habit).
  if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*') return true;
  // Once the name is used up, only stars may remain: "a*" matches "a".
  return p == pattern.size();
}

}  // namespace karvo
