// The settings service end to end: real files in a temporary program folder, a registry key of the
// test's own and the user's DPAPI.
#include <windows.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

#include "karvo/settings/settings_service.h"
#include "platform/app_locations.h"
#include "platform/settings/registry_store.h"
#include "platform/win/wide.h"
#include "tests/support/win/redirected_locations.h"
#include "tests/support/win/temp_folder.h"

namespace karvo {
namespace {

class SettingsWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    locations_.emplace(temp_, root_);
    registry_ = OpenUserRegistryStore(root_);
  }
  void TearDown() override { locations_.reset(); }

  // Each call builds new services over the real file system, the test's registry store and the
  // user's DPAPI protector, so a load after a save reads the same stores that a new start would.
  SettingsServices Services() { return ProgramSettingsServices(SystemFileSystem(), *registry_, UserSecretProtector()); }
  // A missing karvo.ini gives an empty string, so the find checks below fail instead of throwing.
  std::string IniText() { return SystemFileSystem().ReadFile(temp_.File("karvo.ini")).value_or(""); }

  // The value names of one subkey as stored, with their types.
  std::map<std::wstring, DWORD> StoredValues(std::string_view subkey) {
    std::map<std::wstring, DWORD> values;
    HKEY key = nullptr;
    // An unopenable subkey gives an empty map, so a size check such as the LEFT_WND one reads 0.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, win::Wide(root_ + "\\" + std::string(subkey)).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
      return values;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
      // Length is set again on every round because RegEnumValueW writes the name's length back
      // into it; 256 matches the name buffer in wide characters.
      DWORD length = 256;
      DWORD type = 0;
      // Only the name and the type are fetched, never the data; the loop ends on the first
      // failure, which includes running past the last value.
      if (RegEnumValueW(key, i, name, &length, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) break;
      values[name] = type;
    }
    RegCloseKey(key);
    return values;
  }

  testing::TempFolder temp_;
  // The process id in the key name keeps test processes that run at the same time out of each
  // other's registry values.
  std::string root_ = "SOFTWARE\\Bremo\\KARVOFM-test-" + std::to_string(GetCurrentProcessId());
  std::unique_ptr<ValueStore> registry_;
  std::optional<testing::RedirectedLocations> locations_;
};

TEST_F(SettingsWinTest, FirstStartCreatesTheWorkFoldersAndTheFirstCloseStoresEverything) {
  KarvoSettings settings;
  LoadSettings(Services(), settings);
  for (const char* folder : {"Temp", "TempL", "TempR", "Alias"})
    EXPECT_TRUE(SystemFileSystem().FolderExists(temp_.File(folder))) << folder;
  // The 23 default tools are what the ini's COUNT=23 must show after the save.
  EXPECT_EQ(settings.tool_bar.tools.size(), 23u);
  EXPECT_EQ(settings.set.edit, temp_.File("KarvoPad"));
  EXPECT_TRUE(settings.info.CentreOnScreen());

  LoadFirstShowState(Services(), settings);
  // The first-start rule fires once and clears set.edit, which the load had filled with KarvoPad
  // in the program folder.
  EXPECT_TRUE(ApplyFirstStartRule(settings));
  EXPECT_EQ(settings.set.edit, "");
  ASSERT_TRUE(SaveWindowState(Services(), settings));
  ASSERT_TRUE(SaveSettings(Services(), settings));

  // StartFlag "1" is what the next start reads as "not the first start", which the last check
  // relies on.
  EXPECT_EQ(registry_->Read("INFO", "StartFlag"), "1");
  const std::map<std::wstring, DWORD> info = StoredValues("INFO");
  // Numbers such as FORM_TOP are stored as REG_SZ strings too, and each name is checked with this
  // exact case.
  for (const wchar_t* name :
       {L"FORM_TOP", L"SmallICON", L"Filedisp", L"FONT_NAME", L"StartFlag", L"VerNo", L"LEFTDIR"}) {
    ASSERT_TRUE(info.contains(name)) << win::Utf8(name) << " is written in this spelling";
    EXPECT_EQ(info.at(name), static_cast<DWORD>(REG_SZ));
  }
  EXPECT_FALSE(info.contains(L"PathFont_Name"));
  for (const auto& [name, type] : StoredValues("KEYINFO"))
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << win::Utf8(name);
  EXPECT_EQ(StoredValues("LEFT_WND").size(), 6u);
  EXPECT_NE(IniText().find("[TOOLBAR]\r\nCOUNT=23\r\n"), std::string::npos);
  EXPECT_NE(IniText().find("CdMode=1\r\n"), std::string::npos);

  KarvoSettings next;
  LoadSettings(Services(), next);
  LoadFirstShowState(Services(), next);
  // The second load and first-show state must equal the saved settings field for field, and the
  // first-start rule must stay quiet.
  EXPECT_EQ(next, settings);
  EXPECT_FALSE(ApplyFirstStartRule(next));
}

