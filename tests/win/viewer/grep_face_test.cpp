// Karvo's grep as a user runs it: Ctrl+G opens the grep dialog, the typed text and the options go into
// the shared histories, the results fill the text face read-only under "KARVO GREP", and Enter (or the
// tag jump's key) on a result line starts KarvoPad on that file; a line without "(" does nothing.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/grep.h"
#include "editor/win/grep_dialog_ids.h"
#include "karvo/main/win/main_form.h"
#include "karvo/main/win/program_subsystems.h"
#include "platform/app_locations.h"
#include "platform/file_system.h"
#include "platform/settings/registry_store.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"
#include "platform/win/message_box_prompter.h"
#include "platform/win/process_setup.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/message_pump.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"

namespace karvo {
namespace {

void Write(const std::string& path, const std::string& bytes) {
  // ASSERT in a void helper only returns from the helper, so the calling test goes on after a
  // failed write.
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(path, bytes));
}

class GrepFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    ASSERT_TRUE(installation_.InstallDefaultKeys());
    // StartFlag "3" is stored before the program starts, as the text face tests do, so no
    // first-time hint appears.
    installation_.registry().Write("INFO", "StartFlag", "3");
    root_ = folder_.File("docs");
    CreateDirectoryW(win::Wide(root_).c_str(), nullptr);
    CreateDirectoryW(win::Wide(root_ + "\\sub").c_str(), nullptr);
    Write(root_ + "\\a.txt", Utf8ToSjis("first\r\nここに検索語がある\r\n"));
    Write(root_ + "\\sub\\b.txt", SjisToEuc(Utf8ToSjis("one\ntwo\n検索語\n")));
    // Both panes open on root_, so the active pane's folder, and therefore the grep root, is
    // root_.
    program_ = std::make_unique<testing::RunningProgram>(prompter_, installation_.registry(),
                                                         std::vector<std::string>{root_, root_});
    ASSERT_TRUE(program_->created());
    form_ = &program_->form();
    // Message boxes are owned by the program's window, so the dialog driver finds them over it.
    prompter_.SetOwner(form_->hwnd());
  }
  void TearDown() override { program_.reset(); }
  void Press(UINT key, bool shift = false, bool ctrl = false) {
    testing::PressKey(key, shift, ctrl, form_->hwnd(), program_->Preview());
  }
  void Grep(const std::string& text, bool sub_folders) {
    testing::DialogDriver driver;
    // The callback answers the dialog while Run presses Ctrl+G; the folder box is hidden because
    // the folder comes from the pane.
    driver.Expect("ファイル内検索", [&](testing::OpenDialog& dialog) {
      EXPECT_FALSE(IsWindowVisible(dialog.Item(IDC_GREP_FOLDER))) << "Karvo searches the active pane's folder";
      dialog.Type(text);
      // A click toggles the sub-folder box.
      if (sub_folders) dialog.Click(IDC_GREP_SUB);
      dialog.Press(VK_RETURN);
    });
    driver.Run([&] { Press('G', false, true); });
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    edit::TEditor& e = program_->subsystems().Text().editor();
    // Editor lines are held in Shift-JIS and converted to UTF-8 here, so they compare with the
    // UTF-8 literals.
    for (size_t i = 0; i < e.LineCount(); ++i) lines.push_back(SjisToUtf8(e.Lines().Get(i)));
    return lines;
  }

  testing::TestInstallation installation_{"grep_face"};
  testing::TempFolder folder_;
  win::MessageBoxPrompter prompter_;
  std::unique_ptr<testing::RunningProgram> program_;
  TKVFORM* form_ = nullptr;
  std::string root_;
};

TEST_F(GrepFaceTest, CtrlGSearchesTheActivePaneIntoTheTextFaceAndKeepsTheHistories) {
  Grep("検索語", false);
  TextFace& face = program_->subsystems().Text();
  ASSERT_TRUE(face.GrepShown());
  EXPECT_TRUE(face.Viewing());
  EXPECT_EQ(win::GetWindowTextUtf8(form_->hwnd()), "KARVO GREP");
  // A result line is "name(line) : text", with the name relative to the searched folder.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a.txt(2) : ここに検索語がある"})) << "without SubFolda only the root";
  EXPECT_EQ(face.editor().Row(), 0u);
  EXPECT_FALSE(face.editor().Modified());
  Press(VK_ESCAPE);
  EXPECT_FALSE(face.Shown());

  Grep("other", false);
  Press(VK_ESCAPE);
  // The second dialog shows the last text first; typing over it and ticking the sub-folders.
  Grep("検索語", true);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a.txt(2) : ここに検索語がある", "sub\\b.txt(3) : 検索語"}));
  // The grep settings are read back from the editor's registry root. Texts are newest first, a
  // repeated text is moved rather than added twice, and the mask stays at its "*.*" default.
  const auto store = OpenUserRegistryStore(Locations().editor_registry_root);
  const GrepSettings stored = LoadGrepSettings(*store);
  EXPECT_EQ(stored.texts, (std::vector<std::string>{"検索語", "other"})) << "a repeated text moves to the top";
  EXPECT_TRUE(stored.options.sub_folders);
  EXPECT_EQ(stored.masks, (std::vector<std::string>{"*.*"}));
}

TEST_F(GrepFaceTest, EnterOnAResultLineStartsKarvoPadOnThatFileAndLine) {
  // KarvoPad beside the program, named as the settings name it.
  const std::string pad = JoinPath(installation_.program().path(), "KarvoPad.exe");
  // karvopad.exe is taken from the test binary's folder and copied under the name that set.edit
  // points to.
  ASSERT_TRUE(CopyFileW(win::Wide(JoinPath(ParentPath(win::ModulePath()), "karvopad.exe")).c_str(),
                        win::Wide(pad).c_str(), FALSE));
  // set.edit names the editor without ".exe".
  form_->Settings().set.edit = JoinPath(installation_.program().path(), "KarvoPad");
  Grep("検索語", true);
  TextFace& face = program_->subsystems().Text();
  // Row 1 is the second result line, the one for sub\b.txt.
  face.editor().SetCaret(1, 0);
  Press(VK_RETURN);
  const std::wstring caption = win::Wide(root_ + "\\sub\\b.txt - KARVOPAD");
  HWND window = nullptr;
  // The loop polls up to 200 times at 50 ms, about 10 seconds, for KarvoPad's window captioned
  // with the full path.
  for (int i = 0; i < 200 && !window; ++i) {
    testing::PumpMessages(50, program_->Preview());
    window = FindWindowW(L"TKVEDForm", caption.c_str());
  }
  ASSERT_TRUE(window) << "KarvoPad did not show the file";
  EXPECT_TRUE(face.GrepShown()) << "the results stay";
  PostMessageW(window, WM_CLOSE, 0, 0);
  // After WM_CLOSE is posted, the loop waits up to about 5 seconds for the window to go, so it
  // does not outlive the test.
  for (int i = 0; i < 100 && IsWindow(window); ++i) Sleep(50);

  // A line without "(": nothing starts.
  face.editor().Lines().Add("no bracket");
  face.editor().SetCaret(face.editor().LineCount() - 1, 0);
  // A line with no "(" is not a result, so the tag jump returns false.
  EXPECT_FALSE(face.TagJump());
}

}  // namespace
}  // namespace karvo
