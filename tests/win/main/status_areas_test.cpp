// The pane status areas and drive bars of the real main window under Wine, with drives and folders of
// the test's own (a floppy, a CD-ROM, fixed drives, a network share): the status texts after a refresh,
// drive clicks, hiding the active pane's drive, a drive that arrives with the device notice, a pane at
// a network share and the "NT" button, the drive dialog answered with keys, and the disk-usage view over
// a generated folder tree.
#include <windows.h>
// dbt.h builds on the types of windows.h.
#include <dbt.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "karvo/main/win/disk_usage_dialog.h"
#include "karvo/main/win/drive_dialog_ids.h"
#include "karvo/main/win/main_form.h"
#include "karvo/main/win/status_subsystem.h"
#include "platform/win/wide.h"
#include "tests/support/fake_folder_tree.h"
#include "tests/support/fake_network.h"
#include "tests/support/fake_services.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/message_pump.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"
#include "tests/support/win/test_roles.h"

namespace karvo {
namespace {

// No preview is passed here; these tests drive the window with direct messages and command calls.
void Pump(int milliseconds = 100) { testing::PumpMessages(milliseconds); }

std::vector<std::string> Captions(DriveBarWindow& bar) {
  std::vector<std::string> captions;
  for (int i = 0; i < bar.ButtonCount(); ++i) captions.push_back(bar.Caption(i));
  return captions;
}

std::string PressedCaption(DriveBarWindow& bar) { return bar.Pressed() < 0 ? "<none>" : bar.Caption(bar.Pressed()); }

// Gives the first button with that caption, or -1, which Click turns into a failed assertion.
int IndexOf(DriveBarWindow& bar, std::string_view caption) {
  for (int i = 0; i < bar.ButtonCount(); ++i)
    if (bar.Caption(i) == caption) return i;
  return -1;
}

class StatusAreasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    // A: gets nothing in the folder tree, so it stays an empty removable drive.
    drives_.SetType('A', DriveType::kRemovable);  // an empty floppy drive
    drives_.SetType('D', DriveType::kCdRom);
    drives_.SetType('E', DriveType::kFixed);
    // Total and free bytes for C:, which the status line checked below turns into megabytes and
    // kilobytes.
    drives_.SetSpace("C:\\", {10'737'418'240ull, 3'543'348'019ull});
    // boot.ini is 1,234,567 bytes, the size the cursor line and totals show with commas.
    tree_.AddFolder("C:\\").AddFile("C:\\boot.ini", 1234567).AddFolder("C:\\WORK");
    tree_.AddFile("D:\\setup.exe", 10).AddFolder("E:\\data").AddFile("E:\\data\\x.txt", 5);
    tree_.AddFile("\\\\SERVER\\share\\docs\\memo.txt", 7);
    network_.AddServer("WORKGROUP", "\\\\SERVER").AddShare("\\\\SERVER", "share");
  }

  void TearDown() override {
    // The form is destroyed first because its roles point at the status subsystem.
    form_.reset();
    status_.reset();
  }

  TKVFORM& Start() {
    MainFormOptions options;
    options.quit_on_destroy = false;
    options.show_tips = [](HWND, int, bool check) { return check; };
    form_ = std::make_unique<TKVFORM>(MainFormServices{prompter_, SystemFileSystem(), registry_, UserSecretProtector(),
                                                       tree_, drives_, network_, clock_, roles_.roles},
                                      std::move(options));
    roles_.Bind(*form_);
    // Set as the drive_bars role before Create runs.
    status_ = std::make_unique<StatusSubsystem>(*form_, roles_.roles, drives_, tree_);
    roles_.roles.drive_bars = status_.get();
    EXPECT_TRUE(form_->Create());
    form_->Show(SW_SHOWNORMAL);
    Pump();
    return *form_;
  }

  // A folder change as the navigation commands make it: the folder, its drive's last folder, the status.
  void GoTo(TKVFLIST& pane, std::string_view folder) {
    // Folder first, then the load, then the drive's last folder, and the status last, so header
    // and bars see the new listing.
    pane.SetDirectory(folder);
    pane.LoadDirectory();
    status_->RecordDriveLastFolder(pane.Directory());
    form_->RefreshPaneStatus(pane);
  }

