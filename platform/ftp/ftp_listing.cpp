// FTP folder listings (see ftp_listing.h).
#include "platform/ftp/ftp_listing.h"

#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"
#include "platform/text/utf.h"

namespace karvo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Empty text counts as ASCII. Any byte with the high bit set makes it false, and that is the test
// for letting a name pass through decoding unchanged.
bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Empty text is rejected, so a missing column fails here and callers need no separate emptiness
// check.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// Gives nullopt for empty text, non-digits, or a value above UINT64_MAX. Leading zeros are
// accepted.
std::optional<uint64_t> ParseDecimal(std::string_view text) {
  if (!AllDigits(text)) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // This is value * 10 + digit <= UINT64_MAX rearranged so that it cannot overflow. With value
    // 1844674407370955161 and digit 5 the limit is exactly that value, so the result
    // 18446744073709551615 passes; with digit 6 the limit drops to ...160 and the text is
    // rejected.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// There is no overflow check. The widest input any caller passes is four digits (a year), which
// int holds easily.
int ParseSmall(std::string_view digits) {  // callers checked AllDigits and the length
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Compares English three-letter abbreviations with ASCII case ignored. A result of 0 means no
// month, and callers treat that as a failed parse.
int MonthNumber(std::string_view text) {
  static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  for (int i = 0; i < 12; ++i) {
    if (EqualsIgnoringAsciiCase(text, kMonths[i])) return i + 1;
  }
  return 0;
}

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be 1..12, because it indexes kDays directly.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool ValidDate(const DateTimeParts& t) {
  // The && order matters: the month range is tested before DaysInMonth indexes its table. A second
  // of 60 passes, which allows a leap second.
  return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 &&
         t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 61;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DayNumber(int year, int month, int day) {
  // Counting years from March puts February 29 at the end of the year. January 1970 becomes month
  // 11 of 1969.
  year -= month <= 2;
  // Eras of 400 years (146097 days). The year - 399 makes the division round down for negative
  // years.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  // Day within the March-based year: March gives (153*0+2)/5 = 0, and January gives (153*10+2)/5 =
  // 306.
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // The offset makes 1970-01-01 zero. That date traces to era 4, year_of_era 369, day_of_year 306,
  // day_of_era 135080, and 4*146097 + 135080 = 719468.
  return era * 146097 + day_of_era - 719468;
}

// Minutes since 1970 with the seconds dropped, used only to compare a listing date against now.
int64_t MinuteNumber(const DateTimeParts& t) {
  return DayNumber(t.year, t.month, t.day) * 1440 + t.hour * 60 + t.minute;
}

struct Token {
  std::string_view text;
  // end lets the caller cut the rest of the line, the file name, from the raw text instead of from
  // the tokens.
  size_t end;  // offset just past the token in the line
};

// Splitting stops after max_tokens, so text beyond that is never tokenized. A line that is empty
// or only blanks gives an empty vector.
std::vector<Token> SplitTokens(std::string_view line, size_t max_tokens) {
  std::vector<Token> tokens;
  size_t pos = 0;
  while (tokens.size() < max_tokens) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos >= line.size()) break;
    const size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    tokens.push_back({line.substr(start, pos - start), pos});
  }
  return tokens;
}

// "12:34" or "2:05".
bool ParseClock(std::string_view text, int& hour, int& minute) {
  const size_t colon = text.find(':');
  // The colon must be at offset 1 or 2, with exactly two characters after it. "2:05" and "12:34"
  // pass; "123:45" and "1:5" fail.
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3) return false;
  const std::string_view h = text.substr(0, colon), m = text.substr(colon + 1);
  if (!AllDigits(h) || !AllDigits(m)) return false;
  hour = ParseSmall(h);
  minute = ParseSmall(m);
  // On a range failure, hour and minute are still left written with the rejected values.
  return hour < 24 && minute < 60;
}

