// The six columns of a pane: their widths, where each one's text goes, which header section a point
// falls in, the widths that fit a listing, and what each column shows for an entry.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "karvo/panes/file_info.h"
#include "platform/text/number_format.h"

namespace karvo {

enum PaneColumn : int { kNameColumn = 0, kExtColumn, kSizeColumn, kDateColumn, kTimeColumn, kAttrColumn };
inline constexpr int kColumnCount = 6;
// Pixels at 96 DPI.
inline constexpr int kIconCellWidth = 18;
inline constexpr int kHeaderHeight = 18;
inline constexpr int kHeaderWidth = 2000;
inline constexpr int kGlyphSize = 16;
inline constexpr std::array<int, kColumnCount> kDefaultColumnWidths = {140, 48, 60, 70, 70, 40};

// Where a column's text is drawn: clipped to [clip_left, clip_right), aligned to `left` or to `right`.
struct ColumnSpan {
  int left = 0;
  int right = 0;
  bool right_aligned = false;
  int clip_left = 0;
  int clip_right = 0;
  bool empty() const { return clip_right <= clip_left || right <= left; }
};

class ColumnLayout {
 public:
  ColumnLayout() = default;
  // Widths and the icon cell in device pixels; a negative width counts as 0 (a hidden column).
  explicit ColumnLayout(const std::array<int, kColumnCount>& widths, int icon_cell = kIconCellWidth);

  int Width(int column) const { return widths_[static_cast<size_t>(column)]; }
  void SetWidth(int column, int width);
  const std::array<int, kColumnCount>& Widths() const { return widths_; }
  int IconCell() const { return icon_cell_; }
  int Left(int column) const;
  int Right(int column) const { return Left(column) + Width(column); }
  int Total() const { return Right(kAttrColumn); }
  // The text span of a column, before the horizontal scroll shift; empty for a hidden column.
  ColumnSpan Span(int column) const;
  // The section under x (header coordinates, scroll included), or -1 right of the last one.
  int SectionAt(int x) const;
  // The largest horizontal scroll position for a line area of that width.
  int MaxScroll(int area_width) const;
  // The name column takes the widest body + 26 and the extension column the widest extension + 10
  // (`extra_name`, `extra_ext` give those margins at the current scale); hidden columns stay hidden.
  void Fit(int widest_body, int widest_ext, int extra_name = 26, int extra_ext = 10);

 private:
  std::array<int, kColumnCount> widths_ = kDefaultColumnWidths;
  int icon_cell_ = kIconCellWidth;
};

// The size column: "<DIR>" for folders, else the size, grouped in threes in the style's separator
// when `comma` is set ("1,234,567").
std::string SizeText(const FileInfo& entry, bool comma, const NumberStyle& style = {});
// The extension column: empty for folders.
std::string_view ExtText(const FileInfo& entry);
// "S", "H", "R", "A" in this order, for the bits the entry has.
std::string AttrText(uint32_t attr);
// The time the date and time columns show. A time of 0 becomes 1990/1/1 12:00:00, written back into the
// entry so that it stays.
int32_t ShownTime(FileInfo& entry);
int32_t ZeroTimeReplacement();

}  // namespace karvo
