// "環境設定" through the real dialog of the running program: a value changed on every page with the keys
// a user presses, then OK (the settings, the panes and the settings file take them; the registry waits
// for the next close), Cancel (nothing changes anywhere) and a refused number; and the colour schemes.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "editor/file_types.h"
#include "karvo/main/win/main_form.h"
#include "karvo/settings/settings_dialog_ids.h"
#include "platform/app_locations.h"
#include "platform/settings/ini_document.h"
#include "platform/settings/registry_store.h"
#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"
#include "tests/support/pane_names.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/dialog_template.h"
#include "tests/support/win/message_pump.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/system_services.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"

namespace karvo {
namespace {

constexpr char kCaption[] = "環境設定";
constexpr char kMenuItem[] = "環境設定(&S)...";
constexpr ColorRef kChosenColor = 0x030201;
constexpr char kOpenCaption[] = "開く";  // the system file dialog, in this locale
constexpr char kFolderCaption[] = "フォルダーの参照";

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    CreateDirectoryW(win::Wide(folder_.File("work")).c_str(), nullptr);
    MakeFile("work\\seen.txt");
    MakeFile("work\\secret.txt");
    SetFileAttributesW(win::Wide(folder_.File("work\\secret.txt")).c_str(), FILE_ATTRIBUTE_HIDDEN);
    program_ = std::make_unique<testing::RunningProgram>(
        prompter_, installation_.registry(), std::vector<std::string>{folder_.File("work"), folder_.File("work")},
        [this](MainFormOptions& options) {
          options.settings_choosers = [this] {
            SettingsDialogChoosers choosers;
            choosers.color = [this](HWND, ColorRef) -> std::optional<ColorRef> {
              ++colors_chosen_;
              return kChosenColor;
            };
            choosers.file = [](HWND, const FileChoice&) -> std::optional<std::string> { return std::nullopt; };
            choosers.folder = [](HWND, const std::string&) -> std::optional<std::string> { return std::nullopt; };
            return choosers;
          };
        });
    ASSERT_TRUE(program_->created());
    form_ = &program_->form();
  }
  void TearDown() override { program_.reset(); }

