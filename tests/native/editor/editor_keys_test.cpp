// The editor key table: its defaults, "EditKey.Dat" both ways, and which menu items get which shortcut.
#include "editor/editor_keys.h"

#include <gtest/gtest.h>

#include "platform/settings/ini_document.h"
#include "platform/text/codepage.h"

namespace karvo {
namespace {

// The table has kEditorKeyRoom entries, with an empty caption at index 23 in the defaults.
TEST(EditorKeys, DefaultsAndTheirFileRoundTripInSixtyByteRecords) {
  const std::vector<EditorKey> table = DefaultEditorKeys();
  ASSERT_EQ(table.size(), static_cast<size_t>(kEditorKeyRoom));
  EXPECT_EQ(table[2], (EditorKey{"上書き保存", 'S', kEditorKeyCtrl}));
  EXPECT_EQ(table[7], (EditorKey{"上候補", 0x72, kEditorKeyShift}));
  EXPECT_EQ(table[22].caption, "複数ファイルから検索");
  EXPECT_TRUE(table[23].caption.empty());

  // 1320 bytes are 22 records of 60, so the file holds entries 0 to 21 and leaves out index 22
  // even though it has a caption.
  const std::string bytes = WriteEditKeyDat(table);
  ASSERT_EQ(bytes.size(), 1320u);
  // Record 3: the caption in Shift-JIS, zero-terminated; key at 56 (little-endian), shift at 58.
  const std::string_view record = std::string_view(bytes).substr(2 * 60, 60);
  EXPECT_EQ(record.substr(0, record.find('\0')), Utf8ToSjis("上書き保存"));
  // Byte 56 holds the key's low byte and byte 57 its high byte, zero for 'S'. Byte 58 holds the
  // shift flags, 4 here for kEditorKeyCtrl.
  EXPECT_EQ(record[56], 'S');
  EXPECT_EQ(record[57], 0);
  EXPECT_EQ(record[58], 4);

  std::vector<EditorKey> read = DefaultEditorKeys();
  read[2].key = 'W';
  read[22].key = 'Q';
  // Reading overwrites only the entries present in the file, so index 2 takes 'S' back while index
  // 22 keeps the 'Q' set above. A length that is not a whole number of records is refused.
  ASSERT_TRUE(ReadEditKeyDat(bytes, read));
  EXPECT_EQ(read[2].key, 'S') << "stored entries are read back";
  EXPECT_EQ(read[22].key, 'Q') << "entry 23 is not stored";
  EXPECT_FALSE(ReadEditKeyDat(bytes.substr(0, 100), read)) << "not whole records";
}

TEST(EditorKeys, TheOlderKeySectionsAreMovedOutOfTheSettingsFile) {
  // The settings text is Shift-JIS. In [KEY1], Key=80 is 'P', and SHIFT=1 with CTRL=1 sets both
  // flags.
  IniDocument settings = IniDocument::Parse(
      Utf8ToSjis("[KEY1]\r\nCOMM=開く\r\nKey=80\r\nSHIFT=1\r\nCTRL=1\r\n[KEY2]\r\nKey=1\r\n[KEY3]\r\nCOMM=x\r\n"));
  std::vector<EditorKey> table = DefaultEditorKeys();
  ASSERT_TRUE(MoveKeySectionsFrom(settings, table));
  EXPECT_EQ(table[0], (EditorKey{"開く", 'P', kEditorKeyShift | kEditorKeyCtrl}));
  // [KEY2] has no COMM, so reading ends there: later entries such as index 2 keep their defaults
  // and [KEY3] stays in the settings, while [KEY1] is removed.
  EXPECT_EQ(table[2].caption, "上書き保存") << "reading stops at the first section without COMM";
  EXPECT_FALSE(settings.Get("KEY1", "COMM"));
  EXPECT_TRUE(settings.Get("KEY3", "COMM"));
  // With [KEY1] gone there is no first section to read, so the second call moves nothing and
  // returns false.
  EXPECT_FALSE(MoveKeySectionsFrom(settings, table)) << "nothing left to move";
}

// A menu item takes the entry whose caption its own caption holds, with the "(&S)" accelerator or
// trailing dots around it. An entry with no key yields no shortcut, and so does a caption that
// holds no entry's caption.
TEST(EditorKeys, AMenuItemTakesTheLastEntryItsCaptionHolds) {
  std::vector<EditorKey> table = DefaultEditorKeys();
  EXPECT_EQ(ShortcutForItem(table, "上書き保存(&S)")->key, 'S');
  EXPECT_FALSE(ShortcutForItem(table, "名前をつけて保存(&A)...")) << "an entry without a key gives none";
  EXPECT_FALSE(ShortcutForItem(table, "ファイラーへ(&X)"));
  // Giving Ctrl+P to "検索" leaves "２つに分割" with Ctrl+P too.
  table[5].key = 'P';
  EXPECT_EQ(ShortcutForItem(table, "検索(&F)")->key, 'P');
  EXPECT_EQ(ShortcutForItem(table, "２つに分割(&D)")->key, 'P');
  // EntryForKey returns the first index with that key and those flags, or -1 when none has them.
  EXPECT_EQ(EntryForKey(table, 'P', kEditorKeyCtrl), 5) << "the first entry with the key";
  EXPECT_EQ(EntryForKey(table, 'Q', kEditorKeyCtrl), -1);
  // AssignEditorKey finds the entry by its bare caption and sets both the key and the flags.
  AssignEditorKey(table, "検索", 'Q', kEditorKeyCtrl | kEditorKeyShift);
  EXPECT_EQ(table[5].shift, kEditorKeyCtrl | kEditorKeyShift);
  EXPECT_EQ(EditorKeyCommands(table).size(), 23u);
  // 0x7B is the Windows virtual-key code of F12. EditorKeyText names such codes, 0x72 as F3 and
  // 0x79 as F10, and prefixes "Ctrl+" or "Shift+" for each flag set.
  EXPECT_EQ(EditorKeyChoices().size(), 38u);
  EXPECT_EQ(EditorKeyChoices().back(), (std::pair<std::string, uint16_t>{"F12", 0x7B}));
  EXPECT_EQ(EditorKeyText('S', kEditorKeyCtrl), "Ctrl+S");
  EXPECT_EQ(EditorKeyText(0x72, kEditorKeyShift), "Shift+F3");
  EXPECT_EQ(EditorKeyText(0x79, 0), "F10");
}

}  // namespace
}  // namespace karvo