  // A left press and release two pixels inside the button's corner; SendMessageW delivers both at
  // once, with no pump needed.
  void Click(DriveBarWindow& bar, std::string_view caption) {
    const int index = IndexOf(bar, caption);
    ASSERT_GE(index, 0) << caption;
    const RECT button = bar.ButtonRect(index);
    SendMessageW(bar.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.left + 2, button.top + 2));
    SendMessageW(bar.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(button.left + 2, button.top + 2));
  }

  testing::TestInstallation installation_{"status-test"};
  const testing::TempFolder& program_ = installation_.program();
  ValueStore& registry_ = installation_.registry();
  testing::ScriptedPrompter prompter_;
  testing::FakeFolderTree tree_;
  testing::FakeDrives drives_{"CDE", "A"};
  testing::FakeNetwork network_;
  testing::FixedClock clock_{0};
  testing::TestRoles roles_;
  std::unique_ptr<StatusSubsystem> status_;
  std::unique_ptr<TKVFORM> form_;
};

TEST_F(StatusAreasTest, BarsListTheDrivesAndRefreshFillsTitleBoxesAndStatusLine) {
  TKVFORM& form = Start();
  TKVFLIST& left = form.KVFLIST1;
  ASSERT_EQ(left.Directory(), "C:\\");
  // The common bar and both pane bars list the drives in letter order with NT last, and press C:,
  // where the panes start.
  for (DriveBarWindow* bar : {&status_->CommonBar(), &status_->BarOf(left), &status_->BarOf(form.KVFLIST2)}) {
    EXPECT_EQ(Captions(*bar), (std::vector<std::string>{"A:", "C:", "D:", "E:", "NT"}));
    EXPECT_EQ(PressedCaption(*bar), "C:");
  }
  left.LocateName("boot.ini", false);
  form.RefreshPaneStatus(left);
  const PaneHeaderWindow& header = status_->HeaderOf(left);
  EXPECT_EQ(header.title(), "DIR=C:\\*.*");
  EXPECT_EQ(header.cursor().size, "1,234,567");
  EXPECT_EQ(header.cursor().attributes, "---A-");
  EXPECT_EQ(header.totals(), (TotalsTexts{"1,234,567/", "2 Files", "0/", "0 Files"}));
  // 10,737,418,240 bytes is 10,240 MB; 3,543,348,019 free is 3,460,300KB and the rest 7,025,459KB,
  // both cut down; free is just under 33% of the total, so truncation gives 32%.
  EXPECT_EQ(form.StatusPanel(left).text(), "全体：10,240MB 使用：7,025,459KB  空き：3,460,300KB(32%)");

  // The file-operation items of whatever menu the window has follow the active pane.
  HMENU menu = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, 901, win::Wide("ファイルのコピー(&C)\tF5").c_str());
  AppendMenuW(file, MF_STRING, 902, win::Wide("ドライブ変更").c_str());
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"File");
  SetMenu(form.hwnd(), menu);
  // An item counts as enabled while MF_GRAYED is missing from its state.
  const auto copy_enabled = [&] { return !(GetMenuState(file, 901, MF_BYCOMMAND) & MF_GRAYED); };
  left.CursorTop();  // ".."-less root: the cursor is on an entry
  form.RefreshPaneStatus(left);
  EXPECT_TRUE(copy_enabled());
  // C:\WORK holds no entries, so the cursor can only be on ".." and copy turns grey, while drive
  // change stays enabled.
  GoTo(left, "C:\\WORK");  // only ".."
  EXPECT_FALSE(copy_enabled());
  EXPECT_FALSE(GetMenuState(file, 902, MF_BYCOMMAND) & MF_GRAYED);
  SetMenu(form.hwnd(), nullptr);
  DestroyMenu(menu);

  // With comma at 0 and the empty floppy, the line is expected without its total part and at 0%.
  form.Settings().info.comma = 0;
  GoTo(left, "A:\\");  // the empty floppy
  EXPECT_EQ(form.StatusPanel(left).text(), "使用：0KB  空き：0KB(0%)");
  // "---" is shown because the empty drive gives the cursor no file.
  EXPECT_EQ(header.cursor().size, "---");
  EXPECT_EQ(PressedCaption(status_->BarOf(left)), "A:");
}

