// Packed DOS date-times (see dos_time.h).
#include "platform/dos_time.h"

namespace karvo {
namespace {

// FILETIME values count 100-nanosecond ticks from 1601-01-01; 134,774 days separate that date from
// 1970-01-01.
constexpr uint64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kDaysFrom1601To1970 = 134'774;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the previous year and a leap
  // day falls last. Eras are 400-year cycles of 146,097 days. Example: 1970-01-01 gives era 4, yoe
  // 369, doy 306, doe 135,080, and 584,388 + 135,080 − 719,468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146'097 + static_cast<int64_t>(doe) - 719'468;
}

// This is the inverse of DaysFromCivil. The March-based year is moved back to January when the
// month is 1 or 2.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719'468;
  const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const unsigned doe = static_cast<unsigned>(z - era * 146'097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

}  // namespace

// The year is stored in 7 bits as an offset from 1980, the month in 4 bits and the day in 5. Hours
// take 5 bits, minutes 6, and seconds are halved into 5 bits, so odd seconds round down. Example:
// 2024-03-05 14:30:07 packs to date 22629 and time 29635.
int32_t PackDosTime(const DateTimeParts& p) {
  if (p.year < 1980 || p.year > 2107) return 0;
  const uint32_t date = static_cast<uint32_t>((p.year - 1980) << 9 | p.month << 5 | p.day);
  const uint32_t time = static_cast<uint32_t>(p.hour << 11 | p.minute << 5 | p.second / 2);
  return static_cast<int32_t>(date << 16 | time);
}

// A packed value of 0 unpacks to 1980 with month 0 and day 0, and seconds always come back even.
DateTimeParts UnpackDosTime(int32_t dos_time) {
  const uint32_t packed = static_cast<uint32_t>(dos_time);
  const uint32_t date = packed >> 16;
  const uint32_t time = packed & 0xFFFF;
  DateTimeParts p;
  p.year = 1980 + static_cast<int>(date >> 9);
  p.month = static_cast<int>((date >> 5) & 15);
  p.day = static_cast<int>(date & 31);
  p.hour = static_cast<int>(time >> 11);
  p.minute = static_cast<int>((time >> 5) & 63);
  p.second = static_cast<int>(time & 31) * 2;
  return p;
}

// Sub-second ticks are dropped. Whole days since 1601 are rebased to 1970 for CivilFromDays.
int32_t DosTimeFromFileTime(uint64_t file_time) {
  const uint64_t seconds = file_time / kTicksPerSecond;
  const int64_t days = static_cast<int64_t>(seconds / 86'400) - kDaysFrom1601To1970;
  const uint64_t in_day = seconds % 86'400;
  DateTimeParts p;
  CivilFromDays(days, p.year, p.month, p.day);
  p.hour = static_cast<int>(in_day / 3600);
  p.minute = static_cast<int>(in_day / 60 % 60);
  p.second = static_cast<int>(in_day % 60);
  return PackDosTime(p);
}

uint64_t FileTimeFromDosTime(int32_t dos_time) {
  const DateTimeParts p = UnpackDosTime(dos_time);
  const int64_t days =
      DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) + kDaysFrom1601To1970;
  const int64_t seconds = days * 86'400 + p.hour * 3600 + p.minute * 60 + p.second;
  return static_cast<uint64_t>(seconds) * kTicksPerSecond;
}

}  // namespace karvo
