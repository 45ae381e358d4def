// The command table, the key table, the slot layout and "KFKey.Dat".
#include "karvo/main/key_table.h"

#include <gtest/gtest.h>

#include <set>

#include "karvo/common/commands.h"
#include "platform/text/codepage.h"
#include "tests/support/memory_store.h"

namespace karvo {
namespace {

// Checks the fixed tables that key binding rests on and the KFKey.Dat format built on them.
// Commands are found by number and by name and grouped for the key dialog, and each key in
// KeyTable has a virtual-key code and a name. A slot joins a key with its Shift and Ctrl states,
// 69 slots per state and 276 in all. KeySlots holds one command name per slot and reads and writes
// the file as 100-byte, zero-terminated Shift JIS fields in slot order. A file that ends after
// slot 259 gets its missing bindings from FillOlderLayoutSlots, and key options round-trip through
// a settings store.
TEST(CommandTable, NumbersNamesAndGroupsAreConsistent) {
  // Each entry must be found again by its own number and by its name, and no two entries share a
  // name, so Command and FindCommand both lead back to the same table entry.
  ASSERT_EQ(CommandTable().size(), 97u);
  std::set<std::string_view> names;
  for (const CommandInfo& info : CommandTable()) {
    EXPECT_EQ(&Command(info.number), &info);
    EXPECT_TRUE(names.insert(info.name).second) << info.name;
    EXPECT_NE(info.group, CommandGroup::kAliases) << "the alias group holds no fixed command";
    EXPECT_EQ(FindCommand(info.name), &info);
  }
  EXPECT_EQ(CommandName(1), "ファイルのコピー");
  EXPECT_EQ(CommandName(26), "マーク");
  EXPECT_EQ(CommandName(84), "カーソル→移動");
  EXPECT_EQ(CommandName(96), "ファイル名文字コード変換");
  // FindCommand accepts only the bare table name; MenuCaptionCommand strips the half-width "(&C)"
  // suffix, while full-width brackets, as in the next case, are part of the name.
  EXPECT_EQ(FindCommand("ファイルのコピー(&C)"), nullptr);
  EXPECT_EQ(MenuCaptionCommand("ファイルのコピー(&C)"), "ファイルのコピー");
  EXPECT_EQ(MenuCaptionCommand("コマンドライン実行（空）"), "コマンドライン実行（空）") << "full-width brackets stay";

  // The key dialog lists each group in table order, "なし" first in group 1.
  const auto files = CommandsOfGroup(CommandGroup::kFileOperations);
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(files.front()->name, "なし");
  // The alias group lists nothing because no table entry belongs to it.
  EXPECT_TRUE(CommandsOfGroup(CommandGroup::kAliases).empty());
  EXPECT_EQ(CommandsOfGroup(CommandGroup::kFilters).size(), 9u);
  EXPECT_EQ(CommandsOfGroup(CommandGroup::kCursor).size(), 10u);
  EXPECT_EQ(CommandGroupName(CommandGroup::kFoldersDrives), "フォルダ／ドライブ系");
  EXPECT_EQ(CommandGroupName(CommandGroup::kOther), "その他");
}

TEST(KeyTable, KeysSitInTheirFixedOrderWithTheirCodes) {
  struct Case {
    int index;
    std::string_view name;
    unsigned code;
  } cases[] = {{0, "0", 0x30},       {9, "9", 0x39},   {10, "A", 0x41},   {35, "Z", 0x5A},     {36, "；", 0xBB},
               {38, "\\", 0xDC},     {44, "^", 0xDE},  {45, "ESC", 0x1B}, {50, "SPACE", 0x20}, {51, "→", 0x27},
               {56, "PageUp", 0x21}, {57, "F1", 0x70}, {61, "F5", 0x74},  {68, "F12", 0x7B}};
  // Each case checks that three views of one key agree: its place in KeyTable, its virtual-key
  // code and its name.
  for (const Case& c : cases) {
    EXPECT_EQ(KeyTable()[static_cast<size_t>(c.index)].name, c.name);
    EXPECT_EQ(KeyIndexOfCode(c.code), c.index) << c.name;
    EXPECT_EQ(KeyIndexOfName(c.name), c.index) << c.name;
  }
  // A code that is not in the table gives an empty result rather than an index.
  EXPECT_FALSE(KeyIndexOfCode(0x0D)) << "Enter is not in the table";
}

TEST(KeySlots, SlotLayoutAndValueNamesFollowTheModifierStates) {
  const int f5 = *KeyIndexOfName("F5");
  // The slot index is key + 69 × Shift + 138 × Ctrl, so F5 at key 61 lands on 61, 130, 199 and
  // 268, and the value name gains _S, _C or _SC.
  EXPECT_EQ(SlotIndex(f5, false, false), 61);
  EXPECT_EQ(SlotIndex(f5, true, false), 61 + 69);
  EXPECT_EQ(SlotIndex(f5, false, true), 61 + 138);
  EXPECT_EQ(SlotIndex(f5, true, true), 61 + 207);
  EXPECT_EQ(KeySetValueName(61), "F5");
  EXPECT_EQ(KeySetValueName(61 + 69), "F5_S");
  EXPECT_EQ(KeySetValueName(61 + 138), "F5_C");
  EXPECT_EQ(KeySetValueName(61 + 207), "F5_SC");
  EXPECT_EQ(KeySetValueName(SlotIndex(36, false, true)), "；_C");
  // SlotShift, SlotCtrl and SlotKey undo SlotIndex: 268 − 207 leaves key 61 with both modifiers
  // set.
  EXPECT_TRUE(SlotShift(61 + 207) && SlotCtrl(61 + 207));
  EXPECT_EQ(SlotKey(61 + 207), f5);
}

TEST(KeySlots, KeyFileRoundTripsInSlotOrderWithZeroTerminatedShiftJisFields) {
  KeySlots slots;
  const int ctrl_shift_f5 = SlotIndex(*KeyIndexOfName("F5"), true, true);
  slots.Set(0, "ファイルのコピー");
  slots.Set(ctrl_shift_f5, "マーク");
  slots.Set(kSlotCount - 1, "my alias");
  const std::string bytes = slots.ToKeyFile();
  // 276 slots of 100 bytes make 27600 bytes; slot n starts at byte n × 100, so the Ctrl+Shift+F5
  // field begins at 26800.
  ASSERT_EQ(bytes.size(), 27600u);
  const std::string mark = Utf8ToSjis("マーク");
  EXPECT_EQ(bytes.substr(static_cast<size_t>(ctrl_shift_f5) * 100, mark.size() + 1), mark + '\0');
  EXPECT_EQ(bytes[100], '\0') << "an empty slot starts with a zero byte";

  KeySlots read;
  read.ReadKeyFile(bytes);
  // Reading the written bytes back gives equal slots, including the last slot at the very end of
  // the file.
  EXPECT_EQ(read, slots);
}

TEST(KeySlots, NamesAreCutToNinetyNineShiftJisBytesOnACharacterBoundary) {
  const std::string kana(60, 'x');  // 60 bytes, then double-byte characters
  const std::string japanese = kana + "あいうえおかきくけこさしすせそたちつてと";  // 60 + 40 = 100 bytes
  KeySlots slots;
  slots.Set(5, japanese);
  // Each of the 20 hiragana takes two Shift JIS bytes, so 60 + 38 = 98 fits the 99-byte limit
  // while the 20th would make 100; the whole character is dropped rather than half of it.
  EXPECT_EQ(Utf8ToSjis(slots[5]).size(), 98u) << "the 20th character does not fit";
  EXPECT_EQ(slots[5], kana + "あいうえおかきくけこさしすせそたちつて");
  // Single-byte text is cut at exactly 99 bytes, which leaves room in the 100-byte field for the
  // zero byte.
  slots.Set(6, std::string(150, 'a'));
  EXPECT_EQ(slots[6].size(), 99u);

  // A field without its zero byte is read as its first 99 bytes.
  std::string bytes = slots.ToKeyFile();
  // Bytes 700 to 799 are slot 7's whole field, overwritten here with no zero byte anywhere in it.
  std::fill_n(bytes.begin() + 700, 100, 'b');
  KeySlots read;
  read.ReadKeyFile(bytes);
  EXPECT_EQ(read[7], std::string(99, 'b'));
}

TEST(KeySlots, AShortFileFillsOnlyItsWholeSlotsAndTheOlderLayoutGetsItsMissingBindings) {
  KeySlots slots;
  slots.Set(0, "ヘルプ");
  slots.Set(260, "最小化");
  // 26000 bytes hold slots 0 to 259 only, the older layout the following checks read.
  const std::string older = slots.ToKeyFile().substr(0, 26000);
  KeySlots read;
  read.ReadKeyFile(older);
  EXPECT_EQ(read[0], "ヘルプ");
  EXPECT_EQ(read[260], "") << "beyond slot 259 the older file holds nothing";

  // FillOlderLayoutSlots writes the listed bindings into their slots and leaves slot 0's binding
  // as it was.
  FillOlderLayoutSlots(read);
  struct Case {
    std::string_view key;
    bool shift, ctrl;
    std::string_view command;
  } cases[] = {
      {"→", false, false, "カーソル→移動"},     {"←", false, false, "カーソル←移動"},
      {"↑", false, false, "カーソル↑移動"},     {"↓", false, false, "カーソル↓移動"},
      {"PageDown", false, false, "次ページ"},   {"PageUp", false, false, "前ページ"},
      {"R", true, false, "KARVOを表示"},        {"↑", true, false, "カーソル高速↑移動"},
      {"↓", true, false, "カーソル高速↓移動"},  {"↑", false, true, "カーソル最上部移動"},
      {"↓", false, true, "カーソル最下部移動"},
  };
  for (const Case& c : cases) EXPECT_EQ(read[SlotIndex(*KeyIndexOfName(c.key), c.shift, c.ctrl)], c.command) << c.key;
  EXPECT_EQ(read[0], "ヘルプ") << "other bindings stay";
}

TEST(KeyOptions, DefaultsForMissingOrBrokenValuesAndARoundTrip) {
  testing::MemoryStore store;
  // An empty store gives exactly the default options.
  EXPECT_EQ(ReadKeyOptions(store), KeyOptions{});
  // A value that is not a number leaves its option at the default, while a valid "0" turns a flag
  // off.
  store.Write("KEY", "INCSEARCH", "garbage");
  store.Write("KEY", "FILESEARCH_SHIFT", "0");
  KeyOptions read = ReadKeyOptions(store);
  EXPECT_TRUE(read.initial_search);
  EXPECT_FALSE(read.name_search_shift);

  KeyOptions changed;
  changed.numeric_drive_change = false;
  changed.initial_search_ctrl = true;
  changed.name_search_wait = 7;
  // A false flag is written as "0" and a number as decimal text, so reading the store back gives
  // the same options.
  WriteKeyOptions(store, changed);
  EXPECT_EQ(store.Read("KEY", "NUMDRVCHANGE"), "0");
  EXPECT_EQ(store.Read("KEY", "FILESEARCH_WAIT"), "7");
  EXPECT_EQ(ReadKeyOptions(store), changed);
}

}  // namespace
}  // namespace karvo