TEST_F(SettingsWinTest, AllGroupsSurviveASaveAndALoad) {
  KarvoSettings saved = DefaultSettings(temp_.path());
  saved.mask.lists[6] = "*.読;*.md";
  saved.tool_bar.tools = {"終了", "-----"};
  saved.set.show_hide = false;
  saved.colors.cursor = 0x123456;
  saved.start.left_folder = "C:\\表示\\한국어";
  saved.jump.entries = {{"F フォルダ", "D:\\仕事"}};
  saved.info.form_left = 120;
  saved.info.form_top = 80;
  saved.info.font_name = "ＭＳ ゴシック";
  saved.first_show.left_folder = "E:\\😀";
  saved.key_info.screen_edges[7] = true;
  saved.graph.fit = true;
  saved.right_columns.date = 0;
  saved.ext_colors.entries = {{"txt", 255}};
  saved.drive.hidden = "D:;E:;";
  ASSERT_TRUE(SaveSettings(Services(), saved));
  ASSERT_TRUE(SaveWindowState(Services(), saved));
  KarvoSettings loaded;
  LoadSettings(Services(), loaded);
  EXPECT_EQ(loaded.start.left_folder, "C:\\表示\\???") << "the settings file holds Shift-JIS";
  loaded.start.left_folder = saved.start.left_folder;
  EXPECT_EQ(loaded, saved);
}

TEST_F(SettingsWinTest, FtpPasswordsAreProtectedForTheUser) {
  FtpSettings saved;
  saved.sites = {{"127.0.0.1", "user", "s3cret-パス", 2121}};
  ASSERT_TRUE(SaveSettings(Services(), saved));
  const std::string ini = IniText();
  // The plain password must not appear anywhere in the file; only a value with the DPAPI: prefix
  // is written.
  EXPECT_EQ(ini.find("s3cret"), std::string::npos);
  EXPECT_NE(ini.find("PAS0=DPAPI:"), std::string::npos);
  FtpSettings loaded;
  LoadSettings(Services(), loaded);
  EXPECT_EQ(loaded, saved);

  // Lower-case section and key names are still found, and a password without the DPAPI: prefix is
  // read as plain text.
  ASSERT_TRUE(
      SystemFileSystem().WriteFileAtomic(temp_.File("karvo.ini"), "[ftp]\r\ncount=1\r\nhost0=h\r\npas0=old\r\n"));
  LoadSettings(Services(), loaded);
  EXPECT_EQ(loaded.sites.at(0).password, "old");
}

TEST_F(SettingsWinTest, HistoriesMoveIntoAFileOf13005Bytes) {
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(
      temp_.File("karvo.ini"), "[MASK]\r\nHMask1=*.c\r\nLIST1=*.DOC\r\n[HISTORY]\r\nCOMMAND20=dir\r\nPATH1=C:\\\r\n"));
  HistoryLists lists;
  LoadSettings(Services(), lists);
  // Keys count from 1 and lists from 0: HMask1 goes to filters[0] and COMMAND20 to commands[19].
  EXPECT_EQ(lists.filters[0], "*.c");
  EXPECT_EQ(lists.commands[19], "dir");
  // Only the history keys leave the ini; LIST1 stays, and the emptied [HISTORY] header is kept.
  EXPECT_EQ(IniText(), "[MASK]\r\nLIST1=*.DOC\r\n[HISTORY]\r\n");
  EXPECT_EQ(SystemFileSystem().ReadFile(temp_.File("Rireki.Dat"))->size(), 13005u);

  lists.commands[0] = std::string(300, 'x');
  ASSERT_TRUE(SaveSettings(Services(), lists));
  HistoryLists reread;
  LoadSettings(Services(), reread);
  // A 300-character command is cut to 254 characters when saved and read back.
  EXPECT_EQ(reread.commands[0], std::string(254, 'x'));
}

TEST_F(SettingsWinTest, AReadOnlySettingsFileIsNeitherChangedNorFatal) {
  const std::string path = temp_.File("karvo.ini");
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(path, "[SET]\r\nShowHide=0\r\n"));
  SetFileAttributesW(win::WidePath(path).c_str(), FILE_ATTRIBUTE_READONLY);
  KarvoSettings settings;
  LoadSettings(Services(), settings);
  // A read-only file is still read, so ShowHide=0 takes effect.
  EXPECT_FALSE(settings.set.show_hide);
  settings.set.show_hide = true;
  // The save reports failure and leaves the bytes on disk exactly as they were.
  EXPECT_FALSE(SaveSettings(Services(), settings));
  EXPECT_EQ(IniText(), "[SET]\r\nShowHide=0\r\n");
}

}  // namespace
}  // namespace karvo
