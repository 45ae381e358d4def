// Word wrap: where the screen rows of a line start, and the mapping between screen rows and file lines.
// A row breaks at the wrap width in screen columns; a character that may not start a row stays at the end
// of the row before (it may stand past the width), and one that may not end a row moves to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit/document.h"

namespace karvo::edit {

struct WrapSettings {
  bool enabled = false;
  size_t width = 80;  // screen columns (bytes of Shift-JIS text without tabs)
  size_t tab_width = 8;
  std::string no_start;  // Shift-JIS characters that may not start a row
  std::string no_end;    // ... that may not end a row
};

// The byte offsets where the rows of `line` start; always begins with 0.
std::vector<size_t> WrapLine(std::string_view line, const WrapSettings& settings);

struct RowSpan {
  size_t line = 0;
  size_t begin = 0;  // byte range of the row in the line
  size_t end = 0;
  bool last_of_line = true;
};

// Screen rows of a document. Without wrap a row is a line and nothing is stored; with wrap, the row
// count of each line is kept and the running totals are rebuilt lazily after a change.
class RowMap {
 public:
  explicit RowMap(Document& document);
  ~RowMap();
  RowMap(const RowMap&) = delete;
  RowMap& operator=(const RowMap&) = delete;

  void SetSettings(const WrapSettings& settings);
  const WrapSettings& settings() const { return settings_; }

  size_t RowCount() const;
  RowSpan Row(size_t row) const;
  // The screen row that shows `pos` (at a row boundary, the row that starts there).
  size_t RowOf(TextPos pos) const;
  size_t FirstRowOfLine(size_t line) const;

 private:
  void OnChange(const LineChange& change);
  void RebuildTotals() const;
  // The row starts of one line, kept for the line asked last (painting asks row by row).
  const std::vector<size_t>& StartsOf(size_t line) const;

  Document& document_;
  int listener_ = 0;
  WrapSettings settings_;
  std::vector<uint32_t> rows_per_line_;
  mutable std::vector<size_t> first_row_;  // running totals, one more than the lines
  mutable size_t totals_valid_ = 0;        // first_row_ is right for lines below this
  mutable size_t cached_line_ = SIZE_MAX;
  mutable std::vector<size_t> cached_starts_;
};

}  // namespace karvo::edit
