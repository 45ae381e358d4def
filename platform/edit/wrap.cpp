// Word wrap and the row map (see wrap.h).
#include "platform/edit/wrap.h"

#include <algorithm>

#include "platform/edit/sjis_chars.h"

namespace karvo::edit {
namespace {

bool ListHas(std::string_view list, std::string_view line, size_t pos) {
  const size_t n = CharLength(line, pos);
  const std::string_view ch = line.substr(pos, n);
  for (size_t i = 0; i < list.size(); i += CharLength(list, i))
    if (list.substr(i, CharLength(list, i)) == ch) return true;
  return false;
}

size_t Width(std::string_view line, size_t pos, size_t column, size_t tab_width) {
  if (line[pos] == '\t' && tab_width > 0) return tab_width - column % tab_width;
  return CharLength(line, pos);
}

// Calls `on_row` with the start of every row after the first; stops early when it returns false.
template <typename OnRow>
void ForEachBreak(std::string_view line, const WrapSettings& s, OnRow on_row) {
  if (!s.enabled || s.width == 0) return;
  size_t row_start = 0;
  size_t column = 0;
  size_t i = 0;
  while (i < line.size()) {
    const size_t w = Width(line, i, column, s.tab_width);
    // The first character of a row is always taken, even when it is wider than the wrap width (say
    // a tab at width 4), so each row holds at least one character and the scan always moves on.
    if (column + w <= s.width || i == row_start) {
      column += w;
      i += CharLength(line, i);
      continue;
    }
    // `cut` starts at the character that would cross the edge; the rest of this block only moves
    // it.
    size_t cut = i;
    // A character that may not start a row hangs at the end of this one (one character past the edge).
    if (ListHas(s.no_start, line, cut)) cut = NextCharStart(line, cut);
    // A character that may not end a row moves down with what follows, as long as the row keeps text.
    while (cut < line.size()) {
      const size_t prev = PrevCharStart(line, cut);
      // Moving back stops at `row_start`, so a run of no-end characters can never empty the row it
      // would leave.
      if (prev <= row_start || !ListHas(s.no_end, line, prev)) break;
      cut = prev;
    }
    // A cut at the end of the line would make an empty last row, so the line ends here instead;
    // this happens when a hanging no-start character was the last one.
    if (cut >= line.size()) break;
    on_row(cut);
    row_start = cut;
    column = 0;
    // Columns count again from 0 at the cut, so tab widths are measured from the start of each
    // row.
    i = cut;
  }
}

size_t CountRows(std::string_view line, const WrapSettings& s) {
  size_t rows = 1;
  ForEachBreak(line, s, [&](size_t) { ++rows; });
  return rows;
}

}  // namespace

std::vector<size_t> WrapLine(std::string_view line, const WrapSettings& s) {
  std::vector<size_t> starts{0};
  ForEachBreak(line, s, [&](size_t at) { starts.push_back(at); });
  return starts;
}

// Only one line's starts are kept: the reference stays valid until a call for another line, a
// change or `SetSettings`, each of which replaces or invalidates the cache.
const std::vector<size_t>& RowMap::StartsOf(size_t line) const {
  if (line != cached_line_) {
    cached_starts_ = WrapLine(document_.Line(line), settings_);
    cached_line_ = line;
  }
  return cached_starts_;
}

RowMap::RowMap(Document& document) : document_(document) {
  listener_ = document_.AddListener([this](const LineChange& change) { OnChange(change); });
}

RowMap::~RowMap() { document_.RemoveListener(listener_); }

void RowMap::SetSettings(const WrapSettings& settings) {
  settings_ = settings;
  cached_line_ = SIZE_MAX;
  rows_per_line_.clear();
  first_row_.clear();
  totals_valid_ = 0;
  // Without wrap both vectors stay empty and every query maps rows straight to lines.
  if (!settings_.enabled) return;
  rows_per_line_.resize(document_.LineCount());
  for (size_t i = 0; i < rows_per_line_.size(); ++i)
    rows_per_line_[i] = static_cast<uint32_t>(CountRows(document_.Line(i), settings_));
}

void RowMap::OnChange(const LineChange& change) {
  cached_line_ = SIZE_MAX;
  if (!settings_.enabled) return;
  // A change starting past the stored lines means the counts no longer match the document, so
  // every line is counted again.
  if (change.row > rows_per_line_.size()) return SetSettings(settings_);
  const auto at = rows_per_line_.begin() + static_cast<std::ptrdiff_t>(change.row);
  const size_t removed = std::min(change.removed, rows_per_line_.size() - change.row);
  rows_per_line_.erase(at, at + static_cast<std::ptrdiff_t>(removed));
  std::vector<uint32_t> fresh(change.inserted);
  for (size_t i = 0; i < change.inserted; ++i)
    fresh[i] = static_cast<uint32_t>(CountRows(document_.Line(change.row + i), settings_));
  rows_per_line_.insert(rows_per_line_.begin() + static_cast<std::ptrdiff_t>(change.row), fresh.begin(), fresh.end());
  // Totals for the lines before the change still hold; the next rebuild resumes from there.
  totals_valid_ = std::min(totals_valid_, change.row);
}

void RowMap::RebuildTotals() const {
  const size_t n = rows_per_line_.size();
  first_row_.resize(n + 1);
  if (totals_valid_ == 0) first_row_[0] = 0;
  // `resize` keeps the earlier totals, so only lines from `totals_valid_` on are summed; for row
  // counts 1, 3, 2 the totals become 0, 1, 4, 6.
  for (size_t i = totals_valid_; i < n; ++i) first_row_[i + 1] = first_row_[i] + rows_per_line_[i];
  totals_valid_ = n;
}

size_t RowMap::FirstRowOfLine(size_t line) const {
  if (!settings_.enabled) return line;
  if (totals_valid_ < rows_per_line_.size() || first_row_.size() != rows_per_line_.size() + 1) RebuildTotals();
  // A line past the end is clamped to the total row count, which is how `RowCount` gets its
  // answer.
  return first_row_[std::min(line, rows_per_line_.size())];
}

size_t RowMap::RowCount() const {
  if (!settings_.enabled) return document_.LineCount();
  return FirstRowOfLine(rows_per_line_.size());
}

RowSpan RowMap::Row(size_t row) const {
  if (!settings_.enabled) {
    const size_t line = std::min(row, document_.LineCount() - 1);
    return {line, 0, document_.Line(line).size(), true};
  }
  // `RowCount` also rebuilds stale totals before `upper_bound` reads them.
  row = std::min(row, RowCount() - 1);
  const auto it = std::upper_bound(first_row_.begin(), first_row_.end(), row);
  const size_t line = static_cast<size_t>(it - first_row_.begin()) - 1;
  const std::string_view text = document_.Line(line);
  const std::vector<size_t>& starts = StartsOf(line);
  const size_t k = row - first_row_[line];
  const bool last = k + 1 >= starts.size();
  return {line, starts[std::min(k, starts.size() - 1)], last ? text.size() : starts[k + 1], last};
}

size_t RowMap::RowOf(TextPos pos) const {
  if (!settings_.enabled) return pos.row;
  const std::vector<size_t>& starts = StartsOf(pos.row);
  // At a boundary `upper_bound` picks the row that starts there: with starts {0, 80}, column 80
  // gives `k` = 1.
  const size_t k = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), pos.col) - starts.begin()) - 1;
  return FirstRowOfLine(pos.row) + k;
}

}  // namespace karvo::edit
