// The settings file and registry values: first start, letter case, tool bar, broken input, round trips.
#include <gtest/gtest.h>

#include "tests/native/settings/settings_fixture.h"

namespace karvo::testing {
namespace {

TEST_F(SettingsTest, FirstStartWithNothingStoredGivesTheDefaults) {
  KarvoSettings settings = Loaded();
  // The four working folders must exist after loading, yet no file may be written.
  for (const char* folder : {"Temp", "TempL", "TempR", "Alias"})
    EXPECT_TRUE(files.FolderExists(std::string(kFolder) + "\\" + folder)) << folder;
  EXPECT_EQ(files.write_count(), 0u) << "loading writes nothing";

  // With no TOOLBAR section stored, the built-in list of 23 tools is used.
  EXPECT_EQ(settings.tool_bar.tools.size(), 23u);
  EXPECT_EQ(settings.tool_bar.tools.front(), "終了");
  EXPECT_EQ(settings.tool_bar.tools[2], "ﾚｼﾞｽﾄﾘｴﾃﾞｨﾀ");
  EXPECT_EQ(settings.tool_bar.tools.back(), "ﾌｧｲﾙの閲覧");
  EXPECT_TRUE(settings.set.show_hide);
  EXPECT_TRUE(settings.set.show_system);
  // With nothing stored, the window is centred and sized 900 by 650.
  EXPECT_TRUE(settings.info.CentreOnScreen());
  EXPECT_EQ(settings.info.form_width, 900);
  EXPECT_EQ(settings.info.form_height, 650);
  EXPECT_EQ(settings.first_show.left_folder, "No");
  EXPECT_EQ(settings.set.edit, "C:\\Karvo\\KarvoPad");

  // LoadFirstShowState must come before ApplyFirstStartRule, since the rule reads start_flag; on a
  // first start it returns true, clears the editor path, sets bit 0 of start_flag (0 becomes 1)
  // and turns on Enter starting the viewer.
  LoadFirstShowState(services, settings);
  EXPECT_TRUE(ApplyFirstStartRule(settings));
  EXPECT_EQ(settings.set.edit, "");
  EXPECT_EQ(settings.first_show.start_flag, 1);
  EXPECT_TRUE(settings.key_info.enter_starts_viewer);

  // The start flag goes to the registry through SaveWindowState, not to the settings file.
  ASSERT_TRUE(SaveWindowState(services, settings));
  EXPECT_EQ(registry.Read("INFO", "StartFlag"), "1");
  EXPECT_EQ(registry.Read("INFO", "FORM_LEFT"), "0");
  ASSERT_TRUE(SaveSettings(services, settings));
  // The built-in list is written out with its count, so later loads read the stored list.
  EXPECT_NE(IniText().find("[TOOLBAR]\r\nCOUNT=23\r\nTOOL1=\x8F\x49\x97\xB9\r\n"), std::string::npos)
      << "the built-in list is written out with COUNT 23";

  // The second start finds StartFlag 1, so the rule does nothing and the editor stays empty.
  KarvoSettings second = Loaded();
  LoadFirstShowState(services, second);
  EXPECT_FALSE(ApplyFirstStartRule(second));
  EXPECT_EQ(second.set.edit, "");
}

TEST_F(SettingsTest, TheFirstStartRuleLooksOnlyAtItsOwnFlag) {
  KarvoSettings settings = DefaultSettings(kFolder);
  settings.first_show.start_flag = 6;  // the viewer hints were shown, the first start never completed
  settings.first_show.resident = 1;
  settings.key_info.double_click_runs = true;
  settings.key_info.enter_starts_viewer = false;
  // Bit 0 is clear in 6, so the rule fires and sets it, giving 7, and it overwrites resident,
  // double-click running and Enter starting the viewer whatever they held.
  EXPECT_TRUE(ApplyFirstStartRule(settings));
  EXPECT_EQ(settings.first_show.start_flag, 7);
  EXPECT_EQ(settings.first_show.resident, 0);
  EXPECT_FALSE(settings.key_info.double_click_runs);
  EXPECT_TRUE(settings.key_info.enter_starts_viewer);

  settings.first_show.resident = 1;
  settings.set.edit = "notepad";
  // With bit 0 now set, the rule returns false and leaves every field as it was.
  EXPECT_FALSE(ApplyFirstStartRule(settings));
  EXPECT_EQ(settings.first_show.resident, 1);
  EXPECT_EQ(settings.set.edit, "notepad");
}

TEST_F(SettingsTest, KeysAreFoundWhateverTheirLetterCase) {
  // Section and key names in both the file and the registry are matched without regard to letter
  // case.
  files.Put(kIniPath, "[set]\r\nCDMode=0\r\nshowhide=0\r\n[Color]\r\nlzh=255\r\n");
  registry.Write("info", "FORM_Left", "10");
  registry.Write("INFO", "FORM_Top", "20");
  registry.Write("Info", "SmallICon", "1");
  registry.Write("INFO", "FileDisp", "1");
  registry.Write("INFO", "FONT_Name", "ＭＳ ゴシック");
  registry.Write("keyinfo", "nextcsl", "0");
  const KarvoSettings settings = Loaded();
  EXPECT_FALSE(settings.set.cd_mode);
  EXPECT_FALSE(settings.set.show_hide);
  EXPECT_EQ(settings.colors.archive_back, 255u);
  EXPECT_EQ(settings.info.form_left, 10);
  EXPECT_EQ(settings.info.form_top, 20);
  EXPECT_EQ(settings.info.small_icon, 1);
  EXPECT_EQ(settings.info.file_disp, 1);
  EXPECT_EQ(settings.info.font_name, "ＭＳ ゴシック");
  EXPECT_FALSE(settings.key_info.next_cursor);
}

TEST_F(SettingsTest, KeysAreWrittenInTheirOwnSpelling) {
  ASSERT_TRUE(SaveSettings(services, DefaultSettings(kFolder)));
  const std::string ini = IniText();
  // Keys are written in their own mixed spelling and in a fixed order within each section; the
  // expected text is matched byte for byte, Shift-JIS included.
  for (const char* line :
       {"[SET]\r\nShowHide=1\r\nShowSystem=1\r\n", "CdMode=1\r\n", "BigFile=30\r\n", "COPYBREAK=40\r\n",
        "[COLOR]\r\nRealRev=1\r\nWND=16777215\r\n", "LZH=16762766\r\n", "AliasBk=13828095\r\n", "CTit=32768\r\n",
        "[START]\r\nCENTER=0\r\nMINI=0\r\nLDIR=\r\nRDIR=\r\n", "[JUMP]\r\nCOUNT=0\r\n",
        "[MASK]\r\nLIST1=*.DOC;*.TXT;*.MAN;*.ME;*.\x93\xC7;*.\x93\xC5\r\n", "LIST7=*.*\r\n",
        "EDIT=C:\\Karvo\\KarvoPad\r\n"})
    EXPECT_NE(ini.find(line), std::string::npos) << line;
}

// FORM_LEFT 0 gives a centred window, and FORM_TOP is then not read, so the top stays 0 although
// 300 is stored.
TEST_F(SettingsTest, ACentredWindowDoesNotReadItsTopPosition) {
  registry.Write("INFO", "FORM_LEFT", "0");
  registry.Write("INFO", "FORM_TOP", "300");
  EXPECT_EQ(Loaded().info.form_top, 0);
}

// COUNT decides the source: when it is missing, negative or not a number, the built-in list is
// used; 0 gives an empty bar; a count n reads TOOL1 to TOOLn, and a missing entry reads as
// "-----"; "0x2" is taken as hexadecimal 2.
TEST_F(SettingsTest, ToolBarCountChoosesBetweenTheBuiltInListAndTheStoredOne) {
  const std::vector<std::string>& built_in = BuiltInToolBar();
  struct Case {
    const char* ini;
    std::vector<std::string> tools;
  } cases[] = {
      {"", built_in},
      {"[TOOLBAR]\r\nTOOL1=x\r\n", built_in},
      {"[TOOLBAR]\r\nCOUNT=-1\r\nTOOL1=x\r\n", built_in},
      {"[TOOLBAR]\r\nCOUNT=many\r\n", built_in},
      {"[TOOLBAR]\r\nCOUNT=0\r\nTOOL1=x\r\n", {}},
      {"[TOOLBAR]\r\nCOUNT=3\r\nTOOL1=\x8F\x49\x97\xB9\r\nTOOL3=\xBC\xDE\xAC\xDD\xCC\xDF\r\n",
       {"終了", "-----", "ｼﾞｬﾝﾌﾟ"}},
      {"[TOOLBAR]\r\nCOUNT=0x2\r\ntool1=a\r\ntool2=b\r\n", {"a", "b"}},
  };
  for (const Case& c : cases) {
    files.Put(kIniPath, c.ini);
    EXPECT_EQ(Loaded().tool_bar.tools, c.tools) << c.ini;
  }
  // A huge count is clamped to kMaxEntries.
  files.Put(kIniPath, "[TOOLBAR]\r\nCOUNT=2147483647\r\n");
  EXPECT_EQ(Loaded().tool_bar.tools.size(), ToolBarSettings::kMaxEntries);

  // Saving an empty bar must store COUNT=0, since a missing count would load as the built-in list.
  files.Put(kIniPath, "[TOOLBAR]\r\nCOUNT=0\r\n");
  ASSERT_TRUE(SaveSettings(services, Loaded()));
  EXPECT_TRUE(Loaded().tool_bar.tools.empty()) << "an empty tool bar stays empty";
}

// Changes every field that a group writes, so a round trip shows each one stored under its own key.
struct ChangeEveryField {
  // The counter gives every changed field a distinct value, so two fields stored under each
  // other's keys would show in the round trip.
  int n = 0;
  void operator()(std::string_view, std::string& value) { value += "値" + std::to_string(++n); }
  void operator()(std::string_view, int32_t& value) { value += 1000 + ++n; }
  void operator()(std::string_view, bool& value) { value = !value; }
  void operator()(std::string_view, ColorRef& value) { value = 0x00102030u + static_cast<ColorRef>(++n); }
  // Fields marked NotWritten are left alone, because a save does not store them and the round trip
  // could not match.
  template <typename T>
  void operator()(std::string_view, T&, NotWritten) {}
};

KarvoSettings EveryFieldChanged() {
  KarvoSettings s = DefaultSettings("C:\\Karvo");
  ChangeEveryField change;
  MaskSettings::Fields(s.mask, change);
  SetSettings::Fields(s.set, change);
  ColorSettings::Fields(s.colors, change);
  StartSettings::Fields(s.start, change);
  InfoSettings::Fields(s.info, change);
  FirstShowState::Fields(s.first_show, change);
  KeyInfoSettings::Fields(s.key_info, change);
  GraphSettings::Fields(s.graph, change);
  ColumnWidths::Fields(s.left_columns, change);
  ColumnWidths::Fields(s.right_columns, change);
  DriveSettings::Fields(s.drive, change);
  // The lists that Fields does not cover are set by hand, with non-ASCII text.
  s.tool_bar.tools = {"終了", "-----", "自作の道具"};
  s.jump.entries = {{"F KARVOフォルダ", "C:\\Karvo"}, {"表", "D:\\表"}};
  s.ext_colors.entries = {{"txt", 255}, {"ＤＯＣ", 16711680}};
  return s;
}

TEST_F(SettingsTest, EveryGroupSurvivesASaveAndALoad) {
  const KarvoSettings saved = EveryFieldChanged();
  ASSERT_TRUE(SaveSettings(services, saved));
  // Window state goes to the registry and the rest to the file, so both saves are needed before
  // the load can match.
  ASSERT_TRUE(SaveWindowState(services, saved));
  KarvoSettings loaded = Loaded();
  EXPECT_EQ(loaded, saved);

  // After first_show and ext_colors are cleared, LoadFirstShowState alone must bring both back, so
  // the extension colours are loaded along with the first-show state.
  loaded.first_show = {};
  loaded.ext_colors = {};
  LoadFirstShowState(services, loaded);
  EXPECT_EQ(loaded, saved);
}

// The folder-line font is read from the registry but never written by SaveWindowState.
TEST_F(SettingsTest, ReadOnlyValuesAreNeverWritten) {
  KarvoSettings settings = DefaultSettings(kFolder);
  settings.info.path_font_name = "Meiryo";
  settings.info.path_font_size = 12;
  ASSERT_TRUE(SaveWindowState(services, settings));
  EXPECT_FALSE(registry.Has("INFO", "PathFont_Name"));
  EXPECT_FALSE(registry.Has("INFO", "PathFONT_SIZE"));
  registry.Write("INFO", "PathFont_Name", "Meiryo");
  EXPECT_EQ(Loaded().info.path_font_name, "Meiryo");
}

TEST_F(SettingsTest, SavingKeepsTheSectionsOfOtherOwners) {
  // Saving rewrites its own keys but keeps the comment and the sections it does not own, in place
  // and in order.
  files.Put(kIniPath, "; mine\r\n[KEY]\r\nINCSEARCH=0\r\n[DustType]\r\nFilter=*.TMP,\r\n[SET]\r\nShowHide=0\r\n");
  KarvoSettings settings = Loaded();
  settings.set.show_hide = true;
  ASSERT_TRUE(SaveSettings(services, settings));
  const std::string ini = IniText();
  EXPECT_TRUE(
      ini.starts_with("; mine\r\n[KEY]\r\nINCSEARCH=0\r\n[DustType]\r\nFilter=*.TMP,\r\n[SET]\r\nShowHide=1\r\n"));
}

TEST_F(SettingsTest, BrokenInputGivesTheDocumentedDefaults) {
  const KarvoSettings defaults = DefaultSettings(kFolder);
  // kJunk holds a zero byte, so its length comes from sizeof rather than strlen, and the minus one
  // drops the literal's terminator.
  static const char kJunk[] = "\xFF\xFE\0\x01[\x81=\r\n=\r\n[]\r\n";
  std::string oversized;
  // 20000 junk lines push the only real key deep into a large file, which must still be read.
  for (int i = 0; i < 20000; ++i) oversized += "junk line " + std::to_string(i) + " \x81\r\n";
  oversized += "[SET]\r\nBigFile=31\r\n";
  struct Case {
    const char* name;
    std::string ini;
    std::function<void(const KarvoSettings&)> check;
  } cases[] = {
      {"empty file", "", [&](const KarvoSettings& s) { EXPECT_EQ(s, defaults); }},
      {"binary junk", std::string(kJunk, sizeof kJunk - 1), [&](const KarvoSettings& s) { EXPECT_EQ(s, defaults); }},
      {"malformed numbers", "[SET]\r\nCOPYBREAK=12abc\r\nBigFile=0x20\r\nCdMode=yes\r\nDRIVETOOL=99999999999\r\n",
       [](const KarvoSettings& s) {
         // "12abc" is refused, leaving the default 40; "0x20" is read as hexadecimal 32; "yes"
         // leaves cd_mode at its default; and a value too large for int32_t leaves drive_tool at
         // 0.
         EXPECT_EQ(s.set.copy_break, 40);
         EXPECT_EQ(s.set.big_file, 32);
         EXPECT_TRUE(s.set.cd_mode);
         EXPECT_EQ(s.set.drive_tool, 0);
       }},
      {"truncated in a header", "[SET]\r\nShowHide=0\r\n[COL",
       [](const KarvoSettings& s) {
         // A file cut inside a header still gives the keys before it, while the lost COLOR section
         // leaves the window colour at its default.
         EXPECT_FALSE(s.set.show_hide);
         EXPECT_EQ(s.colors.window, 16777215u);
       }},
      {"truncated in a value", "[COLOR]\r\nWND=1677",
       [](const KarvoSettings& s) { EXPECT_EQ(s.colors.window, 1677u); }},
      {"oversized", oversized, [](const KarvoSettings& s) { EXPECT_EQ(s.set.big_file, 31); }},
      {"invalid Shift-JIS", "[START]\r\nLDIR=C:\\\x82\r\n[SET]\r\nCOPYBREAK=\x82\x50\r\n",
       [](const KarvoSettings& s) {
         // A broken byte at the end of a value still keeps the text before it, and a COPYBREAK
         // value that is not a number leaves 40.
         EXPECT_TRUE(s.start.left_folder.starts_with("C:\\"));
         EXPECT_EQ(s.set.copy_break, 40);
       }},
      {"sections missing", "[OTHER]\r\nShowHide=0\r\n", [&](const KarvoSettings& s) { EXPECT_EQ(s, defaults); }},
      {"jump count beyond the list", "[JUMP]\r\nCOUNT=99999999\r\nNAME0=a\r\n",
       [](const KarvoSettings& s) {
         // The count is clamped to kMaxEntries, and entries without keys are default JumpEntry
         // values.
         EXPECT_EQ(s.jump.entries.size(), JumpList::kMaxEntries);
         EXPECT_EQ(s.jump.entries[0].name, "a");
         EXPECT_EQ(s.jump.entries[1], JumpEntry{});
       }},
      {"negative jump count", "[JUMP]\r\nCOUNT=-5\r\n",
       [](const KarvoSettings& s) { EXPECT_TRUE(s.jump.entries.empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files.Put(kIniPath, c.ini);
    c.check(Loaded());
  }
}

TEST_F(SettingsTest, BrokenRegistryValuesGiveTheDefaults) {
  registry.Write("INFO", "FORM_WIDTH", "wide");
  registry.Write("INFO", "COMMANDBAR", "");
  registry.Write("COLOR", "ExtCount", "2147483647");
  registry.Write("COLOR", "ExtN0", "txt");
  registry.Write("COLOR", "ExtC0", "red");
  registry.Write("LEFT_WND", "NAMEW", "0x10");
  const KarvoSettings s = Loaded();
  // Each registry value falls back on its own: a non-number width keeps 900, an empty COMMANDBAR
  // keeps true, ExtCount is clamped and "red" reads as colour 0, and "0x10" is read as 16 for the
  // left name column while the right column keeps 140.
  EXPECT_EQ(s.info.form_width, 900);
  EXPECT_TRUE(s.info.command_bar);
  EXPECT_EQ(s.ext_colors.entries.size(), ExtColorList::kMaxEntries);
  EXPECT_EQ(s.ext_colors.entries[0], (ExtColor{"txt", 0}));
  EXPECT_EQ(s.left_columns.name, 16);
  EXPECT_EQ(s.right_columns.name, 140);
}

TEST_F(SettingsTest, AReadOnlySettingsFileIsLeftAsItWas) {
  files.Put(kIniPath, "[SET]\r\nShowHide=0\r\n");
  files.SetReadOnly(kIniPath);
  KarvoSettings settings = Loaded();
  settings.set.show_hide = true;
  // A failed save returns false and leaves the file as it was, so the next load still sees the old
  // value.
  EXPECT_FALSE(SaveSettings(services, settings));
  EXPECT_EQ(IniText(), "[SET]\r\nShowHide=0\r\n");
  EXPECT_FALSE(Loaded().set.show_hide);
}

TEST(StartFolder, FixedFolderLastFolderAndCommandLine) {
  // enter resolves a command-line folder against C:\Work and fails only for "missing".
  const EnterFolderFunction enter = [](std::string_view folder) -> std::optional<std::string> {
    if (folder == "missing") return std::nullopt;
    return "C:\\Work\\" + std::string(folder);
  };
  struct Case {
    const char* fixed;
    const char* last;
    std::optional<std::string_view> argument;
    const char* expected;
  } cases[] = {
      {"", "D:\\Last", std::nullopt, "D:\\Last"},
      {"E:\\Fixed", "D:\\Last", std::nullopt, "E:\\Fixed"},
      {"", "No", std::nullopt, "No"},
      {"E:\\Fixed", "D:\\Last", "sub", "C:\\Work\\sub"},
      {"E:\\Fixed", "D:\\Last", "$ignored", "E:\\Fixed"},
      {"", "D:\\Last", "$", "D:\\Last"},
      {"E:\\Fixed", "D:\\Last", "missing", "D:\\Last"},
  };
  // With no argument the fixed folder beats the last one; an argument not starting with $ wins
  // when enter resolves it; a $ argument is ignored; a failed enter falls back to the last folder,
  // not the fixed one.
  for (const Case& c : cases)
    EXPECT_EQ(ChooseStartFolder(c.fixed, c.last, c.argument, enter), c.expected)
        << c.fixed << " " << c.argument.value_or("-");
  // With no enter function, the argument cannot be resolved and the last folder is used.
  EXPECT_EQ(ChooseStartFolder("", "D:\\Last", "x", nullptr), "D:\\Last");
}

}  // namespace
}  // namespace karvo::testing