// The date columns of a long listing: month, day, then a clock time (this year or last) or a year.
bool ParseListDate(std::string_view month_text, std::string_view day_text, std::string_view last,
                   const DateTimeParts& now, DateTimeParts& out) {
  const int month = MonthNumber(month_text);
  if (month == 0 || day_text.size() > 2 || !AllDigits(day_text)) return false;
  DateTimeParts t;
  t.month = month;
  t.day = ParseSmall(day_text);
  // A clock time means the year was left out, so it has to be inferred from now.
  if (ParseClock(last, t.hour, t.minute)) {
    // A day of leeway: the server's clock may run in a time zone ahead of ours.
    const int64_t latest = MinuteNumber(now) + 24 * 60;
    // Tries this year, then up to eight years back, and takes the first valid date not beyond the
    // limit. With now 2024-01-03, "Dec 30 10:00" in 2024 lies in the future, so 2023-12-30 is
    // chosen. A Feb 29 skips non-leap years until it reaches a leap year.
    for (int year = now.year; year >= now.year - 8; --year) {
      t.year = year;
      if (ValidDate(t) && MinuteNumber(t) <= latest) {
        out = t;
        return true;
      }
    }
    return false;
  }
  // Otherwise the last column must be a four-digit year.
  if (last.size() != 4 || !AllDigits(last)) return false;
  t.year = ParseSmall(last);
  if (!ValidDate(t)) return false;
  out = t;
  return true;
}

// One file-type character and nine rwx-style characters. Only the first ten are tested, so a token
// with a trailing '+' or '@' still passes.
bool IsPermissions(std::string_view text) {
  if (text.size() < 10) return false;
  if (std::string_view("-dlbcpsD").find(text[0]) == std::string_view::npos) return false;
  for (size_t i = 1; i < 10; ++i) {
    if (std::string_view("rwxsStTlL-").find(text[i]) == std::string_view::npos) return false;
  }
  return true;
}

// Only C0 controls and DEL are replaced. Bytes of 0x80 and above stay, so decoded UTF-8 text
// remains intact.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}

bool IsReservedDeviceName(std::string_view name) {
  // The part before the first dot, without trailing blanks, names a device: "CON", "nul.txt", "COM1".
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (EqualsIgnoringAsciiCase(stem, device)) return true;
  }
  // COM0..COM9 and LPT0..LPT9, with the stem exactly four characters long.
  if (stem.size() == 4 && (StartsWithIgnoringAsciiCase(stem, "COM") || StartsWithIgnoringAsciiCase(stem, "LPT")) &&
      stem[3] >= '0' && stem[3] <= '9')
    return true;
  // The superscript digits ¹ ² ³ count as digits for these device names too.
  if (stem.size() == 5 && (StartsWithIgnoringAsciiCase(stem, "COM") || StartsWithIgnoringAsciiCase(stem, "LPT")) &&
      (stem.substr(3) == "\xC2\xB9" || stem.substr(3) == "\xC2\xB2" || stem.substr(3) == "\xC2\xB3"))
    return true;
  return false;
}

}  // namespace

// Unsafe tests run first, so a name that is both unsafe and unusable on Windows is reported as
// Unsafe. Non-ASCII bytes pass.
FtpNameCheck CheckFtpName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return FtpNameCheck::Unsafe;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '/' || c == '\\') return FtpNameCheck::Unsafe;
  }
  // These are the characters Windows forbids in file names.
  if (name.find_first_of("<>:\"|?*") != std::string_view::npos) return FtpNameCheck::NotLocal;
  if (name.back() == '.' || name.back() == ' ') return FtpNameCheck::NotLocal;
  if (IsReservedDeviceName(name)) return FtpNameCheck::NotLocal;
  return FtpNameCheck::Ok;
}

