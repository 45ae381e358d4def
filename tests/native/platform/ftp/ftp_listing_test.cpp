// FTP folder listings: the Unix long format, MLSD facts, server name codes and the name rule.
#include "platform/ftp/ftp_listing.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

// The fixed current time against which every listing line without a year is given one.
const DateTimeParts kNow{2026, 3, 10, 16, 0, 0};

// Each case is one ls line with the name, folder flag, size and server-local time it must yield;
// lines that give a year get midnight.
struct LineCase {
  std::string line;
  std::string name;
  bool folder;
  uint64_t size;
  DateTimeParts time;
};

TEST(FtpUnixList, ReadsNamesSizesAndDatesTheWayLsWritesThem) {
  // The name starts after the single blank that follows the time or year, which is why " lead" and
  // trailing blanks survive; lower-case months, a '+' after the mode, a missing group column, tabs
  // and single-digit hours are accepted.
  const LineCase cases[] = {
      {"drwxr-xr-x   2 user grp     4096 Jan  5 12:34 docs", "docs", true, 0, {2026, 1, 5, 12, 34, 0}},
      {"-rw-r--r--   1 user grp   123456 Dec 31  2002 a.txt", "a.txt", false, 123456, {2002, 12, 31, 0, 0, 0}},
      // Blanks inside the name, at its end and at its start belong to it.
      {"-rw-r--r--   1 user grp       10 Jan  5 12:34 my file.txt", "my file.txt", false, 10, {2026, 1, 5, 12, 34, 0}},
      {"-rw-r--r--   1 user grp       10 Jan  5 12:34  lead", " lead", false, 10, {2026, 1, 5, 12, 34, 0}},
      {"-rw-r--r--   1 user grp       10 Jan  5  2020 two  blanks ", "two  blanks ", false, 10, {2020, 1, 5, 0, 0, 0}},
      // Without the group column, with the server's two-digit day, with a tab, sizes beyond 4 GB.
      {"-rw-r--r--   1 owner 5000000000 Feb 03 01:02 big.iso", "big.iso", false, 5000000000ull, {2026, 2, 3, 1, 2, 0}},
      {"-rw-r--r--\t1 o g 7 Mar 10 15:59 tab", "tab", false, 7, {2026, 3, 10, 15, 59, 0}},
      {"-rw-r--r--+  1 o g 7 mar 10 2:05 acl", "acl", false, 7, {2026, 3, 10, 2, 5, 0}},
      // A date without a year that would lie in the future belongs to last year (ls leaves out the
      // year for the last six months); a day of leeway for servers in a later time zone.
      {"-rw-r--r--   1 o g 1 Nov 20 08:00 last-year", "last-year", false, 1, {2025, 11, 20, 8, 0, 0}},
      {"-rw-r--r--   1 o g 1 Mar 11 09:00 tomorrow", "tomorrow", false, 1, {2026, 3, 11, 9, 0, 0}},
      {"-rw-r--r--   1 o g 1 Mar 12 09:00 in-two-days", "in-two-days", false, 1, {2025, 3, 12, 9, 0, 0}},
      // 29 February takes the last leap year that is not in the future.
      {"-rw-r--r--   1 o g 1 Feb 29 10:00 leap", "leap", false, 1, {2024, 2, 29, 10, 0, 0}},
      // Japanese names pass through as bytes.
      {"-rw-r--r--   1 o g 3 Jan  1  2024 日本語 名.txt", "日本語 名.txt", false, 3, {2024, 1, 1, 0, 0, 0}},
  };
  // Against kNow: the Nov 20 line lies ahead, so it takes the previous year; Mar 11 is one day
  // ahead and keeps the current year; Mar 12, two days ahead, is past the leeway and drops a year.
  for (const LineCase& c : cases) {
    FtpRawEntry entry;
    ASSERT_EQ(ParseUnixListLine(c.line, kNow, entry), FtpLineKind::Entry) << c.line;
    EXPECT_EQ(entry.name, c.name) << c.line;
    EXPECT_EQ(entry.folder, c.folder) << c.line;
    EXPECT_EQ(entry.size, c.size) << c.line;
    EXPECT_EQ(entry.time, c.time) << c.line;
    // Unix listings carry no zone, so every time is marked server-local.
    EXPECT_EQ(entry.time_kind, FtpTimeKind::ServerLocal);
  }
}

