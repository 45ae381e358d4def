// The INI file model and typed value reads.
#include <gtest/gtest.h>

#include "platform/settings/ini_document.h"
#include "platform/settings/value_store.h"
#include "tests/support/memory_file_system.h"

namespace karvo {
namespace {

TEST(IniDocument, MatchesSectionsAndKeysIgnoringCase) {
  // CR LF and LF endings both parse; spaces around a value are trimmed, while a quoted value keeps
  // its inner spaces and loses the quotes.
  const IniDocument doc = IniDocument::Parse("[Set]\r\nFORM_Top = 12 \r\n[other]\nx=\"  spaced  \"\n");
  EXPECT_EQ(doc.Get("SET", "form_top"), "12");
  EXPECT_EQ(doc.Get("set", "FORM_TOP"), "12");
  EXPECT_EQ(doc.Get("OTHER", "X"), "  spaced  ");
  EXPECT_EQ(doc.Get("SET", "missing"), std::nullopt);
  EXPECT_EQ(doc.Get("nosection", "x"), std::nullopt);
}

TEST(IniDocument, ValuesAreShiftJisOnDiskAndUtf8Here) {
  // The bytes on disk are Shift-JIS and Get returns UTF-8; Set converts back, so the written line
  // holds Shift-JIS bytes.
  IniDocument doc = IniDocument::Parse("[MASK]\r\nLIST1=*.\x93\xC7\r\n");  // "*.読"
  EXPECT_EQ(doc.Get("MASK", "LIST1"), "*.読");
  doc.Set("MASK", "LIST2", "*.毒");
  EXPECT_NE(doc.Serialize().find("LIST2=*.\x93\xC5\r\n"), std::string::npos);
}

TEST(IniDocument, CaseFoldingNeverTouchesTrailBytes) {
  // "ア" is 0x83 0x41 and "チ" is 0x83 0x60... their trail bytes must not be folded like 'A' and 'a'.
  EXPECT_TRUE(SjisEqualsIgnoreCase("key", "KEY"));
  // Here 0x41 and 0x61 are trail bytes of a double-byte character and are compared exactly; only
  // the single-byte 'x' after the pair is folded.
  EXPECT_FALSE(SjisEqualsIgnoreCase("\x83\x41", "\x83\x61"));
  EXPECT_TRUE(SjisEqualsIgnoreCase("\x83\x41x", "\x83\x41X"));
}

TEST(IniDocument, WritingKeepsEveryOtherLineByteForByte) {
  const std::string original = "; comment\r\n[A]\r\nkeep=1\r\nbroken line\r\n\r\n[B]\r\nx=\xFF\xFE raw\r\n";
  IniDocument doc = IniDocument::Parse(original);
  // Parse followed by Serialize gives the input back unchanged, including the comment, the line
  // without '=', the blank line and bytes that are not valid Shift-JIS.
  EXPECT_EQ(doc.Serialize(), original);
  doc.Set("a", "KEEP", "1");
  doc.Set("A", "new", "v");
  doc.Set("C", "k", "");
  // Setting "keep" to its own value changes nothing; the new key goes after section A's last
  // non-blank line, before the blank one, and section C is appended at the end.
  EXPECT_EQ(doc.Serialize(),
            "; comment\r\n[A]\r\nkeep=1\r\nbroken line\r\nnew=v\r\n\r\n[B]\r\nx=\xFF\xFE raw\r\n[C]\r\nk=\r\n");
  EXPECT_TRUE(doc.Remove("b", "X"));
  // Remove reports false once the key is gone.
  EXPECT_FALSE(doc.Remove("b", "X"));
  EXPECT_TRUE(doc.RemoveSection("c"));
  // Keys come in file order and keep their spelling in the file, though "keep" was last written as
  // "KEEP".
  EXPECT_EQ(doc.Keys("A"), (std::vector<std::string>{"keep", "new"}));
}

TEST(IniDocument, ValuesWithOuterSpacesSurviveAWriteAndARead) {
  IniDocument doc;
  // Values with outer spaces or outer quotes are written so that a read, which trims spaces and
  // strips quotes, gives them back as they were.
  doc.Set("S", "k", " padded ");
  doc.Set("S", "q", "\"quoted\"");
  const IniDocument reread = IniDocument::Parse(doc.Serialize());
  EXPECT_EQ(reread.Get("S", "k"), " padded ");
  EXPECT_EQ(reread.Get("S", "q"), "\"quoted\"");
}

// Decimal and hex with "0x", "0X" or "$" are accepted, with outer spaces allowed, but the whole
// text has to be one number.
TEST(StoredInt, ParsesDecimalAndHexAndRejectsTheRest) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"-1", -1},
      {" 7 ", 7},
      {"0x1F", 31},
      {"0XfF", 255},
      {"$10", 16},
      {"0xFFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"0x100000000", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1.5", std::nullopt},
      {"0x", std::nullopt},
      {"--1", std::nullopt},
      {"- 1", std::nullopt},
      {"\x82\x50", std::nullopt},
  };
  // Hex up to 32 bits wraps into the signed range (0xFFFFFFFF is -1) while decimal must fit int32
  // itself, so 2147483648 fails; a double-byte character is no digit.
  for (const Case& c : cases) EXPECT_EQ(ParseStoredInt(c.text), c.value) << c.text;
}

TEST(IniFileStore, ReadsDefaultsFromMissingFilesAndWritesOnlyWhenChanged) {
  testing::MemoryFileSystem files;
  {
    IniFileStore store(files, "C:\\K\\karvo.ini");
    // With no file, reads give the defaults passed in, and a Commit with nothing changed writes
    // nothing.
    EXPECT_EQ(store.ReadInt("SET", "COPYBREAK", 40), 40);
    EXPECT_TRUE(store.ReadBool("SET", "ShowHide", true));
    EXPECT_TRUE(store.Commit());
    EXPECT_EQ(files.write_count(), 0u);
    store.WriteInt("SET", "COPYBREAK", 55);
    store.WriteBool("SET", "ShowHide", false);
    EXPECT_TRUE(store.Commit());
  }
  // The second store opens the same file through a path spelled in another case, and reads it with
  // section and key names in other cases.
  IniFileStore reread(files, "c:\\k\\KARVO.INI");
  EXPECT_EQ(reread.ReadInt("set", "copybreak", 40), 55);
  EXPECT_FALSE(reread.ReadBool("SET", "SHOWHIDE", true));
  // A section made by writes holds its keys in the order they were first written, spelled as
  // given, with false stored as 0.
  EXPECT_EQ(*files.ReadFile("C:\\K\\karvo.ini"), "[SET]\r\nCOPYBREAK=55\r\nShowHide=0\r\n");
}

TEST(IniFileStore, AReadOnlyFileReportsTheFailedCommitAndKeepsItsContent) {
  testing::MemoryFileSystem files;
  files.Put("C:\\K\\karvo.ini", "[SET]\r\nWHEEL=1\r\n");
  files.SetReadOnly("C:\\K\\karvo.ini");
  IniFileStore store(files, "C:\\K\\karvo.ini");
  store.WriteBool("SET", "WHEEL", false);
  // Commit returns false when the file cannot be written, and the file keeps its old content.
  EXPECT_FALSE(store.Commit());
  EXPECT_EQ(*files.ReadFile("C:\\K\\karvo.ini"), "[SET]\r\nWHEEL=1\r\n");
}

}  // namespace
}  // namespace karvo