FtpLineKind ParseUnixListLine(std::string_view line, const DateTimeParts& now, FtpRawEntry& out) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  // Twelve tokens cover the permissions, links, owner, group, size, the three date columns and a
  // few spare columns. The name itself is cut from the line, so its words need not all be tokens.
  const std::vector<Token> tokens = SplitTokens(line, 12);
  if (tokens.empty()) return FtpLineKind::Ignored;
  // This is the "total 123" block count that ls prints first.
  if (tokens.size() == 2 && EqualsIgnoringAsciiCase(tokens[0].text, "total") && AllDigits(tokens[1].text))
    return FtpLineKind::Ignored;
  // Lines whose first column is not a permission string, such as other server styles, are
  // reported, not guessed at.
  if (!IsPermissions(tokens[0].text)) return FtpLineKind::Unparsable;

  // The size comes just before the date; the owner and group columns before it vary by server
  // (some leave out the group), so the date is found by its shape.
  for (size_t i = 2; i + 2 < tokens.size(); ++i) {
    // i is the month column, and the column before it must be digits (the size). For "-rw-r--r-- 1
    // u g 1234 Jan 5 12:34 a b", i=2 fails on "u" as a month, i=3 and i=4 fail on non-digit
    // columns, and i=5 matches.
    DateTimeParts time;
    if (!AllDigits(tokens[i - 1].text) ||
        !ParseListDate(tokens[i].text, tokens[i + 1].text, tokens[i + 2].text, now, time))
      continue;
    // The name starts after the one blank that follows the date: blanks inside it, and even leading
    // ones, belong to the name.
    const size_t name_start = tokens[i + 2].end + 1;
    // A date with nothing after it leaves no name.
    if (name_start >= line.size()) return FtpLineKind::Unparsable;
    std::string_view name = line.substr(name_start);
    FtpRawEntry entry;
    // IsPermissions guaranteed at least ten characters, so [0] exists.
    const char type = tokens[0].text[0];
    entry.folder = type == 'd' || type == 'D';
    entry.link = type == 'l';
    if (entry.link) {
      // The line is split at the first " -> ", and everything after it is the target.
      const size_t arrow = name.find(" -> ");
      if (arrow != std::string_view::npos) {
        entry.link_target = std::string(name.substr(arrow + 4));
        name = name.substr(0, arrow);
      }
    }
    if (name.empty()) return FtpLineKind::Unparsable;
    if (name == "." || name == "..") return FtpLineKind::Ignored;
    entry.name = std::string(name);
    // The size is only parsed for non-folders, so folders keep 0. A size too large for uint64_t
    // makes the line unparsable.
    if (!entry.folder) {
      const auto size = ParseDecimal(tokens[i - 1].text);
      if (!size) return FtpLineKind::Unparsable;
      entry.size = *size;
    }
    entry.time = time;
    entry.time_kind = FtpTimeKind::ServerLocal;
    out = std::move(entry);
    return FtpLineKind::Entry;
  }
  return FtpLineKind::Unparsable;
}

