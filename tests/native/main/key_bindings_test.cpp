// LoadKeys and its sources, the first-show rebuild, the user default, the dialog's save, menu shortcuts,
// the Enter substitute and the call-up hot keys.
#include "karvo/main/key_bindings.h"

#include <gtest/gtest.h>

#include "karvo/main/key_texts.h"
#include "platform/settings/ini_document.h"
#include "platform/text/codepage.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/scripted_prompter.h"

namespace karvo {
namespace {

// Field order is key file, default file, user file, settings file, as the tests read them back by
// name.
const KeyFilePaths kPaths{"C:\\K\\KFKey.Dat", "C:\\K\\karvo.def", "C:\\K\\UserKey.def", "C:\\K\\karvo.ini"};

// The key name must be in the key table: the looked-up index is dereferenced without a check.
int Slot(std::string_view key, bool shift = false, bool ctrl = false) {
  return SlotIndex(*KeyIndexOfName(key), shift, ctrl);
}

// Counts each menu-shortcut application and keeps every hot-key registration, with its number, in
// the order made.
class RecordingTarget final : public KeyBindingTarget {
 public:
  void ApplyMenuShortcuts(const KeySlots&) override { ++menu_bindings; }
  void RegisterCallUpHotKey(int number, const KeyChord& chord) override { hot_keys.push_back({number, chord}); }
  int menu_bindings = 0;
  std::vector<std::pair<int, KeyChord>> hot_keys;
};

class KeyBindingsTest : public ::testing::Test {
 protected:
  // The target is set before any load, so every LoadKeys in these tests reports to it.
  KeyBindingsTest() { bindings.SetTarget(&target); }

  // Files on disk hold Shift-JIS, so test text is converted on the way in; Ini reads a missing
  // file as an empty document.
  void PutIni(const std::string& path, std::string_view utf8_text) { files.Put(path, Utf8ToSjis(utf8_text)); }
  IniDocument Ini(const std::string& path) { return IniDocument::Parse(files.ReadFile(path).value_or("")); }
  std::vector<std::string> Asked() const {
    std::vector<std::string> texts;
    for (const Prompt& prompt : prompter.asked()) texts.push_back(prompt.text);
    return texts;
  }

