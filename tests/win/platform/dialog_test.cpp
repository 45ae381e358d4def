// The dialog base and the tests' dialog driver, over templates of the program: messages reach the object
// from the first one (an owner-drawn list's measure comes before the init), modal and modeless runs end
// with End's value, the focus OnInit leaves stays; the driver types with keys, clicks by caption, and
// fails a test instead of hanging when a dialog stays open, is not the one expected or never shows.
#include "platform/win/dialog.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "karvo/common/win/exe_dialog_ids.h"
#include "karvo/main/win/key_assign_ids.h"
#include "platform/win/window.h"
#include "tests/support/win/dialog_driver.h"

namespace karvo {
namespace {

// A dialog of the base over a template of the program: the input dialog's (a field, OK, Cancel) or the
// key assignment dialog's (its owner-drawn command list is measured before WM_INITDIALOG).
class TestDialog final : public win::Dialog {
 public:
  explicit TestDialog(int template_id, bool focus_the_field = true)
      : Dialog(template_id), focus_the_field_(focus_the_field) {}

  std::vector<std::string> events;
  std::string accepted;  // the field's text on OK

 protected:
  void OnInit() override {
    events.push_back("init");
    if (focus_the_field_) SetFocus(Item(IDC_EXE_EDIT));
  }
  bool OnCommand(int id, int code) override {
    if (id == IDOK) accepted = ItemText(IDC_EXE_EDIT);
    if (id == IDC_SHIFT_CHECK && code == BN_CLICKED) events.push_back("shift");
    return Dialog::OnCommand(id, code);
  }
  void OnDestroy() override { events.push_back("destroy"); }
  INT_PTR OnMessage(UINT message, WPARAM, LPARAM lparam) override {
    if (message != WM_MEASUREITEM) return FALSE;
    if (events.empty() || events.back() != "measure") events.push_back("measure");
    reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)->itemHeight = 20;
    return TRUE;
  }

 private:
  bool focus_the_field_;
};

TEST(DialogBase, AModalDialogIsDrivenByKeysAndAnswersEndsValue) {
  TestDialog dialog(IDD_EXE_DLG);
  testing::DialogDriver driver;
  driver.Expect("ﾌｧｲﾙの実行", [](testing::OpenDialog& shown) {
    EXPECT_EQ(shown.Focus(), shown.Item(IDC_EXE_EDIT)) << "the focus OnInit set";
    shown.Type("Abc_1 日本😀");
    shown.Press(VK_RETURN);  // the default button
  });
  INT_PTR result = 0;
  driver.Run([&] { result = dialog.RunModal(nullptr); });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.result(), IDOK);
  EXPECT_EQ(dialog.accepted, "Abc_1 日本😀");
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "destroy"}));
  EXPECT_EQ(dialog.hwnd(), nullptr);
}

TEST(DialogBase, MessagesBeforeTheInitReachTheObjectAndAModelessDialogEndsByDestroyingItself) {
  TestDialog dialog(IDD_KEY_ASSIGN, false);
  ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog.hwnd()));
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"measure", "init"}));
  EXPECT_TRUE(IsChild(dialog.hwnd(), GetFocus())) << "the first tab stop has the focus";
  testing::OpenDialog(dialog.hwnd()).Click("Shift");
  SendMessageW(dialog.hwnd(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(dialog.hwnd(), nullptr);
  EXPECT_EQ(dialog.result(), IDCANCEL);
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"measure", "init", "shift", "destroy"}));
}

// The messages of the test failures `run` reports, which do not fail this test.
std::string FailuresOf(const std::function<void()>& run) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    run();
  }
  std::string messages;
  for (int i = 0; i < results.size(); ++i) {
    std::string_view message = results.GetTestPartResult(i).message();
    if (message.starts_with("Failed\n")) message.remove_prefix(7);  // ADD_FAILURE's heading
    messages += std::string(message) + "\n";
  }
  return messages;
}

// Runs the test dialog modally with a driver that expects `caption` and answers with `script`.
INT_PTR RunWith(testing::DialogDriver::Script script, std::string caption = "ﾌｧｲﾙの実行") {
  TestDialog dialog(IDD_EXE_DLG);
  testing::DialogDriver driver(300);
  driver.Expect(std::move(caption), std::move(script));
  INT_PTR result = 0;
  driver.Run([&] { result = dialog.RunModal(nullptr); });
  return result;
}

TEST(DialogDriver, ReportsADialogLeftOpenOneNotExpectedAndOneThatNeverShows) {
  INT_PTR result = 0;
  EXPECT_EQ(FailuresOf([&] { result = RunWith([](testing::OpenDialog& shown) { shown.Type("left open"); }); }),
            "the dialog \"ﾌｧｲﾙの実行\" stayed open after its script\n");
  EXPECT_EQ(result, IDCANCEL) << "the driver closed it";

  EXPECT_EQ(FailuresOf([&] { result = RunWith(testing::PressEscape(), "別のダイアログ"); }),
            "the dialog \"ﾌｧｲﾙの実行\" showed; expected \"別のダイアログ\"\n"
            "the dialog \"別のダイアログ\" did not show\n");
  EXPECT_EQ(result, IDCANCEL);

  EXPECT_EQ(FailuresOf([&] { result = RunWith([](testing::OpenDialog& shown) { shown.Click("存在しない"); }); }),
            "the dialog \"ﾌｧｲﾙの実行\" has no button \"存在しない\"\n"
            "the dialog \"ﾌｧｲﾙの実行\" stayed open after its script\n");
}

}  // namespace
}  // namespace karvo
