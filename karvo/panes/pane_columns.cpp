// The six columns of a pane (see pane_columns.h).
#include "karvo/panes/pane_columns.h"

#include <algorithm>

#include "platform/dos_time.h"

namespace karvo {

// Each width goes through SetWidth, so negative widths become 0.
ColumnLayout::ColumnLayout(const std::array<int, kColumnCount>& widths, int icon_cell) : icon_cell_(icon_cell) {
  for (int c = 0; c < kColumnCount; ++c) SetWidth(c, widths[static_cast<size_t>(c)]);
}

void ColumnLayout::SetWidth(int column, int width) {
  // An out-of-range column is ignored here; Width itself does no range check.
  if (column < 0 || column >= kColumnCount) return;
  widths_[static_cast<size_t>(column)] = std::max(0, width);
}

// Sums the widths of the earlier columns. With the default widths, Left(kSizeColumn) = 140 + 48 =
// 188.
int ColumnLayout::Left(int column) const {
  int left = 0;
  for (int c = 0; c < column; ++c) left += Width(c);
  return left;
}

ColumnSpan ColumnLayout::Span(int column) const {
  ColumnSpan span;
  // A hidden column gets an all-zero span, which empty() reports as empty.
  if (Width(column) == 0) return span;
  span.clip_left = Left(column);
  span.clip_right = Right(column);
  // With the default widths and an icon cell of 18: name spans 18..138, ext spans 140..185, size
  // spans 188..245 (right-aligned), and attributes span 388..425.
  switch (column) {
    case kNameColumn:
      span.left = icon_cell_;
      span.right = Left(kExtColumn) - 2;
      break;
    case kExtColumn:
      span.left = Left(kExtColumn);
      span.right = Left(kSizeColumn) - 3;
      break;
    case kAttrColumn:
      span.left = Left(kAttrColumn);
      span.right = Right(kAttrColumn) - 3;
      span.right_aligned = true;
      break;
    // Only size, date and time reach this case, so column + 1 is always a valid column.
    default:  // size, date and time: right-aligned to the next column's left - 3
      span.left = Left(column);
      span.right = Left(column + 1) - 3;
      span.right_aligned = true;
      break;
  }
  // The clip range is narrowed to the text span, so text never spills into the margin kept before
  // the next column.
  span.clip_left = std::max(span.clip_left, span.left);
  span.clip_right = std::min(span.clip_right, span.right);
  return span;
}

int ColumnLayout::SectionAt(int x) const {
  if (x < 0) return -1;
  for (int c = 0; c < kColumnCount; ++c) {
    // Returns the first column whose right edge lies past x. A hidden column has Right equal to
    // its Left, which x has already reached, so it is never returned.
    if (x < Right(c)) return c;
  }
  return -1;
}

// For example, a total of 428 in an area of 300 gives 128; an area wider than the total gives 0.
int ColumnLayout::MaxScroll(int area_width) const { return std::max(0, Total() - area_width); }

void ColumnLayout::Fit(int widest_body, int widest_ext, int extra_name, int extra_ext) {
  if (Width(kNameColumn) > 0) SetWidth(kNameColumn, widest_body + extra_name);
  if (Width(kExtColumn) > 0) SetWidth(kExtColumn, widest_ext + extra_ext);
}

std::string SizeText(const FileInfo& entry, bool comma, const NumberStyle& style) {
  // Folders show kDirExt in the size column instead of a number.
  if (entry.IsFolder()) return std::string(kDirExt);
  return comma ? GroupedNumber(entry.Size, style) : std::to_string(entry.Size);
}

std::string_view ExtText(const FileInfo& entry) { return entry.Ext() == kDirExt ? std::string_view() : entry.Ext(); }

std::string AttrText(uint32_t attr) {
  std::string text;
  if (attr & kAttrSystem) text += 'S';
  if (attr & kAttrHidden) text += 'H';
  if (attr & kAttrReadOnly) text += 'R';
  if (attr & kAttrArchive) text += 'A';
  return text;
}

int32_t ZeroTimeReplacement() { return PackDosTime({1990, 1, 1, 12, 0, 0}); }

int32_t ShownTime(FileInfo& entry) {
  // Only an exact 0 is replaced. Writing it back keeps later draws and comparisons on the same
  // value.
  if (entry.Time == 0) entry.Time = ZeroTimeReplacement();
  return entry.Time;
}

}  // namespace karvo