  testing::MemoryFileSystem files;
  testing::ScriptedPrompter prompter;
  RecordingTarget target;
  KeyBindings bindings{files, kPaths};
};

TEST_F(KeyBindingsTest, SettingsFileKeySetMovesIntoTheKeyFileAndLeavesTheSettingsFile) {
  PutIni(kPaths.settings_file,
         "[SET]\r\nEDIT=x\r\n[KEY_SET]\r\nF5_S=ファイルのコピー\r\n；_C=マーク\r\nQ=存在しないコマンド\r\n"
         "[KEY]\r\nINCSEARCH=0\r\n");
  // No key file exists yet, so the settings file's [KEY_SET] is taken; a value name is the key
  // name plus "_S" for Shift and "_C" for Ctrl, so "F5_S" binds only Shift+F5 and plain F5 stays
  // empty.
  bindings.LoadKeys(false, false);

  EXPECT_EQ(bindings.Slots()[Slot("F5", true)], "ファイルのコピー");
  EXPECT_EQ(bindings.Slots()[Slot("；", false, true)], "マーク");
  EXPECT_EQ(bindings.Slots()[Slot("Q")], "存在しないコマンド") << "unknown names are kept";
  EXPECT_EQ(bindings.Slots()[Slot("F5")], "");
  EXPECT_FALSE(bindings.Options().initial_search);
  EXPECT_TRUE(bindings.Options().name_search) << "missing options take their defaults";

  // After the move the bindings live only in the key file, while [SET] and [KEY] of the settings
  // file are kept.
  const IniDocument settings = Ini(kPaths.settings_file);
  EXPECT_TRUE(settings.Keys("KEY_SET").empty()) << "the settings file no longer carries bindings";
  EXPECT_EQ(settings.Get("SET", "EDIT"), "x");
  EXPECT_EQ(settings.Get("KEY", "INCSEARCH"), "0");

  KeySlots written;
  written.ReadKeyFile(*files.ReadFile(kPaths.key_file));
  EXPECT_EQ(written, bindings.Slots());
  EXPECT_EQ(target.menu_bindings, 1);
}

TEST_F(KeyBindingsTest, AnExistingKeyFileWinsUnlessReloadingFromTheDefaultOrUserFile) {
  KeySlots stored;
  stored.Set(Slot("C"), "ファイルのコピー");
  files.Put(kPaths.key_file, stored.ToKeyFile());
  PutIni(kPaths.settings_file, "[KEY_SET]\r\nC=ファイルの移動\r\n");
  PutIni(kPaths.default_file, "[KEY_SET]\r\nC=ファイルの削除\r\nF5_SC=ヘルプ\r\n[KEY]\r\nNUMDRVCHANGE=0\r\n");
  PutIni(kPaths.user_file, "[KEY_SET]\r\nC=名前変更\r\n");

  // With a key file present, LoadKeys(false, false) reads it and leaves the settings file's
  // C=ファイルの移動 unused but in place.
  bindings.LoadKeys(false, false);
  EXPECT_EQ(bindings.Slots()[Slot("C")], "ファイルのコピー");
  EXPECT_TRUE(Ini(kPaths.settings_file).Get("KEY_SET", "C")) << "read from the key file: the settings stay";

  // The first flag reloads from the default file, and the options come from that same file's
  // [KEY].
  bindings.LoadKeys(true, false);
  EXPECT_EQ(bindings.Slots()[Slot("C")], "ファイルの削除");
  EXPECT_EQ(bindings.Slots()[Slot("F5", true, true)], "ヘルプ");
  EXPECT_FALSE(bindings.Options().numeric_drive_change) << "options come from the same file";
  EXPECT_TRUE(Ini(kPaths.default_file).Get("KEY_SET", "C")) << "the default file is never changed";

  // The second flag picks the user file instead; it has no [KEY], so the options return to their
  // defaults and NUMDRVCHANGE is true again.
  bindings.LoadKeys(true, true);
  EXPECT_EQ(bindings.Slots()[Slot("C")], "名前変更");
  EXPECT_EQ(bindings.Slots()[Slot("F5", true, true)], "") << "slots without a value are empty";
  EXPECT_TRUE(bindings.Options().numeric_drive_change);

  // Each reload also rewrites the key file with the slots it loaded.
  KeySlots written;
  written.ReadKeyFile(*files.ReadFile(kPaths.key_file));
  EXPECT_EQ(written[Slot("C")], "名前変更");
}

TEST_F(KeyBindingsTest, MissingDefaultAndUserFilesGiveEmptyBindingsAndDefaultOptions) {
  KeySlots stored;
  stored.Set(Slot("C"), "ファイルのコピー");
  files.Put(kPaths.key_file, stored.ToKeyFile());
  // Neither default nor user file exists, so the stored C binding is dropped rather than kept.
  bindings.LoadKeys(true, true);
  EXPECT_EQ(bindings.Slots(), KeySlots{});
  EXPECT_EQ(bindings.Options(), KeyOptions{});
  // A key file that cannot be read as slots is no crash either.
  files.Put(kPaths.key_file, "garbage");
  bindings.LoadKeys(false, false);
  EXPECT_EQ(bindings.Slots(), KeySlots{});
}

TEST_F(KeyBindingsTest, UserDefaultRoundTripsThroughTheMenuCommands) {
  bindings.Slots().Set(Slot("F5", true), "ファイルのコピー");
  bindings.Slots().Set(Slot("；", false, true), "マーク");
  bindings.Slots().Set(Slot("\\"), "エイリアス名");
  files.Put(kPaths.user_file, "[OTHER]\r\nX=1\r\n");

  // The prompter answers in queue order: No here, Yes for the second save command.
  prompter.Then(PromptAnswer::No);
  bindings.SaveUserKeysCommand(prompter);
  EXPECT_EQ(Ini(kPaths.user_file).Get("OTHER", "X"), "1") << "No keeps the file";
  files.SetReadOnly(kPaths.user_file);
  EXPECT_FALSE(bindings.SaveUserKeys());
  EXPECT_EQ(Ini(kPaths.user_file).Get("OTHER", "X"), "1") << "a failed write keeps the old file";
  // Assigning a fresh file system into files drops the read-only flag while carrying over the user
  // file's bytes, so the next save can succeed.
  testing::MemoryFileSystem writable;
  writable.Put(kPaths.user_file, *files.ReadFile(kPaths.user_file));
  files = std::move(writable);

  prompter.Then(PromptAnswer::Yes);
  bindings.SaveUserKeysCommand(prompter);
  const IniDocument user = Ini(kPaths.user_file);
  EXPECT_FALSE(user.HasSection("OTHER")) << "the old file is replaced";
  // The save writes just the three bound slots under key-file value names and drops every other
  // section of the user file.
  EXPECT_EQ(user.Keys("KEY_SET"), (std::vector<std::string>{"\\", "F5_S", "；_C"}));
  EXPECT_EQ(user.Get("KEY_SET", "F5_S"), "ファイルのコピー");

  const KeySlots saved = bindings.Slots();
  // Clearing first shows the load really restores the saved slots; the prompts show loading asks
  // no question and only reports kUserKeysRestored.
  bindings.Slots().Clear();
  bindings.LoadUserKeysCommand(prompter);
  EXPECT_EQ(bindings.Slots(), saved);
  EXPECT_EQ(Asked(), (std::vector<std::string>{std::string(key_texts::kAskSaveUserKeys),
                                               std::string(key_texts::kAskSaveUserKeys),
                                               std::string(key_texts::kUserKeysRestored)}));
  EXPECT_EQ(prompter.asked()[0].buttons, PromptButtons::YesNo);
}

TEST_F(KeyBindingsTest, DialogSaveWritesTheKeyFileAndTheKeyOptionsOfTheSettingsFile) {
  PutIni(kPaths.settings_file, "[SET]\r\nEDIT=x\r\n[KEY]\r\nFILESEARCH_WAIT=5\r\n");
  bindings.LoadKeys(false, false);
  bindings.Slots().Set(Slot("F5", true, true), "ファイルのコピー");
  bindings.Options().initial_search = false;
  // SaveAssignments writes both files; the key file is a fixed 27600-byte table in which each
  // slot's name sits in Shift-JIS at slot index times 100.
  ASSERT_TRUE(bindings.SaveAssignments());

  const std::string bytes = *files.ReadFile(kPaths.key_file);
  ASSERT_EQ(bytes.size(), 27600u);
  EXPECT_EQ(bytes.substr(static_cast<size_t>(Slot("F5", true, true)) * 100, 16), Utf8ToSjis("ファイルのコピー"));
  const IniDocument settings = Ini(kPaths.settings_file);
  // Options are written as "0" or "1" under [KEY], and a key there that is no option, such as
  // FILESEARCH_WAIT, survives the write.
  EXPECT_EQ(settings.Get("KEY", "INCSEARCH"), "0");
  EXPECT_EQ(settings.Get("KEY", "FILESEARCH_WAIT"), "5") << "kept and written back";
  EXPECT_EQ(settings.Get("KEY", "NUMDRVCHANGE"), "1");
  EXPECT_EQ(settings.Get("SET", "EDIT"), "x");
}

TEST_F(KeyBindingsTest, FirstShowRebuildsOnlyWhenTheSettingsFileIsMissingOrTheKeyFileIsStale) {
  PutIni(kPaths.default_file, "[KEY_SET]\r\nC=ファイルのコピー\r\n");
  PutIni(kPaths.user_file, "[KEY_SET]\r\nC=名前変更\r\n");

  // No settings file: the default keys load without a question.
  EXPECT_TRUE(bindings.LoadAtFirstShow(prompter));
  EXPECT_TRUE(prompter.asked().empty());
  EXPECT_EQ(bindings.Slots()[Slot("C")], "ファイルのコピー");
  ASSERT_EQ(files.ReadFile(kPaths.key_file)->size(), 27600u);

  // Settings file and a whole key file: read as it is.
  PutIni(kPaths.settings_file, "[SET]\r\nEDIT=x\r\n");
  EXPECT_FALSE(bindings.LoadAtFirstShow(prompter));
  EXPECT_TRUE(prompter.asked().empty());

  // A stale key file with a user default: asked about it first.
  files.Put(kPaths.key_file, std::string(100, '\0'));
  prompter.Then(PromptAnswer::Ok);
  EXPECT_TRUE(bindings.LoadAtFirstShow(prompter));
  EXPECT_EQ(bindings.Slots()[Slot("C")], "名前変更");
  EXPECT_EQ(Asked(), std::vector<std::string>{std::string(key_texts::kAskLoadUserKeys)});
  EXPECT_EQ(prompter.asked()[0].icon, PromptIcon::Information);
  EXPECT_EQ(prompter.asked()[0].buttons, PromptButtons::OkCancel);
}

TEST_F(KeyBindingsTest, RefusingBothQuestionsWritesAnEmptyKeyTable) {
  PutIni(kPaths.settings_file, "[KEY_SET]\r\nC=ヘルプ\r\n[KEY]\r\nINCSEARCH=0\r\n");
  PutIni(kPaths.user_file, "[KEY_SET]\r\nC=名前変更\r\n");
  // 27599 bytes, one short of the table, is still stale; refusing the user and then the default
  // question leaves every slot empty and writes a zero-filled table, while the settings file's
  // C=ヘルプ stays unused and the options still come from its [KEY], where INCSEARCH=0.
  files.Put(kPaths.key_file, std::string(27599, '\0'));
  prompter.Then(PromptAnswer::Cancel).Then(PromptAnswer::Cancel);
  EXPECT_TRUE(bindings.LoadAtFirstShow(prompter));
  EXPECT_EQ(Asked(), (std::vector<std::string>{std::string(key_texts::kAskLoadUserKeys),
                                               std::string(key_texts::kAskLoadDefaultKeys)}));
  EXPECT_EQ(bindings.Slots(), KeySlots{});
  EXPECT_EQ(*files.ReadFile(kPaths.key_file), std::string(27600, '\0'));
  EXPECT_FALSE(bindings.Options().initial_search);
}

TEST_F(KeyBindingsTest, AnOlderLayoutKeyFileIsRebuiltAndGetsTheNewBindings) {
  PutIni(kPaths.settings_file, "[SET]\r\nEDIT=x\r\n");
  PutIni(kPaths.default_file, "[KEY_SET]\r\nC=ファイルのコピー\r\n→=ヘルプ\r\n");
  // A 26000-byte table is an older layout; with no user file only the default question comes.
  // After the fill-in → ends as カーソル→移動 although the default file binds it to ヘルプ, and Shift+R
  // gets KARVOを表示.
  files.Put(kPaths.key_file, std::string(26000, '\0'));
  prompter.Then(PromptAnswer::Ok);  // no user default: only the default question
  EXPECT_TRUE(bindings.LoadAtFirstShow(prompter));
  EXPECT_EQ(Asked(), std::vector<std::string>{std::string(key_texts::kAskLoadDefaultKeys)});
  EXPECT_EQ(bindings.Slots()[Slot("C")], "ファイルのコピー");
  EXPECT_EQ(bindings.Slots()[Slot("→")], "カーソル→移動");
  EXPECT_EQ(bindings.Slots()[Slot("R", true)], "KARVOを表示");
  KeySlots written;
  written.ReadKeyFile(*files.ReadFile(kPaths.key_file));
  EXPECT_EQ(written, bindings.Slots());
  EXPECT_EQ(target.hot_keys.size(), 1u) << "bound once, after the fill-in";
}

TEST_F(KeyBindingsTest, CallUpHotKeysTakeShiftForPlainSlotsAndAreNumberedOnAcrossReloads) {
  // All four K slots call up the program; the plain slot registers as Shift+K, the same chord as
  // K_S, and numbers run 0 to 3 in slot order.
  PutIni(kPaths.default_file,
         "[KEY_SET]\r\nK=KARVOを表示\r\nK_S=KARVOを表示\r\nK_C=KARVOを表示\r\nK_SC=KARVOを表示\r\n");
  bindings.LoadKeys(true, false);
  ASSERT_EQ(target.hot_keys.size(), 4u);
  const std::vector<KeyChord> expected = {
      {'K', true, false}, {'K', true, false}, {'K', false, true}, {'K', true, true}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(target.hot_keys[i].first, static_cast<int>(i));
    EXPECT_EQ(target.hot_keys[i].second, expected[i]) << i;
  }
  // Numbers never restart: the second load registers 4 to 7, so the count reaches 8.
  bindings.LoadKeys(true, false);
  EXPECT_EQ(target.hot_keys.back().first, 7) << "a reload registers again under new numbers";
  EXPECT_EQ(bindings.HotKeyCount(), 8);
}

TEST(KeyBindingRules, EnterSubstituteIsTheLastSlotBoundToEnter) {
  KeySlots slots;
  EXPECT_FALSE(EnterSubstitute(slots));
  // J plain comes before L with Shift and Ctrl, so the last slot on "ENTERキー" gives 'L'; with no
  // such slot the result is empty.
  slots.Set(SlotIndex(*KeyIndexOfName("J"), false, false), "ENTERキー");
  slots.Set(SlotIndex(*KeyIndexOfName("L"), true, true), "ENTERキー");
  EXPECT_EQ(EnterSubstitute(slots), 'L');
}

TEST(KeyBindingRules, MenuShortcutsFollowTheSlotsAndTheTagRule) {
  KeySlots slots;
  slots.Set(SlotIndex(*KeyIndexOfName("F5"), true, true), "ファイルのコピー");
  slots.Set(SlotIndex(*KeyIndexOfName("SPACE"), false, false), "マーク");
  slots.Set(SlotIndex(*KeyIndexOfName("R"), false, false), "名前変更");
  // An item takes the chord of the slot bound to its text without the "(&X)" tag: the copy item
  // gets Ctrl+Shift+F5, code 0x74, and 名前変更 gets plain R whatever chord it had.
  std::vector<MenuShortcutItem> items = {
      {"ファイルのコピー(&C)", 0, KeyChord{'Z', false, true}}, {"マーク", 0, std::nullopt},
      {"名前変更(&N)", 7, KeyChord{'N', false, true}},         {"環境設定(&S)...", 255, KeyChord{'S', false, true}},
      {"ファイルの移動(&M)", 0, KeyChord{'M', false, false}},
  };
  AssignMenuShortcuts(items, slots);
  EXPECT_EQ(items[0].shortcut, (KeyChord{0x74, true, true}));
  EXPECT_EQ(ShortcutText(*items[0].shortcut), "Ctrl+Shift+F5");
  EXPECT_FALSE(items[1].shortcut) << "\"マーク\" never gets a shortcut";
  EXPECT_EQ(items[2].shortcut, (KeyChord{'R', false, false}));
  EXPECT_EQ(items[3].shortcut, (KeyChord{'S', false, true})) << "a tagged item keeps its own";
  EXPECT_FALSE(items[4].shortcut) << "an untagged item without a slot loses its shortcut";
  EXPECT_EQ(ShortcutText({0x20, false, false}), "Space");
  EXPECT_EQ(ShortcutText({0xBB, false, true}), "Ctrl+;");
}

}  // namespace
}  // namespace karvo