TEST(FtpUnixList, SymbolicLinksAreListedByTheirOwnName) {
  FtpRawEntry entry;
  ASSERT_EQ(ParseUnixListLine("lrwxrwxrwx   1 o g   11 Jan  5 12:34 latest -> releases/1.2", kNow, entry),
            FtpLineKind::Entry);
  // Only for an 'l' entry is the text split at " -> " into name and target.
  EXPECT_EQ(entry.name, "latest");
  EXPECT_EQ(entry.link_target, "releases/1.2");
  EXPECT_TRUE(entry.link);
  EXPECT_FALSE(entry.folder);
  // " -> " in the name of something that is not a link stays in the name.
  ASSERT_EQ(ParseUnixListLine("-rw-r--r--   1 o g   1 Jan  5 12:34 a -> b", kNow, entry), FtpLineKind::Entry);
  EXPECT_EQ(entry.name, "a -> b");
}

// Ignored lines are dropped without complaint: the empty line, the "total" summary, and "." and
// "..". Unparsable covers other listing styles and ls lines with a bad month, day or time, a size
// beyond 64 bits, or no name after the separator blank.
TEST(FtpUnixList, OtherStylesAndGarbageAreUnparsableAndSummariesIgnored) {
  const struct {
    std::string line;
    FtpLineKind kind;
  } cases[] = {
      {"", FtpLineKind::Ignored},
      {"total 1234", FtpLineKind::Ignored},
      {"drwxr-xr-x   2 o g 4096 Jan  5 12:34 .", FtpLineKind::Ignored},
      {"drwxr-xr-x   2 o g 4096 Jan  5 12:34 ..", FtpLineKind::Ignored},
      {"01-05-24  12:34PM       <DIR>          docs", FtpLineKind::Unparsable},
      {"01-05-24  12:34PM                 1234 a.txt", FtpLineKind::Unparsable},
      {"+i8388621.48594,m825718503,r,s280,\tdjb.html", FtpLineKind::Unparsable},
      {"-rw-r--r--   1 o g 10 Foo  5 12:34 bad-month", FtpLineKind::Unparsable},
      {"-rw-r--r--   1 o g 10 Feb 30  2020 bad-day", FtpLineKind::Unparsable},
      {"-rw-r--r--   1 o g 10 Jan  5 25:61 bad-time", FtpLineKind::Unparsable},
      {"-rw-r--r--   1 o g 99999999999999999999999 Jan  5 12:34 huge", FtpLineKind::Unparsable},
      {"-rw-r--r--   1 o g 10 Jan  5 12:34", FtpLineKind::Unparsable},
      {"-rw-r--r--   1 o g 10 Jan  5 12:34 ", FtpLineKind::Unparsable},
      {"-rw-r--r--", FtpLineKind::Unparsable},
      {"\x01\xff garbage \xfe", FtpLineKind::Unparsable},
  };
  for (const auto& c : cases) {
    FtpRawEntry entry;
    EXPECT_EQ(ParseUnixListLine(c.line, kNow, entry), c.kind) << c.line;
  }
}

TEST(FtpMlsd, FactsGiveExactSizesUtcTimesAndTypes) {
  FtpRawEntry entry;
  ASSERT_EQ(ParseMlsdLine("type=file;size=5000000000;modify=20240105123456.123;perm=r; my file.txt", entry),
            FtpLineKind::Entry);
  // MLSD names follow the first "; ", sizes are exact and fractions of a second are dropped; times
  // are UTC.
  EXPECT_EQ(entry.name, "my file.txt");
  EXPECT_EQ(entry.size, 5000000000ull);
  EXPECT_EQ(entry.time, (DateTimeParts{2024, 1, 5, 12, 34, 56}));
  EXPECT_EQ(entry.time_kind, FtpTimeKind::Utc);

  // Fact names match in any case, and blanks after the "; " stay in the name.
  ASSERT_EQ(ParseMlsdLine("Type=dir;Modify=19991231235959;UNIX.mode=0755;  lead", entry), FtpLineKind::Entry);
  EXPECT_TRUE(entry.folder);
  EXPECT_EQ(entry.name, " lead");

  // An OS.unix=slink type marks a link and gives its target after the colon.
  ASSERT_EQ(ParseMlsdLine("type=OS.unix=slink:/target;size=6; link", entry), FtpLineKind::Entry);
  EXPECT_TRUE(entry.link);
  EXPECT_EQ(entry.link_target, "/target");

  // cdir and pdir entries describe the listed folder and its parent and are ignored; a bad size, a
  // short or impossible time, or no "; " at all is unparsable.
  EXPECT_EQ(ParseMlsdLine("type=cdir;modify=20240105123456; /pub", entry), FtpLineKind::Ignored);
  EXPECT_EQ(ParseMlsdLine("type=pdir; ..", entry), FtpLineKind::Ignored);
  EXPECT_EQ(ParseMlsdLine("type=file;size=x1; bad-size", entry), FtpLineKind::Unparsable);
  EXPECT_EQ(ParseMlsdLine("type=file;modify=2024; bad-time", entry), FtpLineKind::Unparsable);
  EXPECT_EQ(ParseMlsdLine("type=file;modify=20241305000000; bad-month", entry), FtpLineKind::Unparsable);
  EXPECT_EQ(ParseMlsdLine("no-facts-and-no-blank", entry), FtpLineKind::Unparsable);
}

