// The program as a new user meets it: the default key file, every subsystem wired as in karvo.exe, and
// keys typed into the main window. Sorting, marking, the pane boundary and re-reading the folder work
// from their keys, and the caption follows the cursor entry after a header sort.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "karvo/main/win/main_form.h"
#include "karvo/main/win/program_subsystems.h"
#include "platform/win/wide.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/message_pump.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"

namespace karvo {
namespace {

// Writes `size` bytes of 'x', replacing any file already there. The sizes used below, a.dat 10,
// c.md 200 and b.txt 300, give the size sort an order that differs from the name order.
void MakeFile(const std::string& path, DWORD size) {
  HANDLE file = CreateFileW(win::Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  std::string bytes(size, 'x');
  DWORD written = 0;
  WriteFile(file, bytes.data(), size, &written, nullptr);
  CloseHandle(file);
}

class DefaultKeysUseTest : public ::testing::Test {
 protected:
  // Starts from a settled installation that has the default key file. It builds a "work" folder
  // with one subfolder and three files whose sizes and extensions all differ, then starts the
  // program on it.
  void SetUp() override {
    installation_.Settle();
    ASSERT_TRUE(installation_.InstallDefaultKeys());
    CreateDirectoryW(win::Wide(folder_.File("work")).c_str(), nullptr);
    CreateDirectoryW(win::Wide(folder_.File("work\\dir")).c_str(), nullptr);
    MakeFile(folder_.File("work\\b.txt"), 300);
    MakeFile(folder_.File("work\\a.dat"), 10);
    MakeFile(folder_.File("work\\c.md"), 200);
    // Both pane arguments name the same folder, so whichever pane is active lists "work".
    program_ = std::make_unique<testing::RunningProgram>(
        prompter_, installation_.registry(), std::vector<std::string>{folder_.File("work"), folder_.File("work")});
    ASSERT_TRUE(program_->created());
    form_ = &program_->form();
  }
  void TearDown() override { program_.reset(); }

  testing::MessagePreview Preview() { return program_->Preview(); }
  void Pump(int milliseconds) { testing::PumpMessages(milliseconds, Preview()); }
  // Presses go to the main window through the program's own message preview, as a user's keys
  // would. The 60 is passed through unchanged.
  void Key(UINT code, bool shift = false, bool ctrl = false) {
    testing::PressKey(code, shift, ctrl, form_->hwnd(), Preview(), 60);
  }
  // Every helper reads the active list afresh, so each check sees the state left by the last key.
  TKVFLIST& Pane() { return form_->ActiveList(); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    // Names come in display order and include "..", so the vectors compared below check the order
    // as well as the contents.
    for (int i = 0; i < Pane().Count(); ++i) names.emplace_back(Pane().Item(i).Name());
    return names;
  }
  // Marked entries come in display order. ".." counts like any other row here, so its absence in
  // the results is checked too.
  std::vector<std::string> MarkedNames() {
    std::vector<std::string> names;
    for (int i = 0; i < Pane().Count(); ++i)
      if (Pane().Marked(i)) names.emplace_back(Pane().Item(i).Name());
    return names;
  }
  bool Listed(std::string_view name) {
    const std::vector<std::string> names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  std::string Caption() { return win::GetWindowTextUtf8(form_->hwnd()); }

  testing::TestInstallation installation_{"default-keys-test"};
  testing::TempFolder folder_;
  testing::ScriptedPrompter prompter_;
  std::unique_ptr<testing::RunningProgram> program_;
  TKVFORM* form_ = nullptr;
};

TEST_F(DefaultKeysUseTest, SortKeysReorderTheListingAndKeepTheCursorEntry) {
  // Before any key the folder comes first, after "..", and the files follow by name.
  ASSERT_EQ(Names(), (std::vector<std::string>{"..", "dir", "a.dat", "b.txt", "c.md"}));
  Pane().LocateName("c.md", false);
  // Sizes 10, 200 and 300 put c.md between the other two files, while ".." and the folder keep
  // their places in front.
  Key('S', true, true);  // サイズソート
  EXPECT_EQ(Names(), (std::vector<std::string>{"..", "dir", "a.dat", "c.md", "b.txt"}));
  // The cursor followed c.md to its new row, and the caption names that entry.
  EXPECT_EQ(Pane().CursorItem()->Name(), "c.md");
  EXPECT_EQ(Caption(), "KARVO - c.md");
  Key('R', true, true);  // ソート昇順<->降順
  // Descending reverses only the files, which now run 300, 200, 10.
  EXPECT_EQ(Names(), (std::vector<std::string>{"..", "dir", "b.txt", "c.md", "a.dat"}));
  Key('E', true, true);  // 拡張子ソート, still descending
  // Extensions taken descending (txt, md, dat) happen to give the same order as the sizes did, so
  // only the unchanged order shows that the direction was kept.
  EXPECT_EQ(Names(), (std::vector<std::string>{"..", "dir", "b.txt", "c.md", "a.dat"}));
  // The direction goes back to ascending first, so the name sort lists a, b, c.
  Key('R', true, true);
  Key('N', true, true);  // 名前ソート
  EXPECT_EQ(Names(), (std::vector<std::string>{"..", "dir", "a.dat", "b.txt", "c.md"}));
  EXPECT_EQ(Pane().FSort, stName);
  // Space marks the cursor entry, so the next checks can show that the unsorted mode drops the
  // mark.
  Key(VK_SPACE);
  Key('U', true, true);  // ソートなし: the system's order, no marks
  EXPECT_EQ(Pane().FSort, stNone);
  EXPECT_EQ(Pane().MarkCount(), 0);
  // The same five entries are still listed; only the order and the marks may change.
  EXPECT_EQ(Pane().Count(), 5);
  Key('T', true, true);  // 日付ソート
  EXPECT_EQ(Pane().FSort, stDate);
}

TEST_F(DefaultKeysUseTest, MarkKeysMarkAllFilesOnlyAndInvert) {
  // The first A marks everything except "..".
  Key('A');  // 全マーク
  EXPECT_EQ(MarkedNames(), (std::vector<std::string>{"dir", "a.dat", "b.txt", "c.md"}));
  Key('A');  // again: every mark cleared
  EXPECT_TRUE(MarkedNames().empty());
  Key('A', false, true);  // ファイルのみ全マーク
  EXPECT_EQ(MarkedNames(), (std::vector<std::string>{"a.dat", "b.txt", "c.md"}));
  // Inversion clears the three file marks and marks the folder. ".." stays out of the inversion as
  // well.
  Key('I');  // マークの反転: ".." never takes a mark
  EXPECT_EQ(MarkedNames(), std::vector<std::string>{"dir"});
  // MarkFolders counts marked folders only, which here is just "dir".
  EXPECT_EQ(Pane().MarkFolders, 1);
}

TEST_F(DefaultKeysUseTest, ShiftArrowsMoveTheBoundaryAndF5ReadsTheFolderAgain) {
  const int start = form_->LeftPaneWidth();
  Key(VK_RIGHT, true);  // 境界線：右移動
  EXPECT_GT(form_->LeftPaneWidth(), start);
  Key(VK_LEFT, true);  // 境界線：左移動
  // One step right then one step left returns exactly to the start, so both directions move by the
  // same amount.
  EXPECT_EQ(form_->LeftPaneWidth(), start);
  Key(VK_LEFT, true);
  EXPECT_LT(form_->LeftPaneWidth(), start);

  // The file is written straight to disk and checked at once, before any key that re-reads the
  // folder.
  MakeFile(folder_.File("work\\new.txt"), 1);  // behind the program's back
  EXPECT_FALSE(Listed("new.txt"));
  Key(VK_F5);  // 最新情報に更新
  EXPECT_TRUE(Listed("new.txt"));
}

TEST_F(DefaultKeysUseTest, AHeaderSortMovesTheCaptionWithTheCursorEntry) {
  Pane().LocateName("c.md", false);
  // Makes the caption follow the cursor entry before the sort, so the check below starts from a
  // known caption.
  form_->RefreshPaneStatus(Pane());
  ASSERT_EQ(Caption(), "KARVO - c.md");
  // The sort is triggered through the header, not a key. The cursor keeps its row index, so the
  // caption must now name whatever entry landed there.
  Pane().ClickColumn(2);  // the size header: the row stays, another entry comes under it
  const std::string now = std::string(Pane().CursorItem()->Name());
  EXPECT_EQ(Caption(), "KARVO - " + now);
}

}  // namespace
}  // namespace karvo