TEST_F(StatusAreasTest, ClickInTheOtherPanesBarMovesAndActivatesItAndCdRomIsNotWritable) {
  TKVFORM& form = Start();
  TKVFLIST& right = form.KVFLIST2;
  ASSERT_EQ(form.RightActive, 0);
  // The left pane starts with one mark, which must outlast the click in the other pane.
  form.KVFLIST1.MarkAll(false);
  ASSERT_EQ(form.KVFLIST1.MarkCount(), 1);
  // A click in the right pane's bar both moves that pane to D: and makes it active, and the common
  // bar follows.
  Click(status_->BarOf(right), "D:");
  EXPECT_EQ(right.Directory(), "D:\\");
  EXPECT_EQ(form.RightActive, 1);
  EXPECT_EQ(PressedCaption(status_->BarOf(right)), "D:");
  EXPECT_EQ(PressedCaption(status_->CommonBar()), "D:");
  EXPECT_EQ(form.KVFLIST1.MarkCount(), 1);  // the other pane keeps its marks
  EXPECT_FALSE(status_->PaneDriveWritable(right));
  EXPECT_TRUE(status_->PaneDriveWritable(form.KVFLIST1));

  // A fixed drive goes back to its last folder, or to its root once that folder is gone.
  GoTo(right, "E:\\data");
  // Leaving E: and coming back through the common bar returns the active pane to E:'s last folder.
  Click(status_->CommonBar(), "C:");
  Click(status_->CommonBar(), "E:");
  EXPECT_EQ(right.Directory(), "E:\\data");
  // Once the folder is removed from the tree, E: opens at its root instead.
  tree_.Remove("E:\\data");
  Click(status_->CommonBar(), "C:");
  Click(status_->CommonBar(), "E:");
  EXPECT_EQ(right.Directory(), "E:\\");
}

TEST_F(StatusAreasTest, HidingTheActivePanesDriveMovesItToTheFirstFixedDrive) {
  TKVFORM& form = Start();
  TKVFLIST& left = form.KVFLIST1;
  // Lower-case path, yet the bar is expected to press E:.
  GoTo(left, "e:\\data");
  ASSERT_EQ(PressedCaption(status_->BarOf(left)), "E:");
  // The command adds E followed by ";" to the hidden list as it stands, giving "X:;E;".
  form.Settings().drive.hidden = "X:";
  ASSERT_TRUE(form.InvokeCommand("ドライブ非表示"));
  EXPECT_EQ(form.Settings().drive.hidden, "X:;E;");
  EXPECT_EQ(Captions(status_->BarOf(left)), (std::vector<std::string>{"A:", "C:", "D:", "NT"}));
  EXPECT_EQ(left.Directory(), "C:\\");  // the floppy drive A: is passed over
  EXPECT_EQ(PressedCaption(status_->BarOf(left)), "C:");
  EXPECT_EQ(PressedCaption(status_->CommonBar()), "C:");
  EXPECT_EQ(form.RightActive, 0);
}