// Unsafe names could leave or break the target path: empty, "." or "..", any slash or backslash,
// line breaks and NUL. NotLocal names are usable on the server but not creatable on Windows:
// colons, '?', a trailing dot or blank, and device names such as CON or COM1, alone or before a
// dot. "CONSOLE.txt" and "..hidden" pass because only the exact forms count.
TEST(FtpNames, TheRuleSeparatesUnsafeNamesFromNamesWindowsCannotHold) {
  const struct {
    std::string name;
    FtpNameCheck check;
  } cases[] = {
      {"a.txt", FtpNameCheck::Ok},
      {"my file.txt", FtpNameCheck::Ok},
      {"..hidden", FtpNameCheck::Ok},
      {"日本語", FtpNameCheck::Ok},
      {"CONSOLE.txt", FtpNameCheck::Ok},
      {"", FtpNameCheck::Unsafe},
      {".", FtpNameCheck::Unsafe},
      {"..", FtpNameCheck::Unsafe},
      {"../../evil.bat", FtpNameCheck::Unsafe},
      {"..\\..\\evil.bat", FtpNameCheck::Unsafe},
      {"dir/file", FtpNameCheck::Unsafe},
      {"C:\\Windows\\x", FtpNameCheck::Unsafe},
      {"line\nbreak", FtpNameCheck::Unsafe},
      {std::string("nul\0byte", 8), FtpNameCheck::Unsafe},
      {"C:x", FtpNameCheck::NotLocal},
      {"a.txt:stream", FtpNameCheck::NotLocal},
      {"what?", FtpNameCheck::NotLocal},
      {"trailing.", FtpNameCheck::NotLocal},
      {"trailing ", FtpNameCheck::NotLocal},
      {"CON", FtpNameCheck::NotLocal},
      {"nul.txt", FtpNameCheck::NotLocal},
      {"com1", FtpNameCheck::NotLocal},
      {"LPT9.log", FtpNameCheck::NotLocal},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckFtpName(c.name), c.check) << c.name;
}

TEST(FtpListing, ParsesAWholeListingAndSkipsWhatItCannotUse) {
  const std::string data =
      "total 12\r\n"
      "drwxr-xr-x   2 o g 4096 Jan  5 12:34 docs\r\n"
      "01-05-24  12:34PM       <DIR>          dos-style\r\n"
      "-rw-r--r--   1 o g   10 Jan  5 12:34 my file.txt\r\n"
      "-rw-r--r--   1 o g   10 Jan  5 12:34 ../../evil.bat\r\n"
      "-rw-r--r--   1 o g   10 Jan  5 12:34 ..\\..\\evil.bat\r\n"
      "drwxr-xr-x   2 o g 4096 Jan  5 12:34 ..\r\n"
      "garbage\x01\r\n"
      "-rw-r--r--   1 o g   10 Jan  5 12:34 aux.txt\r\n"
      "lrwxrwxrwx   1 o g    3 Jan  5 12:34 up -> ../..\r\n"
      "-rw-r--r--   1 o g    1 Jan  5 12:34 last";  // no final line break
  FtpNameEncoding encoding = FtpNameEncoding::Auto;
  const FtpListing listing = ParseFtpListing(data, FtpListingFormat::Unix, kNow, encoding);
  std::vector<std::string> names;
  for (const FtpEntry& e : listing.entries) names.push_back(e.name);
  // "total" and ".." vanish as Ignored; "aux.txt" stays as an entry flagged through local_name_ok;
  // the link "up" is kept because only its name, not its target, is checked; the last line is read
  // without a line break.
  EXPECT_EQ(names, (std::vector<std::string>{"docs", "my file.txt", "aux.txt", "up", "last"}));
  EXPECT_TRUE(listing.entries[0].folder);
  EXPECT_FALSE(listing.entries[2].local_name_ok);
  EXPECT_TRUE(listing.entries[1].local_name_ok);
  // The test expects both unparsable lines before both unsafe names, although the unsafe names
  // come first in the data.
  ASSERT_EQ(listing.skipped.size(), 4u);
  EXPECT_EQ(listing.skipped[0].reason, FtpSkipReason::Unparsable);
  EXPECT_EQ(listing.skipped[1].reason, FtpSkipReason::Unparsable);
  // The stored text drops the CRLF and shows the control byte as '?'.
  EXPECT_EQ(listing.skipped[1].text, "garbage?");
  EXPECT_EQ(listing.skipped[2].reason, FtpSkipReason::UnsafeName);
  EXPECT_EQ(listing.skipped[3].reason, FtpSkipReason::UnsafeName);
  EXPECT_EQ(encoding, FtpNameEncoding::Auto);  // nothing but ASCII: still open
}

