// Entries of a pane: the body/extension split, sort keys from the Shift-JIS form, masks, DOS times.
#include "karvo/panes/file_info.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "karvo/panes/file_masks.h"
#include "platform/dos_time.h"

namespace karvo {
namespace {

TEST(SplitFileName, CutsFilesAtTheLastDotAndKeepsFoldersWhole) {
  struct Case {
    std::string_view name;
    bool folder;
    std::string_view body, ext;
  } cases[] = {
      {"report.txt", false, "report", "txt"},
      {"archive.tar.gz", false, "archive.tar", "gz"},
      {"README", false, "README", ""},
      {".profile", false, "", "profile"},
      {"trailing.", false, "trailing", ""},
      {"my.folder", true, "my.folder", "<DIR>"},
      {"..", true, "..", "<DIR>"},
      {"日本語.テキスト", false, "日本語", "テキスト"},
  };
  for (const Case& c : cases) {
    const NameParts parts = SplitFileName(c.name, c.folder);
    EXPECT_EQ(parts.body, c.body) << c.name;
    EXPECT_EQ(parts.ext, c.ext) << c.name;
    const FileInfo info(c.name, 5, c.folder ? kAttrFolder : kAttrArchive, 0);
    EXPECT_EQ(info.Name(), c.name);
    EXPECT_EQ(info.Body(), c.body) << c.name;
    EXPECT_EQ(info.Ext(), c.ext) << c.name;
  }
}

TEST(FileInfo, KeysFollowTheRulesOfNameAndExtensionOrder) {
  const FileInfo file("Read.ME.TXT", 10, kAttrArchive, 0);
  EXPECT_EQ(file.NameKey(), "read.me.txt");
  EXPECT_EQ(file.ExtKey(), "txt" + std::string(17, ' ') + "read.me");
  const FileInfo long_ext("a.ExtensionLongerThanTwenty", 0, 0, 0);
  EXPECT_EQ(long_ext.ExtKey(), "extensionlongerthantwentya") << "never cut";
  const FileInfo folder("Sub", 0, kAttrFolder, 0);
  EXPECT_EQ(folder.ExtKey(), "<dir>" + std::string(15, ' ') + "sub");
  // Japanese names are keyed by their Shift-JIS bytes; only ASCII letters change case in the name key.
  const FileInfo japanese("ＡＢ表.TXT", 0, 0, 0);
  EXPECT_EQ(japanese.NameKey(), "\x82\x60\x82\x61\x95\x5C.txt");
  // Extension order lower-cases the full-width letters as well.
  EXPECT_EQ(FileInfo("x.ＴＸ", 0, 0, 0).ExtKey().substr(0, 4), "\x82\x94\x82\x98");
}

TEST(FileInfo, SynthesizedEntriesAreFoldersKeyedByTheirOwnName) {
  const FileInfo server = FileInfo::Synthesized("\\\\SERVER", 1234);
  EXPECT_EQ(server.Name(), "\\\\SERVER");
  EXPECT_EQ(server.Body(), "\\\\SERVER");
  EXPECT_EQ(server.Ext(), "<DIR>");
  EXPECT_EQ(server.NameKey(), "\\\\SERVER");
  EXPECT_EQ(server.ExtKey(), "<DIR>");
  EXPECT_EQ(server.Attr, kAttrFolder);
  EXPECT_EQ(server.Size, 0u);
  EXPECT_EQ(server.Time, 1234);
}

TEST(FileInfo, NamesOutsideShiftJisGetDistinctStableKeysAfterShiftJisOnes) {
  const std::string names[] = {"a\U0001F600.txt", "a\U0001F601.txt", "a한.txt", "a表.txt", "ab.txt"};
  std::vector<std::string> keys;
  for (const std::string& name : names) {
    keys.push_back(NameSortKey(name));
    EXPECT_EQ(NameSortKey(name), keys.back()) << "stable";
    EXPECT_EQ(keys.back().find('?'), std::string::npos) << name;
  }
  std::vector<std::string> unique = keys;
  std::sort(unique.begin(), unique.end());
  EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "distinct";
  // "ab" < "a表" (Shift-JIS) < the characters Shift-JIS lacks, in code point order.
  EXPECT_LT(keys[4], keys[3]);
  EXPECT_LT(keys[3], keys[2]);
  EXPECT_LT(keys[2], keys[0]);
  EXPECT_LT(keys[0], keys[1]);
  // A lone surrogate (legal in Windows names) is keyed too.
  EXPECT_NE(NameSortKey("x\xED\xA0\x80"), NameSortKey("x\xED\xA0\x81"));
}

TEST(FileMasks, DecideAsTheListSaysMaskByMask) {
  struct Case {
    std::string_view masks;
    std::string_view file;
    bool shown;
  } cases[] = {
      {"*.txt;!a*.txt", "b.txt", true},
      {"*.txt;!a*.txt", "a.txt", false},
      {"*.txt;!a*.txt", "A1.TXT", false},
      {"*.txt;!a*.txt", "c.doc", true},  // the exclude mask that does not match decides last
      {"*.*;!*.txt", "a.txt", true},     // a string beginning with *.* shows everything
      {"readme", "README.md", true},
      {"readme", "readme2.txt", true},
      {"readme", "read.me", false},
      {"*.tx*", "a.TXT2", true},
      {"*.txt", "a.txt2", false},
      {"*.txt", "atxt", false},
      {"*.c;*.h", "x.h", true},
      {"*.c;*.h", "x.cpp", false},
      {"*.c;;", "x.cpp", true},  // an empty piece between two ";" matches every file
      {"*.c;", "x.cpp", false},  // a trailing empty piece is dropped
      {"", "x.cpp", true},
      {"!*.bak", "x.bak", false},
      {"!*.bak", "x.txt", true},
      {" *.txt", "a.txt", false},  // blanks belong to the pattern
  };
  for (const Case& c : cases) {
    const FileMasks masks = FileMasks::Parse(c.masks);
    const NameParts parts = SplitFileName(c.file, false);
    EXPECT_EQ(masks.Shows(parts.body, parts.ext), c.shown) << '"' << c.masks << "\" " << c.file;
  }
}

TEST(FileMasks, ParsesPiecesIntoUpperCasedPatterns) {
  const FileMasks masks = FileMasks::Parse("!a*.txt;readme;.log;!");
  const std::vector<FileMask> expected = {
      {"A*", "TXT", true}, {"README", "*", false}, {"*", "LOG", false}, {"*", "*", true}};
  EXPECT_EQ(masks.masks(), expected);
}

TEST(DosTime, PacksFileTimesAndReadsThemBack) {
  const DateTimeParts when{2026, 12, 13, 9, 41, 58};
  const int32_t packed = PackDosTime(when);
  EXPECT_EQ(UnpackDosTime(packed), when);
  EXPECT_EQ(DosTimeFromFileTime(FileTimeFromDosTime(packed)), packed);
  // 1990-01-01 12:00:00 is 0x14210000 | 12 << 11.
  EXPECT_EQ(PackDosTime({1990, 1, 1, 12, 0, 0}), static_cast<int32_t>(0x14216000));
  // FILETIME of 2000-01-01 00:00:00 is 125911584000000000.
  EXPECT_EQ(UnpackDosTime(DosTimeFromFileTime(125911584000000000ull)), (DateTimeParts{2000, 1, 1, 0, 0, 0}));
  EXPECT_EQ(PackDosTime({1979, 12, 31, 23, 59, 58}), 0) << "before the format's range";
  EXPECT_EQ(DosTimeFromFileTime(0), 0);
  EXPECT_LT(PackDosTime({2050, 1, 1, 0, 0, 0}), 0) << "the packed value is signed";
}

}  // namespace
}  // namespace karvo
