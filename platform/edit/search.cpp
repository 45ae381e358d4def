// Find (see search.h).
#include "platform/edit/search.h"

#include <algorithm>
#include <vector>

#include "platform/edit/sjis_chars.h"

namespace karvo::edit {
namespace {

// Stands for one line break of the pattern; Compile turns each CR, LF or CRLF into one such key.
constexpr uint32_t kBreakKey = 0xFFFFFFFF;

struct Pattern {
  std::vector<uint32_t> keys;
  bool word_start = false;  // whole word: check the character before
  bool word_end = false;    // ... and after
};

// Each character becomes one key folded by FoldChar, with case ignored unless kSearchMatchCase is
// set. Example: a, CR, LF, b compiles to three keys.
Pattern Compile(std::string_view text, uint32_t flags) {
  Pattern p;
  const bool ignore_case = !(flags & kSearchMatchCase);
  const bool ignore_width = flags & kSearchIgnoreWidth;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\r' || text[i] == '\n') {
      p.keys.push_back(kBreakKey);
      i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    p.keys.push_back(FoldChar(CharCode(text, i), ignore_case, ignore_width));
    i += CharLength(text, i);
  }
  if (flags & kSearchWholeWord) {
    // Each word edge is checked only when the pattern's character at that end is itself a word
    // character.
    p.word_start = ClassOf(text, 0) == CharClass::kWord;
    size_t last = PrevCharStart(text, text.size());
    p.word_end = ClassOf(text, last) == CharClass::kWord;
  }
  return p;
}

class Matcher {
 public:
  // Holds references to the document and the pattern, which must outlive it.
  Matcher(const Document& d, const Pattern& p, uint32_t flags)
      : doc_(d),
        pattern_(p),
        ignore_case_(!(flags & kSearchMatchCase)),
        ignore_width_(flags & kSearchIgnoreWidth),
        across_(flags & kSearchAcrossLines) {}

  bool ignore_width() const { return ignore_width_; }
  bool ignore_case() const { return ignore_case_; }
  // Folds the same way as Compile, so document and pattern keys compare directly.
  uint32_t KeyAt(std::string_view line, size_t pos) const {
    return FoldChar(CharCode(line, pos), ignore_case_, ignore_width_);
  }

  // The end of a hit that starts at `start`, if there is one.
  std::optional<TextPos> MatchAt(TextPos start) const {
    TextPos pos = start;
    for (size_t k = 0; k < pattern_.keys.size();) {
      const std::string_view line = doc_.Line(pos.row);
      // At a line end a break key moves to the next row. With kSearchAcrossLines a normal key may
      // also continue on the next row, but not the first key. No row follows the last line, so
      // there the attempt fails.
      if (pos.col >= line.size()) {
        if (pos.row + 1 >= doc_.LineCount()) return std::nullopt;
        if (pattern_.keys[k] == kBreakKey)
          ++k;
        else if (!across_ || k == 0)
          return std::nullopt;
        pos = {pos.row + 1, 0};
        continue;
      }
      // A break key in the middle of a line ends the attempt, as does any differing key.
      if (pattern_.keys[k] == kBreakKey || KeyAt(line, pos.col) != pattern_.keys[k]) return std::nullopt;
      pos.col += CharLength(line, pos.col);
      ++k;
    }
    if (!WordEdges(start, pos)) return std::nullopt;
    return pos;
  }

 private:
  bool WordEdges(TextPos from, TextPos to) const {
    // At column 0 there is no character before, so a hit at a line start passes; likewise a hit
    // ending at a line end passes the end check.
    if (pattern_.word_start && from.col > 0) {
      const std::string_view line = doc_.Line(from.row);
      if (ClassOf(line, PrevCharStart(line, from.col)) == CharClass::kWord) return false;
    }
    if (pattern_.word_end) {
      const std::string_view line = doc_.Line(to.row);
      if (to.col < line.size() && ClassOf(line, to.col) == CharClass::kWord) return false;
    }
    return true;
  }

