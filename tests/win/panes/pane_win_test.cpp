// The pane model on real folders under Windows: hidden and system items, names outside Shift-JIS, sizes
// above 4 GB, time stamps, long paths, folders that vanish, drives that do not answer, and the network
// enumeration of a machine without a network.
#include <windows.h>
#include <gtest/gtest.h>

#include "karvo/panes/kvflist.h"
#include "platform/dos_time.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"
#include "tests/support/pane_names.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/temp_folder.h"

namespace karvo {
namespace {

using Names = std::vector<std::string>;

// Opens through WidePath so that long paths work, and reaches `size` by moving the end of the
// file, without writing data, so a 5 GB file costs no writing.
void MakeFile(const std::string& path, uint64_t size = 0, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
  win::UniqueFile file(CreateFileW(win::WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file) << path;
  if (size > 0) {
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file.get()));
  }
  file.reset();
  // Attributes are set after the handle is closed, so a read-only file has already been created
  // and sized.
  if (attributes != FILE_ATTRIBUTE_NORMAL) SetFileAttributesW(win::WidePath(path).c_str(), attributes);
}

// A failed create ends the helper at once and fails the test with the path shown.
void MakeFolder(const std::string& path, DWORD attributes = 0) {
  ASSERT_TRUE(CreateDirectoryW(win::WidePath(path).c_str(), nullptr)) << path;
  if (attributes) SetFileAttributesW(win::WidePath(path).c_str(), attributes);
}

// The system's own conversion of a file's last-write time, to check the pane's.
int32_t SystemDosTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  GetFileAttributesExW(win::WidePath(path).c_str(), GetFileExInfoStandard, &data);
  FILETIME local;
  // The last-write time is stored in UTC; the DOS form is taken from local time.
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  WORD date = 0, time = 0;
  FileTimeToDosDateTime(&local, &date, &time);
  // Date in the upper 16 bits, time in the lower 16, one 32-bit value.
  return static_cast<int32_t>(static_cast<uint32_t>(date) << 16 | time);
}

class WinPaneTest : public ::testing::Test {
 protected:
  WinPaneTest() {
    pane.SetFontHeight(12);
    pane.SetLineArea(170);
    pane.Initialising = false;
  }
  ~WinPaneTest() override {
    // Leave the folders so that they can be removed.
    wchar_t temp_path[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp_path);
    // Loading a folder makes it the process's current folder; this body runs before `temp` is
    // destroyed, so the folder can be removed.
    SetCurrentDirectoryW(temp_path);
  }

  void Load(std::string_view path) { testing::Load(pane, path); }
  Names Listed() const { return testing::ListedNames(pane); }
  Names MarkedNames() const { return testing::MarkedNames(pane); }
  std::string CurrentFolder() const {
    // 32768 wide characters hold a current folder of any length, long paths included.
    wchar_t buffer[32768];
    const DWORD length = GetCurrentDirectoryW(32768, buffer);
    return win::Utf8(std::wstring_view(buffer, length));
  }

  testing::TempFolder temp;
  testing::ScriptedPrompter prompter;
  NetworkStatus network_status;
  // Holds a reference to network_status, which is declared, and so constructed, before the pane.
  TKVFLIST pane{{SystemFolders(), SystemDrives(), SystemNetwork(), prompter, SystemClock(), network_status}};
};

