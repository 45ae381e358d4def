// Packed DOS date-times, the time stamps the panes keep and show: the date in the high 16 bits
// (years since 1980 << 9 | month << 5 | day), the time in the low 16 (hour << 11 | minute << 5 | second / 2).
#pragma once

#include <cstdint>

namespace karvo {

struct DateTimeParts {
  int year = 1980;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const DateTimeParts&) const = default;
};

// 0 when the year lies outside 1980..2107 (the range the format can hold).
int32_t PackDosTime(const DateTimeParts& parts);
DateTimeParts UnpackDosTime(int32_t dos_time);

// From a FILETIME value (100-nanosecond steps since 1601-01-01) that is already local time.
int32_t DosTimeFromFileTime(uint64_t file_time);
// Back to a FILETIME value (local), for the clock and for setting time stamps.
uint64_t FileTimeFromDosTime(int32_t dos_time);

}  // namespace karvo