  void MakeFile(const std::string& name) {
    CloseHandle(
        CreateFileW(win::Wide(folder_.File(name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  }
  std::optional<std::string> SettingsFile() {
    return SystemFileSystem().ReadFile(form_->SettingsAccess().settings_path);
  }
  std::optional<std::string> SettingsValue(std::string_view section, std::string_view key) {
    const std::optional<std::string> file = SettingsFile();
    if (!file) return std::nullopt;
    return IniDocument::Parse(*file).Get(section, key);
  }
  void OpenSettings(testing::DialogDriver::Script script) {
    testing::DialogDriver driver;
    driver.Expect(kCaption, std::move(script));
    driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand(kMenuItem)); });
  }

  testing::TestInstallation installation_{"settings-dialog-test"};
  testing::TempFolder folder_;
  testing::ScriptedPrompter prompter_;
  std::unique_ptr<testing::RunningProgram> program_;
  TKVFORM* form_ = nullptr;
  int colors_chosen_ = 0;
};

// Puts the focus on a control as a click would, or tabs into a field from the control before it (which
// selects the field's text, so that typing replaces it).
void Focus(testing::OpenDialog& dialog, int id) { SetFocus(dialog.Item(id)); }
void TabInto(testing::OpenDialog& dialog, int before_id) {
  Focus(dialog, before_id);
  dialog.Press(VK_TAB);
}
void NextPage(testing::OpenDialog& dialog) { dialog.Press(VK_TAB, false, true); }

TEST_F(SettingsDialogTest, AValueOfEveryPageChangedWithTheKeysIsTakenByOkAndReapplied) {
  ASSERT_EQ(testing::ListedNames(form_->KVFLIST1).size(), 3u) << "'..', seen.txt and the hidden secret.txt";
  const KarvoSettings before = form_->Settings();
  form_->Settings().info.split_base = 30;
  OpenSettings([&](testing::OpenDialog& dialog) {
    // 全体設定
    TabInto(dialog, IDC_SG_WIDE_ACTIVE);
    dialog.Type("30");
    Focus(dialog, IDC_SG_COMMA);
    dialog.Press(VK_SPACE);
    // ソート設定: the extension order remembers descending.
    NextPage(dialog);
    EXPECT_EQ(dialog.Focus(), dialog.Item(IDC_SS_BY_NAME));
    Focus(dialog, IDC_SS_BY_NAME + 1);
    dialog.Press(VK_SPACE);
    Focus(dialog, IDC_SS_DESCENDING);
    dialog.Press(VK_SPACE);
    // 起動設定
    NextPage(dialog);
    dialog.Press(VK_SPACE);  // the tips at start: off
    // 表示設定
    NextPage(dialog);
    dialog.Press(VK_SPACE);  // the upper-left corner
    TabInto(dialog, IDC_SD_EDGE_DR);
    dialog.Type("800");
    Focus(dialog, IDC_SD_SHOW_HIDDEN);
    dialog.Press(VK_SPACE);
    // ドライブ設定: the common drive bar.
    NextPage(dialog);
    Focus(dialog, IDC_SV_COMMON_BAR);
    dialog.Press(VK_SPACE);
    // 色設定１: the text colour.
    NextPage(dialog);
    dialog.Press(VK_SPACE);
    // 色設定２
    NextPage(dialog);
    Focus(dialog, IDC_SX_EXTENSION);
    dialog.Type("txt");
    dialog.Click("<拡張子追加");
    EXPECT_EQ(SendMessageW(dialog.Item(IDC_SX_LIST), LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(dialog.Text(IDC_SX_EXTENSION), "");
    // ﾌｨﾙﾀ設定
    NextPage(dialog);
    dialog.Type("*.LOG");
    // ﾂｰﾙ設定
    NextPage(dialog);
    dialog.Type("C:\\tools\\ed.exe");
    dialog.Press(VK_RETURN);
  });
  EXPECT_TRUE(prompter_.asked().empty());
  const KarvoSettings& now = form_->Settings();
  EXPECT_EQ(now.info.split_step, 30);
  EXPECT_EQ(now.info.split_base, 50) << "a changed ratio puts the boundary back to the middle";
  EXPECT_EQ(now.info.comma, before.info.comma ? 0 : 1);
  EXPECT_EQ(now.info.remembered_sort_directions[2], 1);
  EXPECT_EQ(now.info.show_tips, !before.info.show_tips);
  EXPECT_TRUE(now.key_info.screen_edges[0]);
  EXPECT_EQ(now.info.edge_delay_ms, 800);
  EXPECT_FALSE(now.set.show_hide);
  EXPECT_EQ(now.set.drive_tool, 1);
  EXPECT_EQ(now.colors.file, kChosenColor);
  EXPECT_EQ(now.ext_colors.entries, (std::vector<ExtColor>{{"txt", 0}}));
  EXPECT_EQ(now.mask.lists[0], "*.LOG");
  EXPECT_EQ(now.set.edit, "C:\\tools\\ed.exe");
  // The panes: the hidden file is gone from both.
  EXPECT_EQ(testing::ListedNames(form_->KVFLIST1), (std::vector<std::string>{"..", "seen.txt"}));
  EXPECT_EQ(testing::ListedNames(form_->KVFLIST2), (std::vector<std::string>{"..", "seen.txt"}));
  // The settings file (group 0) is written at once; the registry values wait for the next close.
  EXPECT_EQ(SettingsValue("MASK", "LIST1"), "*.LOG");
  EXPECT_EQ(SettingsValue("SET", "ShowHide"), "0");
  EXPECT_EQ(SettingsValue("SET", "DRIVETOOL"), "1");
  EXPECT_EQ(SettingsValue("COLOR", "ARC"), std::to_string(kChosenColor));
  EXPECT_EQ(installation_.registry().Read("INFO", "SpRitu"), std::nullopt);
}

// "ホイールスクロールでカーソル移動" ticked with the keys: the wheel over a pane then carries its cursor along.
TEST_F(SettingsDialogTest, TheWheelSettingMakesTheWheelMoveThePaneCursor) {
  for (int i = 0; i < 80; ++i) MakeFile("work\\f" + std::to_string(10 + i) + ".txt");
  TKVFLIST& pane = form_->KVFLIST1;
  pane.LoadDirectory();
  const HWND list = form_->ListWindow(pane).hwnd();
  RECT box{};
  GetWindowRect(list, &box);
  auto wheel_down = [&] {
    SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);  // the wheel goes to the pane under it
    SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    testing::PumpMessages(50, program_->Preview());
  };
  pane.Cursor = 0;
  wheel_down();
  EXPECT_GT(pane.TopLine, 0);
  EXPECT_EQ(pane.Cursor, 0) << "by default the wheel scrolls the view only";
  OpenSettings([&](testing::OpenDialog& dialog) {
    Focus(dialog, IDC_SG_WHEEL);
    dialog.Press(VK_SPACE);
    dialog.Press(VK_RETURN);
  });
  EXPECT_TRUE(form_->Settings().set.wheel_moves_cursor);
  EXPECT_EQ(SettingsValue("SET", "WHEEL"), "1");
  pane.SetTopLine(0);
  pane.Cursor = 0;
  wheel_down();
  EXPECT_GT(pane.Cursor, 0);
  EXPECT_GE(pane.Cursor, pane.TopLine);
  EXPECT_EQ(win::GetWindowTextUtf8(form_->hwnd()), "KARVO - " + std::string(pane.CursorItem()->Name()))
      << "the caption names the new cursor entry";
}

// Each access key of a page names one control: Alt and the letter ticks that box, even where the caption's
// usual letter went to an earlier box of the page (W stays with the wide active pane, the fixed icons take
// I and the wheel H).
TEST_F(SettingsDialogTest, AltAndAnAccessKeyTicksTheOneBoxItNames) {
  const KarvoSettings before = form_->Settings();
  OpenSettings([&](testing::OpenDialog& dialog) {
    Focus(dialog, IDC_SG_RESIDENT);
    for (UINT key : {'W', 'I', 'H'}) dialog.PressWithAlt(key);
    EXPECT_EQ(dialog.Focus(), dialog.Item(IDC_SG_WHEEL)) << "the last access key took the focus to its box";
    dialog.Press(VK_RETURN);
  });
  const KarvoSettings& now = form_->Settings();
  EXPECT_NE(now.info.wide_active, before.info.wide_active);
  EXPECT_NE(now.info.small_icon, before.info.small_icon);
  EXPECT_NE(now.set.wheel_moves_cursor, before.set.wheel_moves_cursor);
  EXPECT_EQ(now.info.comma, before.info.comma) << "no other box changed";
}

TEST_F(SettingsDialogTest, CancelAfterChangesLeavesTheSettingsThePanesAndTheFileAsTheyWere) {
  const KarvoSettings before = form_->Settings();
  const std::optional<std::string> file_before = SettingsFile();
  OpenSettings([&](testing::OpenDialog& dialog) {
    Focus(dialog, IDC_SG_COMMA);
    dialog.Press(VK_SPACE);
    NextPage(dialog);
    NextPage(dialog);
    NextPage(dialog);
    Focus(dialog, IDC_SD_SHOW_HIDDEN);
    dialog.Press(VK_SPACE);
    NextPage(dialog);
    NextPage(dialog);
    dialog.Press(VK_SPACE);  // a colour chosen
    NextPage(dialog);
    Focus(dialog, IDC_SX_EXTENSION);
    dialog.Type("txt");
    dialog.Click("<拡張子追加");
    dialog.Press(VK_ESCAPE);
  });
  EXPECT_EQ(colors_chosen_, 1);
  EXPECT_EQ(form_->Settings(), before);
  EXPECT_EQ(SettingsFile(), file_before);
  EXPECT_EQ(testing::ListedNames(form_->KVFLIST1).size(), 3u);
}

TEST_F(SettingsDialogTest, ANumberOutOfRangeIsRefusedAtItsFieldAndNeverStored) {
  const KarvoSettings before = form_->Settings();
  OpenSettings([&](testing::OpenDialog& dialog) {
    for (const char* typed : {"51", "-3", "abc", ""}) {
      TabInto(dialog, IDC_SG_WIDE_ACTIVE);
      if (*typed) {
        dialog.Type(typed);
      } else {
        dialog.Press(VK_DELETE);
      }
      dialog.Press(VK_RETURN);
      ASSERT_TRUE(dialog.Shown()) << typed;
      EXPECT_EQ(dialog.Focus(), dialog.Item(IDC_SG_SPLIT_STEP)) << typed;
    }
    // A negative time on another page: that page is shown again with the field.
    TabInto(dialog, IDC_SG_WIDE_ACTIVE);
    dialog.Type("10");
    NextPage(dialog);
    NextPage(dialog);
    NextPage(dialog);
    TabInto(dialog, IDC_SD_EDGE_DR);
    dialog.Type("-500");
    NextPage(dialog);
    dialog.Press(VK_RETURN);
    ASSERT_TRUE(dialog.Shown());
    EXPECT_EQ(dialog.Focus(), dialog.Item(IDC_SD_EDGE_DELAY));
    EXPECT_TRUE(IsWindowVisible(dialog.Item(IDC_SD_EDGE_DELAY)));
    dialog.Press(VK_ESCAPE);
  });
  ASSERT_EQ(prompter_.asked().size(), 5u);
  EXPECT_EQ(prompter_.asked()[0].text, "「境界線の移動率」には 0 から 50 までの数を入力して下さい。");
  EXPECT_NE(prompter_.asked()[4].text.find("ミリ秒"), std::string::npos);
  EXPECT_EQ(form_->Settings(), before);
}

TEST_F(SettingsDialogTest, AnEmptyExtensionIsRefusedWithItsMessage) {
  OpenSettings([&](testing::OpenDialog& dialog) {
    for (int back = 0; back < 3; ++back) dialog.Press(VK_TAB, true, true);  // to "色設定２"
    dialog.Click("<拡張子追加");
    EXPECT_EQ(SendMessageW(dialog.Item(IDC_SX_LIST), LB_GETCOUNT, 0, 0), 0);
    dialog.Press(VK_ESCAPE);
  });
  ASSERT_EQ(prompter_.asked().size(), 1u);
  EXPECT_EQ(prompter_.asked()[0].text, "拡張子を入力して下さい。");
}

TEST_F(SettingsDialogTest, DownOpensAClosedFontListAndItsChoiceIsTheFontOfTheFileLists) {
  OpenSettings([&](testing::OpenDialog& dialog) {
    for (int page = 0; page < 3; ++page) NextPage(dialog);  // to "表示設定"
    Focus(dialog, IDC_SD_LIST_FONT);
    HWND list = dialog.Item(IDC_SD_LIST_FONT);
    ASSERT_EQ(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    dialog.Press(VK_DOWN);
    EXPECT_EQ(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
    SendMessageW(list, CB_SETCURSEL, 0, 0);  // the first font of the list, as a click on it
    TabInto(dialog, IDC_SD_LIST_FONT);
    dialog.Type("12");
    dialog.Press(VK_RETURN);
  });
  EXPECT_EQ(form_->Settings().info.font_size, 12);
  EXPECT_FALSE(form_->Settings().info.font_name.empty());
}

TEST_F(SettingsDialogTest, TheColourSchemesSetTheListColoursAndTheEditorColoursOfEveryType) {
  const std::string program = installation_.program().path();
  SystemFileSystem().WriteFileAtomic(program + "\\Color_Dos.ini", "[COLOR]\r\nWND=255\r\nRealRev=0\r\n");
  ASSERT_TRUE(form_->InvokeCommand("ＤＯＳ"));
  EXPECT_EQ(form_->Settings().colors.window, 255u);
  EXPECT_FALSE(form_->Settings().colors.real_rev);
  EXPECT_EQ(form_->Settings().colors.archive_back, 16776960u);
  EXPECT_EQ(SettingsValue("COLOR", "WND"), "255");
  const std::unique_ptr<ValueStore> editor = OpenUserRegistryStore(Locations().editor_registry_root);
  ASSERT_TRUE(editor);
  for (const std::string& type : BuiltInTypeNames()) {
    edit::TEditorProp prop;
    ASSERT_TRUE(prop.Load(*editor, type, "property")) << type;
    EXPECT_EQ(prop.background, 8388608u) << type;
  }

  // Without its file "Windows" gives the defaults and says so in the log.
  ASSERT_TRUE(form_->InvokeCommand("Windows"));
  EXPECT_EQ(form_->Settings().colors.window, 16777215u);
  EXPECT_TRUE(form_->Settings().colors.real_rev);
  EXPECT_NE(form_->LogText().find("Color_Def.ini"), std::string::npos);
  edit::TEditorProp prop;
  ASSERT_TRUE(prop.Load(*editor, "DEFAULT", "property"));
  EXPECT_EQ(prop.background, 16777215u);
  EXPECT_EQ(prop.selection, (edit::ColorPair{16777215u, 0u}));
}

// The file and folder choosers of "参照" are the system's own dialogs: a name typed into the file dialog
// and Enter come back as the chosen file; the folder dialog answered with Enter gives back the folder it
// was opened on.
// Read from the templates the program is built with: on every page, with the frame's OK and Cancel, no
// two controls share an access key.
TEST(SettingsDialogTemplates, NoTwoControlsOfAPageShareAnAccessKey) {
  const std::vector<testing::TemplateControl> frame = testing::DialogTemplateControls(IDD_SETTINGS);
  ASSERT_FALSE(frame.empty());
  for (int page = IDD_SETTINGS_GENERAL; page <= IDD_SETTINGS_TOOLS; ++page) {
    std::vector<testing::TemplateControl> controls = testing::DialogTemplateControls(page);
    ASSERT_FALSE(controls.empty()) << "no template " << page;
    controls.insert(controls.end(), frame.begin(), frame.end());
    EXPECT_EQ(testing::AccessKeyClashes(controls), std::vector<std::string>{}) << "page " << page;
  }
  size_t keys = 0;
  for (const testing::TemplateControl& control : testing::DialogTemplateControls(IDD_SETTINGS_GENERAL))
    keys += testing::AccessKey(control.caption).has_value();
  EXPECT_EQ(keys, 21u) << "every box of the first page with an access key is read";
}

TEST(SettingsChoosersTest, TheSystemFileAndFolderDialogsGiveBackWhatWasChosen) {
  testing::TempFolder folder;
  const std::string editor = folder.File("ed.exe");
  CloseHandle(CreateFileW(win::Wide(editor).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  const SettingsDialogChoosers choosers = SystemSettingsChoosers();
  std::optional<std::string> file;
  testing::DialogDriver files;
  files.Expect(kOpenCaption, testing::TypeAndEnter(editor));
  files.Run([&] { file = choosers.file(nullptr, {"", "エディタ|*.exe", "exe"}); });
  EXPECT_EQ(file, editor);

  std::optional<std::string> chosen_folder;
  testing::DialogDriver folders;
  folders.Expect(kFolderCaption, [](testing::OpenDialog& dialog) { dialog.Press(VK_RETURN); });
  folders.Run([&] { chosen_folder = choosers.folder(nullptr, folder.File("")); });
  ASSERT_TRUE(chosen_folder);
  EXPECT_TRUE(EqualsIgnoringAsciiCase(StripTailYen(*chosen_folder), StripTailYen(folder.File(""))));
}

}  // namespace
}  // namespace karvo
