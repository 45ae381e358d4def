// The rules of choosing entries and shaping a listing (see selection_rules.h).
#include "karvo/navigation/selection_rules.h"

#include <algorithm>
#include <unordered_map>

#include "karvo/common/mask_list.h"
#include "platform/text/ascii_case.h"
#include "platform/text/utf.h"

namespace karvo::selection {

std::vector<bool> CompareMarks(const std::vector<FileInfo>& active, const std::vector<FileInfo>& other) {
  // The newest time among the other pane's entries of each exact name.
  std::unordered_map<std::string_view, int32_t> newest;
  newest.reserve(other.size());
  for (const FileInfo& entry : other) {
    // For each exact name, the map keeps the largest Time among the other pane's entries.
    auto [at, added] = newest.try_emplace(entry.Name(), entry.Time);
    if (!added) at->second = std::max(at->second, entry.Time);
  }
  std::vector<bool> marks(active.size(), false);
  for (size_t i = 0; i < active.size(); ++i) {
    const FileInfo& entry = active[i];
    // The ".." entry is never marked.
    if (entry.Body() == kParentName) continue;
    const auto found = newest.find(entry.Name());
    // The mark is set when the name is missing from the other pane or its newest entry there is
    // older; an equal time is not marked. Active a.txt at 10 against other times 8 and 12 gives
    // newest 12, so no mark.
    marks[i] = found == newest.end() || found->second < entry.Time;
  }
  return marks;
}

bool ShowsEveryFile(std::string_view mask) { return mask == "*.*" || mask == "*.*;" || mask.empty(); }

void RememberFilter(std::vector<std::string>& history, std::string_view mask) {
  // "*.*", "*.*;" and the empty mask are never stored.
  if (ShowsEveryFile(mask)) return;
  const size_t length = history.size();
  const auto same = std::find(history.begin(), history.end(), mask);
  if (same != history.end()) history.erase(same);
  history.insert(history.begin(), std::string(mask));
  // The history keeps its slot count and is padded with "*.*". With {"*.c", "*.h", "*.txt"},
  // remembering "*.h" gives {"*.h", "*.c", "*.txt"}, while a new mask drops "*.txt". An empty
  // history becomes one slot.
  history.resize(length == 0 ? 1 : length, "*.*");
}

int SortChoiceOf(FSortFlag key) {
  switch (key) {
    case stNone: return 0;
    case stName: return 1;
    case stExt: return 2;
    case stSize: return 3;
    case stDate: return 4;
  }
  // A value outside the listed keys falls back to the name choice, as SortKeyOfChoice falls back
  // to stName.
  return 1;
}

FSortFlag SortKeyOfChoice(int choice) {
  static constexpr FSortFlag kKeys[] = {stNone, stName, stExt, stSize, stDate};
  return choice >= 0 && choice < 5 ? kKeys[choice] : stName;
}

std::vector<std::string> ParseJunkMasks(std::string_view stored) { return SplitList(std::string(stored) + ",", ','); }

std::string JoinJunkMasks(const std::vector<std::string>& masks) {
  std::string joined;
  // Every mask, the last included, is followed by a comma; an empty list gives an empty string.
  for (const std::string& mask : masks) joined += mask + ",";
  return joined;
}

void SetJunkMask(std::vector<std::string>& masks, std::string_view mask, bool checked) {
  if (checked) {
    // A checked box appends its caption without testing whether it is already listed.
    masks.emplace_back(mask);
    return;
  }
  const auto found = std::find(masks.begin(), masks.end(), mask);
  if (found != masks.end()) masks.erase(found);
}

namespace {

void Fold(std::string_view text, std::u32string& out) {
  out.clear();
  size_t pos = 0;
  while (pos < text.size()) {
    // DecodeUtf8 advances pos past one code point, so the pattern works on characters, not bytes.
    char32_t c = DecodeUtf8(text, pos);
    // Only ASCII A to Z is lowered; other letters keep their case.
    if (c >= U'A' && c <= U'Z') c += 32;
    out.push_back(c);
  }
}

std::u32string Folded(std::string_view text) {
  std::u32string out;
  Fold(text, out);
  return out;
}

bool Glob(const std::u32string& name, const std::u32string& pattern) {
  // A mismatch after a star goes back to the last star and lets it take one more name character.
  // For "abcd" against "a*d": after a, the star records resume 1; b and c fail against d, resume
  // moves to 3, and d matches.
  size_t n = 0, p = 0, star = std::u32string::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      resume = n;
    } else if (star != std::u32string::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

}  // namespace

NamePattern::NamePattern(std::string_view pattern) : pattern_(Folded(pattern)) {
  // For "readme.*" the pattern "readme" is kept for dotless names. The pattern ".*" alone leaves
  // it empty, so no second test is made.
  if (pattern_.size() >= 2 && pattern_.ends_with(U".*")) without_dot_star_ = pattern_.substr(0, pattern_.size() - 2);
}

bool NamePattern::Matches(std::string_view name) const {
  // name_ is a shared scratch buffer, so one NamePattern must not run Matches on two threads at
  // once.
  Fold(name, name_);
  if (Glob(name_, pattern_)) return true;
  // "name.*" also takes a name without any dot.
  return !without_dot_star_.empty() && name_.find(U'.') == std::u32string::npos && Glob(name_, without_dot_star_);
}

bool MatchesPattern(std::string_view name, std::string_view pattern) { return NamePattern(pattern).Matches(name); }

bool IsJunk(std::string_view name, std::string_view mask) {
  if (!MatchesPattern(name, mask)) return false;
  // Masks ending in "*", such as "*.~*", accept any name they match.
  if (mask.ends_with('*')) return true;
  const size_t dot = name.rfind('.');
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  // The extension is taken after the last dot. Mask "*.B?K" matches "x.bak", but "*.bak" does not
  // equal "*.B?K", so the name is not junk.
  return EqualsIgnoringAsciiCase("*." + std::string(ext), mask);
}

}  // namespace karvo::selection