TEST_F(StatusAreasTest, DriveThatArrivesGetsItsButtonAfterTheDeviceNotice) {
  TKVFORM& form = Start();
  drives_.SetType('F', DriveType::kRemovable);
  // A query to remove is not a change, so the bar keeps its five buttons.
  SendMessageW(form.hwnd(), WM_DEVICECHANGE, DBT_DEVICEQUERYREMOVE, 0);  // not a change yet
  EXPECT_EQ(status_->CommonBar().ButtonCount(), 5);
  SendMessageW(form.hwnd(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
  EXPECT_EQ(Captions(status_->CommonBar()), (std::vector<std::string>{"A:", "C:", "D:", "E:", "F:", "NT"}));
  // F: sits before NT at index 4, and the right pane's bar keeps C: pressed.
  EXPECT_EQ(status_->Buttons()[4].kind, DriveKind::kRemovable);
  EXPECT_EQ(PressedCaption(status_->BarOf(form.KVFLIST2)), "C:");

  // Once F: has no root, the removal notice drops its button.
  drives_.SetType('F', DriveType::kNoRootDir);
  SendMessageW(form.hwnd(), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
  EXPECT_EQ(status_->CommonBar().ButtonCount(), 5);

  // A network drive connected through the system's dialog gets its button when the dialog closes.
  drives_.SetType('N', DriveType::kRemote);
  ASSERT_TRUE(form.InvokeCommand("ネットワークドライブの割り当て"));
  EXPECT_EQ(drives_.connect_dialogs, 1);
  // N: takes index 4 because F: is gone again.
  EXPECT_EQ(status_->Buttons()[4], (DriveButtonInfo{"N:", DriveKind::kNetwork, "N:\\"}));
  drives_.SetType('N', DriveType::kNoRootDir);
  ASSERT_TRUE(form.InvokeCommand("ネットワークドライブの解除"));
  EXPECT_EQ(drives_.disconnect_dialogs, 1);
  EXPECT_EQ(status_->CommonBar().ButtonCount(), 5);
}

TEST_F(StatusAreasTest, PaneAtANetworkSharePressesNtWhichLaterBringsItBack) {
  TKVFORM& form = Start();
  TKVFLIST& left = form.KVFLIST1;
  GoTo(left, "\\\\SERVER\\share\\docs");
  EXPECT_EQ(PressedCaption(status_->BarOf(left)), "NT");
  EXPECT_EQ(status_->HeaderOf(left).title(), "DIR=\\\\SERVER\\share\\docs\\*.*");
  EXPECT_EQ(form.StatusPanel(left).text(), "全体：0MB 使用：0KB  空き：0KB( 0%)");  // no free-space answer

  Click(status_->BarOf(left), "C:");
  EXPECT_EQ(left.Directory(), "C:\\");
  // NT brings the pane back to the share it last showed.
  Click(status_->BarOf(left), "NT");
  EXPECT_EQ(left.Directory(), "\\\\SERVER\\share\\docs");
  EXPECT_EQ(PressedCaption(status_->BarOf(left)), "NT");

  // "近くのコンピュータ" lists the network; NT then leads there until a share is entered again.
  ASSERT_TRUE(form.InvokeCommand("近くのコンピュータ"));
  // "<NET>" is the pane's folder for the network listing, where NT leads from now on.
  EXPECT_EQ(left.Directory(), "<NET>");
  Click(status_->BarOf(left), "C:");
  Click(status_->BarOf(left), "NT");
  EXPECT_EQ(left.Directory(), "<NET>");
}

TEST_F(StatusAreasTest, DriveDialogGoesToTheChosenDriveAndCancelStays) {
  TKVFORM& form = Start();
  std::vector<std::string> offered;
  // -2 is no answer LB_GETCURSEL gives, so a callback that never ran would show.
  LRESULT selected = -2;
  testing::DialogDriver cancel;
  cancel.Expect("ドライブ変更", [&](testing::OpenDialog& dialog) {
    HWND list = dialog.Item(IDC_DRIVE_LIST);
    EXPECT_EQ(dialog.Focus(), list);
    for (LRESULT row = 0; row < SendMessageW(list, LB_GETCOUNT, 0, 0); ++row) {
      std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0)), L'\0');
      SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
      offered.push_back(win::Utf8(text));
    }
    selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    dialog.Press(VK_DOWN);  // a choice Esc drops
    dialog.Press(VK_ESCAPE);
  });
  cancel.Run([&] { ASSERT_TRUE(form.InvokeCommand("ドライブ変更")); });
  EXPECT_EQ(offered, (std::vector<std::string>{"A:", "C:", "D:", "E:", "NT"}));
  // Row 1 is C:, the active pane's drive.
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(form.ActiveList().Directory(), "C:\\");

  testing::DialogDriver choose;
  choose.Expect("ドライブ変更", [](testing::OpenDialog& dialog) {
    dialog.Press(VK_END);  // the last row, "NT"
    dialog.Press(VK_RETURN);
  });
  choose.Run([&] { ASSERT_TRUE(form.InvokeCommand("ドライブ変更")); });
  EXPECT_EQ(form.ActiveList().Directory(), "<NET>");
  EXPECT_EQ(PressedCaption(status_->CommonBar()), "NT");
}

