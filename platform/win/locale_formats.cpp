// The user's locale for the status texts (see locale_formats.h).
#include "platform/win/locale_formats.h"

#include <windows.h>

#include <cstdio>

#include "platform/win/wide.h"

namespace karvo::win {
namespace {

// The buffer holds 16 wide characters including the terminator. GetLocaleInfoW returns 0 when it
// fails, for example when the value doesn't fit, and then `fallback` is used.
std::string LocaleText(LCTYPE type, const char* fallback) {
  wchar_t buffer[16] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 16) <= 0) return fallback;
  return Utf8(buffer);
}

// Only the date and time fields are filled; the weekday and milliseconds stay zero. Values that
// don't fit a WORD are cut off, which can make the system refuse the time and lead to the
// fallback.
SYSTEMTIME SystemTimeOf(const DateTimeParts& p) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(p.year);
  time.wMonth = static_cast<WORD>(p.month);
  time.wDay = static_cast<WORD>(p.day);
  time.wHour = static_cast<WORD>(p.hour);
  time.wMinute = static_cast<WORD>(p.minute);
  time.wSecond = static_cast<WORD>(p.second);
  return time;
}

// For example, "%04d/%02d/%02d" with 2026, 3 and 5 gives "2026/03/05". snprintf cuts off anything
// past 31 characters.
std::string Fallback(const char* format, int a, int b, int c) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

NumberStyle SystemNumberStyle() { return {LocaleText(LOCALE_STHOUSAND, ","), LocaleText(LOCALE_SDECIMAL, ".")}; }

std::string SystemShortDate(const DateTimeParts& parts) {
  const SYSTEMTIME time = SystemTimeOf(parts);
  wchar_t buffer[64] = {};
  // With no format string of its own, DATE_SHORTDATE selects the locale's short date pattern.
  if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, buffer, 64) > 0) return Utf8(buffer);
  return Fallback("%04d/%02d/%02d", parts.year, parts.month, parts.day);
}

std::string SystemTime(const DateTimeParts& parts) {
  const SYSTEMTIME time = SystemTimeOf(parts);
  wchar_t buffer[64] = {};
  if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, buffer, 64) > 0) return Utf8(buffer);
  return Fallback("%02d:%02d:%02d", parts.hour, parts.minute, parts.second);
}

}  // namespace karvo::win