// The facts run up to the first blank, and everything after that blank is the name, so blanks and
// semicolons inside names survive.
FtpLineKind ParseMlsdLine(std::string_view line, FtpRawEntry& out) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.empty()) return FtpLineKind::Ignored;
  const size_t blank = line.find(' ');
  // There must be a blank and at least one byte of name after it.
  if (blank == std::string_view::npos || blank + 1 >= line.size()) return FtpLineKind::Unparsable;
  std::string_view facts = line.substr(0, blank);
  FtpRawEntry entry;
  entry.name = std::string(line.substr(blank + 1));
  while (!facts.empty()) {
    const size_t semicolon = facts.find(';');
    const std::string_view fact = facts.substr(0, semicolon);
    facts = semicolon == std::string_view::npos ? std::string_view() : facts.substr(semicolon + 1);
    const size_t equals = fact.find('=');
    // An empty fact, such as the one after a trailing ';', is skipped. Any other fact without '='
    // fails the whole line.
    if (equals == std::string_view::npos) {
      if (fact.empty()) continue;
      return FtpLineKind::Unparsable;
    }
    // Keys are compared lowercased. Keys not named below are ignored.
    const std::string key = AsciiLowered(fact.substr(0, equals));
    const std::string_view value = fact.substr(equals + 1);
    if (key == "type") {
      const std::string type = AsciiLowered(value);
      // cdir and pdir are the listed folder itself and its parent.
      if (type == "cdir" || type == "pdir") return FtpLineKind::Ignored;
      if (type == "dir") {
        entry.folder = true;
      } else if (StartsWithIgnoringAsciiCase(type, "os.unix=slink") ||
                 StartsWithIgnoringAsciiCase(type, "os.unix=symlink")) {
        entry.link = true;
        // The text after the first colon of the original, not lowercased, value is kept as the
        // link target.
        const size_t colon = value.find(':');
        if (colon != std::string_view::npos) entry.link_target = std::string(value.substr(colon + 1));
      } else if (type != "file") {
        return FtpLineKind::Unparsable;
      }
    } else if (key == "size" || key == "sizd") {
      const auto size = ParseDecimal(value);
      if (!size) return FtpLineKind::Unparsable;
      if (key == "size") entry.size = *size;
    } else if (key == "modify") {
      // YYYYMMDDHHMMSS with optional fractions of a second.
      const std::string_view digits = value.substr(0, 14);
      // substr gives fewer than 14 characters for a short value, so the size test catches it. Any
      // fraction after the 14 digits is ignored.
      if (digits.size() != 14 || !AllDigits(digits)) return FtpLineKind::Unparsable;
      DateTimeParts t{ParseSmall(digits.substr(0, 4)),  ParseSmall(digits.substr(4, 2)),
                      ParseSmall(digits.substr(6, 2)),  ParseSmall(digits.substr(8, 2)),
                      ParseSmall(digits.substr(10, 2)), ParseSmall(digits.substr(12, 2))};
      if (!ValidDate(t)) return FtpLineKind::Unparsable;
      // A leap second is stored as 59.
      if (t.second == 60) t.second = 59;
      entry.time = t;
      entry.time_kind = FtpTimeKind::Utc;
    }
  }
  // A folder's size is 0 even if a size fact was given.
  if (entry.folder) entry.size = 0;
  if (entry.name == "." || entry.name == "..") return FtpLineKind::Ignored;
  out = std::move(entry);
  return FtpLineKind::Entry;
}

// Empty text is valid. ASCII bytes are skipped directly; any other sequence goes through
// DecodeUtf8, which advances pos. A U+FFFD result from bytes other than EF BF BD marks the text
// invalid.
bool IsValidUtf8(std::string_view bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[pos]);
    if (c < 0x80) {
      ++pos;
      continue;
    }
    const size_t start = pos;
    const char32_t code = DecodeUtf8(bytes, pos);
    // U+FFFD is only genuine when it was written out as EF BF BD.
    if (code == 0xFFFD && bytes.substr(start, 3) != "\xEF\xBF\xBD") return false;
  }
  return true;
}

std::string DecodeFtpName(std::string_view bytes, FtpNameEncoding encoding) {
  // ASCII reads the same in every code the servers use.
  if (IsAscii(bytes)) return std::string(bytes);
  // An explicit ShiftJis setting converts every non-ASCII name. Utf8 and Auto both fall through to
  // the validity test, so invalid bytes are still read as Shift-JIS.
  if (encoding == FtpNameEncoding::ShiftJis) return SjisToUtf8(bytes);
  if (IsValidUtf8(bytes)) return std::string(bytes);
  // Auto (or a server that said UTF-8 and did not keep to it): the bytes are not UTF-8.
  return SjisToUtf8(bytes);
}

std::string EncodeFtpName(std::string_view utf8, FtpNameEncoding encoding) {
  // Only ShiftJis with non-ASCII text converts. Auto and Utf8 send the UTF-8 bytes as they are.
  if (encoding == FtpNameEncoding::ShiftJis && !IsAscii(utf8)) return Utf8ToSjis(utf8);
  return std::string(utf8);
}

