// The printed form of a text (see print_layout.h).
#include "editor/print_layout.h"

#include <algorithm>
#include <cstdio>

#include "platform/edit/sjis_chars.h"

namespace karvo {

std::vector<std::vector<std::string>> LayoutPages(const std::vector<std::string>& lines, std::size_t columns,
                                                  std::size_t rows) {
  // Clamping keeps a row at least two bytes wide, the width of a Shift-JIS double-byte character,
  // and a page at least one row tall.
  columns = std::max<std::size_t>(columns, 2);
  rows = std::max<std::size_t>(rows, 1);
  // Starting with one page means an empty text still yields a single empty page.
  std::vector<std::vector<std::string>> pages(1);
  // A new page opens only when a row arrives for a full page, so a last page filled exactly leaves
  // no empty page behind.
  auto add_row = [&](std::string row) {
    if (pages.back().size() == rows) pages.emplace_back();
    pages.back().push_back(std::move(row));
  };
  for (const std::string& line : lines) {
    if (line.empty()) {
      // An empty line still takes one blank row.
      add_row({});
      continue;
    }
    std::size_t start = 0;
    // Rows take whole characters while they fit: with columns 4, "ab" followed by two double-byte
    // characters gives "ab" plus the first double-byte character (4 bytes), then the second one (2
    // bytes).
    while (start < line.size()) {
      std::size_t end = start;
      while (end < line.size()) {
        const std::size_t next = end + edit::CharLength(line, end);
        if (next - start > columns) break;
        end = next;
      }
      if (end == start) end = start + 1;  // never stall
      add_row(line.substr(start, end - start));
      start = end;
    }
  }
  if (pages.back().empty() && pages.size() > 1) pages.pop_back();
  return pages;
}

std::string ExpandPrintField(std::string_view format, int page, std::string_view path, const PrintStamp& stamp) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A lone % at the end of the format is copied as it is.
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    char number[16];
    switch (format[++i]) {
      case 'p': out += std::to_string(page); break;
      case 'f': out += path; break;
      case 'F': {
        // Either slash separates the name: for "C:\a/b.txt", %F gives "b.txt".
        const std::size_t slash = path.find_last_of("\\/");
        out += slash == std::string_view::npos ? path : path.substr(slash + 1);
        break;
      }
      case 'y': out += std::to_string(stamp.year); break;
      // Month, day, hour and minute are padded to two digits; the year is not.
      case 'm': std::snprintf(number, sizeof number, "%02d", stamp.month), out += number; break;
      case 'd': std::snprintf(number, sizeof number, "%02d", stamp.day), out += number; break;
      case 't': std::snprintf(number, sizeof number, "%02d:%02d", stamp.hour, stamp.minute), out += number; break;
      // Any other field is copied with its %, so "%%" stays "%%" and "%x" stays "%x".
      default: out += '%', out += format[i]; break;
    }
  }
  return out;
}

}  // namespace karvo