TEST_F(WinPaneTest, ListsHiddenSystemAndNonShiftJisItemsWithTheirSizesAndTimes) {
  const std::string root = temp.path();
  MakeFolder(temp.File("sub"));
  MakeFolder(temp.File("hidden dir"), FILE_ATTRIBUTE_HIDDEN);
  MakeFile(temp.File("plain.txt"), 1234);
  MakeFile(temp.File("big.bin"), 5'000'000'000ull);
  MakeFile(temp.File("secret.txt"), 1, FILE_ATTRIBUTE_HIDDEN);
  MakeFile(temp.File("boot.sys"), 2, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
  MakeFile(temp.File("한국어.txt"), 3);
  MakeFile(temp.File("絵\U0001F600.txt"), 4);

  pane.FSort = stName;
  Load(root);
  EXPECT_FALSE(pane.NoDisk);
  // ".." first, then folders, then files by name, hidden and system ones included; names outside
  // Shift-JIS keep their own characters.
  EXPECT_EQ(Listed(), (Names{"..", "hidden dir", "sub", "big.bin", "boot.sys", "plain.txt", "secret.txt",
                             "絵\U0001F600.txt", "한국어.txt"}));
  EXPECT_EQ(CurrentFolder(), root);
  // Index 3 comes after "..", hidden dir and sub.
  const FileInfo& big = pane.Item(3);
  EXPECT_EQ(big.Size, 5'000'000'000ull);
  EXPECT_EQ(big.Time, SystemDosTime(temp.File("big.bin")));
  EXPECT_NE(big.Time, 0);
  EXPECT_EQ(pane.Item(4).Attr & (kAttrSystem | kAttrReadOnly), kAttrSystem | kAttrReadOnly);
  EXPECT_EQ(pane.Item(1).Attr & (kAttrFolder | kAttrHidden), kAttrFolder | kAttrHidden);
  // Every file counts, hidden ones too: 5,000,000,000 + 1234 + 1 + 2 + 3 + 4 = 5,000,001,244.
  EXPECT_EQ(pane.TotalSize, 5'000'000'000ull + 1234 + 1 + 2 + 3 + 4);

  pane.FSort = stSize;
  pane.SortEntries();
  EXPECT_EQ(Listed().back(), "big.bin") << "sizes above 4 GB sort after smaller ones";

  pane.SetShowHide(false);
  pane.SetShowSystem(false);
  pane.FSort = stName;
  pane.LoadDirectory();
  // With hidden and system items off, hidden dir, secret.txt and boot.sys drop out.
  EXPECT_EQ(Listed(), (Names{"..", "sub", "big.bin", "plain.txt", "絵\U0001F600.txt", "한국어.txt"}));

  pane.SetMask("*.txt;!p*");
  // Here the mask drops only plain.txt, which "!p*" names; sub stays since folders are not
  // filtered.
  EXPECT_EQ(Listed(), (Names{"..", "sub", "big.bin", "絵\U0001F600.txt", "한국어.txt"}));
}

TEST_F(WinPaneTest, EntersAndLeavesRealFoldersIncludingLongPaths) {
  std::string deep = temp.path();
  for (int i = 0; i < 12; ++i) {
    // Twelve folders of 24 letters, each with its backslash, add 300 characters to the temp path.
    deep += "\\" + std::string(24, static_cast<char>('a' + i));
    MakeFolder(deep);
  }
  ASSERT_GT(deep.size(), 300u);
  MakeFile(deep + "\\end.txt");
  MakeFile(temp.File("file.txt"));

  Load(temp.path());
  for (int i = 0; i < 12; ++i) {
    const std::string name(24, static_cast<char>('a' + i));
    pane.LocateName(name, false);
    ASSERT_EQ(pane.CursorItem()->Name(), name);
    pane.EnterFolder();
  }
  EXPECT_EQ(pane.Directory(), deep);
  EXPECT_EQ(Listed(), (Names{"..", "end.txt"}));
  // Each GoUp leaves one level; twelve return to the temp folder with the cursor on the first
  // folder left.
  for (int i = 0; i < 12; ++i) pane.GoUp(false);
  EXPECT_EQ(pane.Directory(), temp.path());
  EXPECT_EQ(pane.CursorItem()->Name(), "aaaaaaaaaaaaaaaaaaaaaaaa");
}

TEST_F(WinPaneTest, AFolderThatVanishesBeforeRefreshSendsThePaneToItsDriveRoot) {
  const std::string sub = temp.File("sub");
  MakeFolder(sub);
  MakeFile(sub + "\\a.txt");
  MakeFile(sub + "\\b.txt");
  Load(sub);
  pane.MarkAll(true);
  ASSERT_EQ(MarkedNames(), (Names{"a.txt", "b.txt"}));
  // The process's current folder must leave it before it can be removed.
  SetCurrentDirectoryW(win::WidePath(temp.path()).c_str());
  testing::RemoveTree(sub);

  pane.RefreshKeepMarks();
  EXPECT_EQ(pane.Directory(), sub.substr(0, 3));
  // The marks go with the folder; the drive root's listing has items but none are marked.
  EXPECT_EQ(MarkedNames(), Names{});
  EXPECT_GT(pane.Count(), 0);
  EXPECT_EQ(pane.MarkFiles, 0);
}

TEST_F(WinPaneTest, RefreshAfterADeletionKeepsTheOtherMarks) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) MakeFile(temp.File(name));
  Load(temp.path());
  // All three files are marked.
  pane.MarkAll(false);
  pane.CursorBottom();
  DeleteFileW(win::WidePath(temp.File("c.txt")).c_str());
  pane.RefreshKeepMarks();
  EXPECT_EQ(Listed(), (Names{"..", "a.txt", "b.txt"}));
  EXPECT_EQ(MarkedNames(), (Names{"a.txt", "b.txt"}));
  // The cursor was on c.txt at index 3; with it gone the cursor moves to index 2, the new last
  // item b.txt.
  EXPECT_EQ(pane.Cursor, 2);
}

TEST_F(WinPaneTest, AFolderRemovedBeforeItIsEnteredLeavesThePaneWhereItWas) {
  MakeFolder(temp.File("gone"));
  MakeFile(temp.File("x.txt"));
  Load(temp.path());
  pane.LocateName("gone", false);
  RemoveDirectoryW(win::WidePath(temp.File("gone")).c_str());
  pane.EnterFolder();
  EXPECT_EQ(pane.Directory(), temp.path());
  EXPECT_EQ(Listed(), (Names{"..", "x.txt"}));
  // The listing is read again without gone, and the cursor stays at index 1, now x.txt.
  EXPECT_EQ(pane.Cursor, 1);
}

TEST_F(WinPaneTest, AnEmptyFolderListsItsParentAndAMissingDriveGivesNoDisk) {
  MakeFolder(temp.File("empty"));
  Load(temp.File("empty"));
  EXPECT_EQ(Listed(), Names{".."});
  EXPECT_FALSE(pane.NoDisk);

  const DWORD drives = GetLogicalDrives();
  char missing = 0;
  // Searches from Y down to E for a letter without a drive; bit letter - 'A' of the mask is set
  // for each present drive, bit 24 for Y.
  for (char letter = 'Y'; letter > 'D'; --letter) {
    if (!(drives & (1u << (letter - 'A')))) {
      missing = letter;
      break;
    }
  }
  ASSERT_NE(missing, 0);
  EXPECT_FALSE(pane.DriveReady(std::string(1, missing) + ":\\"));
  EXPECT_TRUE(pane.DriveReady(temp.path()));
  Load(std::string(1, missing) + ":\\");
  // A drive that does not answer gives an empty pane flagged NoDisk, with no message asked.
  EXPECT_TRUE(pane.NoDisk);
  EXPECT_EQ(pane.Count(), 0);
  EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(WinPaneTest, TheNetworkListOfAMachineWithoutANetworkIsEmptyAndRemembersTheError) {
  // "<NET>" asks the pane for the network listing instead of a folder.
  Load("<NET>");
  EXPECT_EQ(pane.Count(), 0);
  EXPECT_NE(network_status.open_error, kNetOk);
  EXPECT_TRUE(prompter.asked().empty()) << "a failure to open is not shown";
}

}  // namespace
}  // namespace karvo