  const Document& doc_;
  const Pattern& pattern_;
  bool ignore_case_;
  bool ignore_width_;
  bool across_;
};

// The hits in one line that start in [begin, limit): calls `on_hit` until it returns false.
template <typename OnHit>
void ScanLine(const Document& doc, const Pattern& p, const Matcher& m, bool plain, std::string_view raw, size_t row,
              size_t begin, size_t limit, OnHit on_hit) {
  const std::string_view line = doc.Line(row);
  // A pattern starting with a break can only start at the line end, so that one position is tried
  // when it lies in [begin, limit).
  if (p.keys.front() == kBreakKey) {
    if (line.size() >= begin && line.size() < limit)
      if (auto end = m.MatchAt({row, line.size()})) on_hit(SearchHit{{row, line.size()}, *end});
    return;
  }
  // boundary walks character starts from 0, so a candidate byte inside a double-byte character is
  // passed over.
  size_t boundary = 0;  // a known character start at or before the candidate
  if (plain) {
    size_t at = begin;
    while (at < line.size() && at < limit) {
      const size_t hit = line.find(raw, at);
      if (hit == std::string_view::npos || hit >= limit) return;
      while (boundary < hit) boundary += CharLength(line, boundary);
      if (boundary == hit) {
        if (auto end = m.MatchAt({row, hit}))
          if (!on_hit(SearchHit{{row, hit}, *end})) return;
      }
      // Advancing by one byte finds overlapping hits, which the upward search needs to see all of.
      at = hit + 1;
    }
    return;
  }
  while (boundary < begin) boundary += CharLength(line, boundary);
  const uint32_t first = p.keys.front();
  if (first < 0x80 && !m.ignore_width()) {
    // A single-byte first character (without case, a letter stands for both cases): look for its bytes
    // with a tight loop, and check the character boundary only at a candidate.
    const char lower = static_cast<char>(first);
    const char upper = (m.ignore_case() && first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : lower;
    const size_t stop = std::min(limit, line.size());
    for (size_t at = boundary; at < stop; ++at) {
      if (line[at] != lower && line[at] != upper) continue;
      while (boundary < at) boundary += CharLength(line, boundary);
      if (boundary != at) continue;
      if (auto end = m.MatchAt({row, at}))
        if (!on_hit(SearchHit{{row, at}, *end})) return;
    }
    return;
  }
  // The general path compares folded keys character by character.
  for (size_t i = boundary; i < line.size() && i < limit; i += CharLength(line, i)) {
    if (m.KeyAt(line, i) != first) continue;
    if (auto end = m.MatchAt({row, i}))
      if (!on_hit(SearchHit{{row, i}, *end})) return;
  }
}

}  // namespace

std::optional<SearchHit> FindText(const Document& doc, std::string_view text, uint32_t flags, TextPos from) {
  // An empty pattern finds nothing.
  if (text.empty()) return std::nullopt;
  from = doc.Clamp(from);
  const Pattern pattern = Compile(text, flags);
  const Matcher matcher(doc, pattern, flags);
  // Exact matching of a pattern without breaks can use the byte search of each line.
  const bool plain = (flags & kSearchMatchCase) && !(flags & kSearchIgnoreWidth) && !(flags & kSearchAcrossLines) &&
                     text.find_first_of("\r\n") == std::string_view::npos;
  std::optional<SearchHit> found;
  if (flags & kSearchDown) {
    // Searching down gives the first hit at or after `from`; the callback returns false to stop
    // there.
    for (size_t row = from.row; row < doc.LineCount() && !found; ++row) {
      ScanLine(doc, pattern, matcher, plain, text, row, row == from.row ? from.col : 0, SIZE_MAX,
               [&](const SearchHit& hit) {
                 found = hit;
                 return false;
               });
    }
    return found;
  }
  // Searching up walks rows from from.row to 0, and in the first row takes only hits starting
  // before from.col. The callback keeps the row's last hit, the closest one before `from`, and the
  // loop stops at the first row with a hit. `row-- > 0` counts down to 0 without unsigned wrap.
  for (size_t row = from.row + 1; row-- > 0 && !found;) {
    ScanLine(doc, pattern, matcher, plain, text, row, 0, row == from.row ? from.col : SIZE_MAX,
             [&](const SearchHit& hit) {
               found = hit;
               return true;  // keep the last one
             });
  }
  return found;
}

}  // namespace karvo::edit
