// The printed form of a text: lines cut into pages by what one page holds (rows of so many columns, a
// long line continued on the next rows without splitting a double-byte character), and the header and
// footer fields: "%p" the page number, "%f" the file name with its path, "%F" without it, "%y", "%m",
// "%d" the date and "%t" the time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

inline constexpr std::string_view kDefaultPrintHeader = "%F %y/%m/%d";
inline constexpr std::string_view kDefaultPrintFooter = "- %p -";

// Rows of each page (Shift-JIS), `columns` bytes wide at most, `rows` to a page. Tabs count as given.
std::vector<std::vector<std::string>> LayoutPages(const std::vector<std::string>& lines, std::size_t columns,
                                                  std::size_t rows);

struct PrintStamp {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
std::string ExpandPrintField(std::string_view format, int page, std::string_view path, const PrintStamp& stamp);

}  // namespace karvo
