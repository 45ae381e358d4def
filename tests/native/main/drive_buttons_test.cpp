// The drive buttons as data: which drives get one, the button a folder presses (drive paths, network
// paths, "<NET>"), where a click goes, and the hidden-drive list.
#include "karvo/main/drive_buttons.h"

#include <gtest/gtest.h>

#include "tests/support/fake_services.h"

namespace karvo {
namespace {

using Buttons = std::vector<DriveButtonInfo>;

// Four buttons in button order, so indexes 0 to 3 are A, C, D and the network button; the third
// field is the button's last folder, here the drive root or "NT\\" for the network button.
Buttons SampleButtons() {
  return {{"A:", DriveKind::kRemovable, "A:\\"},
          {"C:", DriveKind::kFixed, "C:\\"},
          {"D:", DriveKind::kCdRom, "D:\\"},
          {"NT", DriveKind::kNetworkButton, "NT\\"}};
}

TEST(DriveButtonsTest, BuildsButtonsByTypeWithoutHiddenDrivesAndNetworkButtonLast) {
  testing::FakeDrives drives{"C"};
  drives.SetType('A', DriveType::kRemovable);
  drives.SetType('D', DriveType::kCdRom);
  drives.SetType('E', DriveType::kRemote);
  drives.SetType('F', DriveType::kRamDisk);
  drives.SetType('G', DriveType::kUnknown);
  drives.SetType('H', DriveType::kRemote);
  // The hidden list "h:;X;" hides H although written in lower case with a colon, so only one
  // remote drive gets a button; G of unknown type gets none, the remote E becomes kNetwork, and
  // the network button comes after every drive letter.
  const Buttons buttons = BuildDriveButtons(drives, "h:;X;");
  EXPECT_EQ(buttons, (Buttons{{"A:", DriveKind::kRemovable, "A:\\"},
                              {"C:", DriveKind::kFixed, "C:\\"},
                              {"D:", DriveKind::kCdRom, "D:\\"},
                              {"E:", DriveKind::kNetwork, "E:\\"},
                              {"F:", DriveKind::kRamDisk, "F:\\"},
                              {"NT", DriveKind::kNetworkButton, "NT\\"}}));
  std::vector<int> glyphs;
  for (const DriveButtonInfo& button : buttons) glyphs.push_back(DriveGlyph(button.kind));
  // Each of the six kinds has its own glyph, numbered in the same order as these buttons.
  EXPECT_EQ(glyphs, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(DriveButtonsTest, FolderPressesItsDriveOrTheNetworkButton) {
  const Buttons buttons = SampleButtons();
  struct Case {
    const char* folder;
    int index;
  };
  // Letters match in either case and a deeper path presses its drive; a UNC path, a bare server
  // name and "<NET>" press the network button at 3, while a drive without a button and the empty
  // string give -1.
  for (const Case& c :
       {Case{"C:\\", 1}, Case{"c:\\Work\\x", 1}, Case{"D:\\", 2}, Case{"a:\\", 0}, Case{"\\\\SERVER\\share\\folder", 3},
        Case{"\\\\SERVER", 3}, Case{"<NET>", 3}, Case{"E:\\hidden", -1}, Case{"", -1}}) {
    EXPECT_EQ(DriveIndexOfFolder(buttons, c.folder), c.index) << c.folder;
  }
  // A is removable, so the first other button is C at 1; a list of removable buttons only gives
  // -1.
  EXPECT_EQ(FirstNonRemovableButton(buttons), 1);
  EXPECT_EQ(FirstNonRemovableButton({{"A:", DriveKind::kRemovable, "A:\\"}}), -1);
}

TEST(DriveButtonsTest, LastFoldersFollowTheFoldersOfTheirDrives) {
  Buttons buttons = SampleButtons();
  // The folder is stored as written, lower-case letter kept, on the button of its drive; a UNC
  // folder goes to the network button, and E, having no button, changes nothing.
  RecordLastFolder(buttons, "c:\\Work");
  RecordLastFolder(buttons, "\\\\SERVER\\share\\deep");
  RecordLastFolder(buttons, "E:\\nowhere");
  EXPECT_EQ(buttons[1].last_folder, "c:\\Work");
  EXPECT_EQ(buttons[3].last_folder, "\\\\SERVER\\share\\deep");
}

TEST(DriveButtonsTest, ClickTargetsByKindWithRootWhenLastFolderIsGone) {
  // Entering succeeds only for "C:\\Work" and gives back "C:\\WORK", so each case can tell the
  // entered form from the recorded last folder.
  const EnterFolderFunction enter = [](std::string_view folder) -> std::optional<std::string> {
    if (folder == "C:\\Work") return std::string("C:\\WORK");
    return std::nullopt;
  };
  struct Case {
    DriveButtonInfo button;
    const char* target;
    const char* last_after;
    const char* dialog_target;
  };
  // Removable and CD-ROM buttons go to their root without trying the last folder; fixed and
  // network drives take the entered form of the last folder or fall back to the root, keeping
  // last_folder; the network button keeps a server-and-share path but otherwise goes to "<NET>"
  // with its last folder reset to "NT\\", and its dialog target is always "<NET>".
  for (const Case& c : {
           Case{{"A:", DriveKind::kRemovable, "A:\\x"}, "A:\\", "A:\\x", "A:\\"},
           Case{{"D:", DriveKind::kCdRom, "D:\\x"}, "D:\\", "D:\\x", "D:\\"},
           Case{{"C:", DriveKind::kFixed, "C:\\Work"}, "C:\\WORK", "C:\\Work", "C:\\WORK"},
           Case{{"C:", DriveKind::kFixed, "C:\\Gone"}, "C:\\", "C:\\Gone", "C:\\"},
           Case{{"E:", DriveKind::kNetwork, "E:\\Gone"}, "E:\\", "E:\\Gone", "E:\\"},
           Case{{"NT", DriveKind::kNetworkButton, "\\\\SERVER\\share"},
                "\\\\SERVER\\share",
                "\\\\SERVER\\share",
                "<NET>"},
           Case{{"NT", DriveKind::kNetworkButton, "\\\\SERVER"}, "<NET>", "NT\\", "<NET>"},
           Case{{"NT", DriveKind::kNetworkButton, "<NET>"}, "<NET>", "NT\\", "<NET>"},
           Case{{"NT", DriveKind::kNetworkButton, "C:\\a\\b\\c"}, "<NET>", "NT\\", "<NET>"},
       }) {
    // Copied per case, since last_folder is checked after both calls.
    DriveButtonInfo button = c.button;
    EXPECT_EQ(DriveDialogTarget(button, enter), c.dialog_target) << c.button.last_folder;
    EXPECT_EQ(DriveButtonTarget(button, enter), c.target) << c.button.last_folder;
    EXPECT_EQ(button.last_folder, c.last_after);
  }
}

TEST(DriveButtonsTest, HiddenListTakesEachLetterOnceUpperCased) {
  struct Case {
    const char* hidden;
    char letter;
    const char* after;
  };
  // The letter is upper-cased and appended with a ';' only when absent; "E:;" already holds E, a
  // list without a trailing ';' gets one before the new letter, and empty entries stay.
  for (const Case& c : {Case{"", 'd', "D;"}, Case{"D;", 'd', "D;"}, Case{"E:;", 'e', "E:;"}, Case{"E;", 'F', "E;F;"},
                        Case{"X", 'd', "X;D;"}, Case{";;", 'C', ";;C;"}}) {
    EXPECT_EQ(WithHiddenDrive(c.hidden, c.letter), c.after) << c.hidden;
  }
  // The lookup ignores letter case and accepts an entry written with a colon; ':' itself matches
  // nothing.
  EXPECT_TRUE(IsHiddenDrive('e', "D;E:;"));
  EXPECT_FALSE(IsHiddenDrive(':', "D;E:;"));
  EXPECT_FALSE(IsHiddenDrive('C', "D;E:;"));
}

}  // namespace
}  // namespace karvo