TEST_F(StatusAreasTest, FormatAsksForTheDriveWithoutTheNetworkButtonAndDiskCopyStartsItsDialog) {
  TKVFORM& form = Start();
  std::vector<std::string> offered;
  testing::DialogDriver format;
  format.Expect("フォーマット", [&](testing::OpenDialog& dialog) {
    HWND list = dialog.Item(IDC_DRIVE_LIST);
    for (LRESULT row = 0; row < SendMessageW(list, LB_GETCOUNT, 0, 0); ++row) {
      std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0)), L'\0');
      SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
      offered.push_back(win::Utf8(text));
    }
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);  // the active pane's drive
    dialog.Press(VK_UP);                                   // A:
    dialog.Press(VK_RETURN);
  });
  format.Run([&] { ASSERT_TRUE(form.InvokeCommand("ディスクフォーマット")); });
  // The format list has no NT row.
  EXPECT_EQ(offered, (std::vector<std::string>{"A:", "C:", "D:", "E:"}));
  // Choosing the first row, A:, records one format with 0.
  EXPECT_EQ(drives_.formatted, std::vector<int>{0});

  testing::DialogDriver cancel;
  cancel.Expect("フォーマット", [](testing::OpenDialog& dialog) { dialog.Press(VK_ESCAPE); });
  cancel.Run([&] { ASSERT_TRUE(form.InvokeCommand("ディスクフォーマット")); });
  // Esc adds no format.
  EXPECT_EQ(drives_.formatted.size(), 1u);

  // Disk copy opens no dialog to answer here; only the count of started copies is checked.
  ASSERT_TRUE(form.InvokeCommand("ディスクの複製"));
  EXPECT_EQ(drives_.disk_copies, 1);
}

TEST(DiskUsageViewTest, SumsAGeneratedFolderTree) {
  testing::TempFolder folder;
  const auto write = [&](std::string_view name, size_t size) {
    HANDLE file =
        CreateFileW(win::Wide(folder.File(name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
    const std::string bytes(size, 'x');
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  };
  for (const char* name : {"one", "one\\deep", "one\\deep\\er", "two", "three"})
    CreateDirectoryW(win::Wide(folder.File(name)).c_str(), nullptr);
  write("top.txt", 999);  // in no row
  write("one\\a.bin", 1000);
  write("one\\deep\\b.bin", 2000);
  write("one\\deep\\er\\c.bin", 3000);
  write("three\\d.bin", 1024 * 1024);
  // d.bin is made hidden and read-only, yet still counted in its folder's row.
  SetFileAttributesW(win::Wide(folder.File("three\\d.bin")).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);

  // The percentages match shares of 10,000,000: 1,048,576 bytes gives 10.48%, and one's
  // 1000+2000+3000 = 6,000 bytes gives 0.06% and 5.85KB, both cut down rather than rounded.
  TDiskUsageDlg view(SystemFolders(), folder.path(), 10'000'000, {",", "."});
  ASSERT_TRUE(view.CreateModeless(nullptr));
  // OK stays disabled while the count runs.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(view.hwnd(), IDOK)));
  // Waits at most five seconds, in 50 ms pumps, for the count to end.
  for (int waited = 0; view.Counting() && waited < 5000; waited += 50) Pump(50);
  ASSERT_FALSE(view.Counting());
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(view.hwnd(), IDOK)));
  std::vector<std::array<std::string, 3>> rows = view.Rows();
  std::sort(rows.begin(), rows.end());  // the system's enumeration order
  EXPECT_EQ(rows, (std::vector<std::array<std::string, 3>>{
                      {"one", "5.85KB", " 0.06%"}, {"three", "1,024.00KB", "10.48%"}, {"two", "0.00KB", " 0.00%"}}));
  // Read-only is cleared so the file can be deleted afterwards.
  SetFileAttributesW(win::Wide(folder.File("three\\d.bin")).c_str(), FILE_ATTRIBUTE_NORMAL);
  // OK closes the modeless view, which clears its handle.
  SendMessageW(view.hwnd(), WM_COMMAND, IDOK, 0);
  EXPECT_EQ(view.hwnd(), nullptr);
}

}  // namespace
}  // namespace karvo