FtpListing ParseFtpListing(std::string_view data, FtpListingFormat format, const DateTimeParts& now,
                           FtpNameEncoding& encoding) {
  // line is a view into data, so data must outlive the loop that logs skipped lines.
  struct Parsed {
    FtpRawEntry entry;
    std::string_view line;
  };
  // Runs in two passes: every line is parsed first while the encoding evidence is gathered, then
  // every name is decoded with the one encoding settled for the whole listing.
  std::vector<Parsed> parsed;
  FtpListing listing;
  const FtpNameEncoding given = encoding;
  // MLSD forces Utf8 whatever the caller passed, but DecodeFtpName still falls back to Shift-JIS
  // for bytes that are not UTF-8.
  FtpNameEncoding names = format == FtpListingFormat::Mlsd ? FtpNameEncoding::Utf8 : encoding;
  bool saw_other = false, saw_utf8 = false;
  size_t pos = 0;
  while (pos < data.size()) {
    // A last line without '\n' is still read. Data ending in '\n' sets pos to the size, so no
    // empty extra line is produced.
    size_t end = data.find('\n', pos);
    if (end == std::string_view::npos) end = data.size();
    std::string_view line = data.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    FtpRawEntry entry;
    const FtpLineKind kind =
        format == FtpListingFormat::Mlsd ? ParseMlsdLine(line, entry) : ParseUnixListLine(line, now, entry);
    if (kind == FtpLineKind::Ignored) continue;
    if (kind == FtpLineKind::Unparsable) {
      listing.skipped.push_back({FtpSkipReason::Unparsable, std::string(line)});
      continue;
    }
    // saw_other records any name or target that is not valid UTF-8. saw_utf8 records a valid one
    // that contains non-ASCII bytes.
    if (!IsValidUtf8(entry.name) || !IsValidUtf8(entry.link_target)) {
      saw_other = true;
    } else {
      for (char c : entry.name + entry.link_target) saw_utf8 |= static_cast<unsigned char>(c) >= 0x80;
    }
    parsed.push_back({std::move(entry), line});
  }
  // A single invalid name switches the whole listing to Shift-JIS. Otherwise Auto stays, and each
  // name is decoded on its own.
  if (names == FtpNameEncoding::Auto && saw_other) names = FtpNameEncoding::ShiftJis;
  for (Parsed& p : parsed) {
    FtpEntry entry;
    entry.name = DecodeFtpName(p.entry.name, names);
    entry.link_target = DecodeFtpName(p.entry.link_target, names);
    // The check runs on the decoded UTF-8 name. Unsafe names are dropped into skipped; NotLocal
    // names are kept with local_name_ok false.
    const FtpNameCheck check = CheckFtpName(entry.name);
    if (check == FtpNameCheck::Unsafe) {
      listing.skipped.push_back({FtpSkipReason::UnsafeName, std::string(p.line)});
      continue;
    }
    entry.local_name_ok = check == FtpNameCheck::Ok;
    entry.folder = p.entry.folder;
    entry.link = p.entry.link;
    entry.size = p.entry.size;
    entry.time = p.entry.time;
    entry.time_kind = p.entry.time_kind;
    listing.entries.push_back(std::move(entry));
  }
  // Skipped lines go to the log: decoded like the names, control characters made visible.
  for (FtpSkippedLine& skipped : listing.skipped) skipped.text = Printable(DecodeFtpName(skipped.text, names));
  // The encoding is written back only for a Unix listing that started as Auto and showed a
  // non-ASCII name. An all-ASCII listing leaves Auto, so a later listing can still decide.
  if (given == FtpNameEncoding::Auto && format == FtpListingFormat::Unix && (saw_other || saw_utf8))
    encoding = saw_other ? FtpNameEncoding::ShiftJis : FtpNameEncoding::Utf8;
  return listing;
}

}  // namespace karvo
