// The dialog base and the tests' dialog driver: messages reach the object from the first one (the
// owner-drawn list's measure comes before the init), modal and modeless runs end with End's value, the
// focus OnInit leaves stays; the driver types with keys, clicks by caption, and fails a test instead of
// hanging when a dialog stays open, is not the one expected or never shows.
#include "platform/win/dialog.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win/window.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/win/platform/dialog_test_ids.h"

namespace karvo {
namespace {

class TestDialog final : public win::Dialog {
 public:
  explicit TestDialog(bool focus_the_field = true) : Dialog(IDD_TEST_DLG), focus_the_field_(focus_the_field) {}

  std::vector<std::string> events;
  std::string applied;

 protected:
  void OnInit() override {
    events.push_back("init");
    if (focus_the_field_) SetFocus(Item(IDC_TEST_EDIT));
  }
  bool OnCommand(int id, int code) override {
    if (id != IDC_TEST_APPLY) return Dialog::OnCommand(id, code);
    applied = ItemText(IDC_TEST_EDIT);
    return true;
  }
  void OnDestroy() override { events.push_back("destroy"); }
  INT_PTR OnMessage(UINT message, WPARAM, LPARAM lparam) override {
    if (message != WM_MEASUREITEM) return FALSE;
    events.push_back("measure");
    reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)->itemHeight = 20;
    return TRUE;
  }

 private:
  bool focus_the_field_;
};

TEST(DialogBase, AModalDialogIsDrivenByKeysAndButtonsAndAnswersEndsValue) {
  TestDialog dialog;
  testing::DialogDriver driver;
  driver.Expect("テスト", [](testing::OpenDialog& shown) {
    EXPECT_EQ(shown.Focus(), shown.Item(IDC_TEST_EDIT)) << "the focus OnInit set";
    shown.Type("Abc_1 日本😀");
    shown.Click("適用(A)");
    shown.Press(VK_RETURN);  // the default button
  });
  INT_PTR result = 0;
  driver.Run([&] { result = dialog.RunModal(nullptr); });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.result(), IDOK);
  EXPECT_EQ(dialog.applied, "Abc_1 日本😀");
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"measure", "init", "destroy"}));
  EXPECT_EQ(dialog.hwnd(), nullptr);
}

TEST(DialogBase, AModelessDialogEndsByDestroyingItselfAndTheFirstTabStopGetsTheFocus) {
  TestDialog dialog(false);
  ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog.hwnd()));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog.hwnd(), IDC_TEST_EDIT));
  SendMessageW(dialog.hwnd(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(dialog.hwnd(), nullptr);
  EXPECT_EQ(dialog.result(), IDCANCEL);
  EXPECT_EQ(dialog.events.back(), "destroy");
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
INT_PTR RunWith(testing::DialogDriver::Script script, std::string caption = "テスト") {
  TestDialog dialog;
  testing::DialogDriver driver(300);
  driver.Expect(std::move(caption), std::move(script));
  INT_PTR result = 0;
  driver.Run([&] { result = dialog.RunModal(nullptr); });
  return result;
}

TEST(DialogDriver, ReportsADialogLeftOpenOneNotExpectedAndOneThatNeverShows) {
  INT_PTR result = 0;
  EXPECT_EQ(FailuresOf([&] { result = RunWith([](testing::OpenDialog& shown) { shown.Type("left open"); }); }),
            "the dialog \"テスト\" stayed open after its script\n");
  EXPECT_EQ(result, IDCANCEL) << "the driver closed it";

  EXPECT_EQ(FailuresOf([&] { result = RunWith(testing::PressEscape(), "別のダイアログ"); }),
            "the dialog \"テスト\" showed; expected \"別のダイアログ\"\n"
            "the dialog \"別のダイアログ\" did not show\n");
  EXPECT_EQ(result, IDCANCEL);

  EXPECT_EQ(FailuresOf([&] { result = RunWith([](testing::OpenDialog& shown) { shown.Click("存在しない"); }); }),
            "the dialog \"テスト\" has no button \"存在しない\"\n"
            "the dialog \"テスト\" stayed open after its script\n");
}

}  // namespace
}  // namespace karvo