TEST(FtpListing, ShiftJisAndUtf8ServersBothShowTheirNames) {
  // "表示.txt" in Shift-JIS: 0x95 0x5C is "表", whose second byte is a backslash.
  const std::string sjis = "-rw-r--r-- 1 o g 1 Jan  5 12:34 \x95\x5C\x8E\xA6.txt\r\n";
  FtpNameEncoding encoding = FtpNameEncoding::Auto;
  FtpListing listing = ParseFtpListing(sjis, FtpListingFormat::Unix, kNow, encoding);
  ASSERT_EQ(listing.entries.size(), 1u);
  // The name is converted to UTF-8, and the entry is kept, so the backslash-valued trail byte is
  // not taken as a separator.
  EXPECT_EQ(listing.entries[0].name, "表示.txt");
  EXPECT_EQ(encoding, FtpNameEncoding::ShiftJis);
  // EncodeFtpName turns the name back into the server's Shift-JIS bytes.
  EXPECT_EQ(EncodeFtpName("表示.txt", encoding), "\x95\x5C\x8E\xA6.txt");

  encoding = FtpNameEncoding::Auto;
  listing = ParseFtpListing("-rw-r--r-- 1 o g 1 Jan  5 12:34 表示.txt\n", FtpListingFormat::Unix, kNow, encoding);
  ASSERT_EQ(listing.entries.size(), 1u);
  EXPECT_EQ(listing.entries[0].name, "表示.txt");
  // Valid non-ASCII UTF-8 settles an Auto encoding on Utf8.
  EXPECT_EQ(encoding, FtpNameEncoding::Utf8);

  // A server that announced UTF-8 but sends other bytes still shows something readable.
  encoding = FtpNameEncoding::Utf8;
  listing = ParseFtpListing(sjis, FtpListingFormat::Unix, kNow, encoding);
  ASSERT_EQ(listing.entries.size(), 1u);
  // With Utf8 preset, the bytes are still read as Shift-JIS for display, and the setting is not
  // changed.
  EXPECT_EQ(listing.entries[0].name, "表示.txt");
  EXPECT_EQ(encoding, FtpNameEncoding::Utf8);

  // MLSD names are UTF-8 by definition.
  encoding = FtpNameEncoding::Auto;
  listing = ParseFtpListing("type=file;size=1; 日本\r\n", FtpListingFormat::Mlsd, kNow, encoding);
  ASSERT_EQ(listing.entries.size(), 1u);
  // The MLSD name is taken as UTF-8 even though the encoding started as Auto.
  EXPECT_EQ(listing.entries[0].name, "日本");
}

TEST(FtpNames, Utf8Validity) {
  // A three-byte sequence passes; Shift-JIS bytes, an overlong two-byte form and a sequence cut
  // off after two of its three bytes fail.
  EXPECT_TRUE(IsValidUtf8("abc 日本 \xEF\xBF\xBD"));
  EXPECT_FALSE(IsValidUtf8("\x95\x5C"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
  EXPECT_FALSE(IsValidUtf8("\xE6\x97"));
}

}  // namespace
}  // namespace karvo
