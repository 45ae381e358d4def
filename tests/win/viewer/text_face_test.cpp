// The text face in the program as karvo.exe wires it: V on the cursor file views it with its code tag, E
// edits, Ctrl+S saves in the file's own code and line ends, Esc returns through the modified questions
// (real message boxes, answered with the dialog driver), a failed save keeps the old file, a file changed
// on disk is noticed, find and replace with the replace question, and switching the view code.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/print_settings.h"
#include "editor/win/editor_dialog_ids.h"
#include "editor/win/print_dialog_ids.h"
#include "editor/win/type_settings_ids.h"
#include "karvo/main/win/main_form.h"
#include "karvo/main/win/program_subsystems.h"
#include "karvo/viewer/win/text_face_ids.h"
#include "platform/app_locations.h"
#include "platform/edit/search.h"
#include "platform/file_system.h"
#include "platform/settings/ini_document.h"
#include "platform/text/codepage.h"
#include "platform/win/message_box_prompter.h"
#include "platform/win/wide.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/message_pump.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/spooled_printer.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"

namespace karvo {
namespace {

std::string Bytes(const std::string& path) { return SystemFileSystem().ReadFile(path).value_or("(unreadable)"); }

void Write(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(path, bytes));
}

std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8); }

// 日本語 in each code.
const std::string kSjisWord = "\x93\xfa\x96\x7b\x8c\xea";
const std::string kEucWord = "\xc6\xfc\xcb\xdc\xb8\xec";
const std::string kJisWord = "\x1b$BF|K\\8l\x1b(B";

class TextFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    ASSERT_TRUE(installation_.InstallDefaultKeys());
    installation_.registry().Write("INFO", "StartFlag", "3");  // the viewer's first-time hint was shown
    CreateDirectoryW(win::Wide(folder_.File("docs")).c_str(), nullptr);
    program_ = std::make_unique<testing::RunningProgram>(
        prompter_, installation_.registry(), std::vector<std::string>{folder_.File("docs"), folder_.File("docs")});
    ASSERT_TRUE(program_->created());
    form_ = &program_->form();
    prompter_.SetOwner(form_->hwnd());
  }
  void TearDown() override { program_.reset(); }

  std::string Doc(const std::string& name) const { return folder_.File("docs\\" + name); }

  // V on `name` in the active pane, as the keyboard gives it.
  void ViewWithKey(const std::string& name) {
    TKVFLIST& pane = form_->ActiveList();
    pane.LoadDirectory();
    pane.LocateName(name, false);
    Press('V');
  }
  void Press(UINT key, bool shift = false, bool ctrl = false) {
    testing::PressKey(key, shift, ctrl, form_->hwnd(), program_->Preview());
  }
  std::string Caption() const { return win::GetWindowTextUtf8(form_->hwnd()); }

  testing::TestInstallation installation_{"text_face"};
  testing::TempFolder folder_;
  win::MessageBoxPrompter prompter_;
  std::unique_ptr<testing::RunningProgram> program_;
  TKVFORM* form_ = nullptr;
};

// Every text a message box shows.
std::string BoxText(const testing::OpenDialog& box) {
  std::string text;
  for (HWND child = GetWindow(box.hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    text += win::GetWindowTextUtf8(child) + "\n";
  return text;
}

TEST_F(TextFaceTest, ViewsEachCodeEditsAndSavesItBackInItsOwnCodeAndLineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* caption_tag;
    std::string saved;  // after typing "x" at the start and saving
  } cases[] = {
      {"sjis.txt", kSjisWord + "\r\nabc\r\n", "(SJIS) -", std::string("x").append(kSjisWord).append("\r\nabc\r\n")},
      {"euc.txt", kEucWord + "\nabc\n", "(EUC) -", std::string("x").append(kEucWord).append("\nabc\n")},
      {"jis.txt", kJisWord + "\r\n", "(JIS83) -",
       std::string("x").append(kJisWord, 0, kJisWord.size() - 3).append("\x1b(J\r\n")},
      {"utf8.txt", "\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r", "(UTF-8) -",
       "\xEF\xBB\xBFx\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r"},
      {"utf16.txt", std::string("\xFE\xFF\x65\xE5\x67\x2C\x8A\x9E", 8), "(UTF-16) -",
       std::string("\xFE\xFF\x00x\x65\xE5\x67\x2C\x8A\x9E", 10)},
  };
  for (const Case& c : cases) Write(Doc(c.name), c.bytes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewWithKey(c.name);
    TextFace& face = program_->subsystems().Text();
    ASSERT_TRUE(face.Shown());
    EXPECT_TRUE(face.Viewing());
    EXPECT_EQ(Caption(), std::string("KARVO - ") + c.name + " " + c.caption_tag);
    EXPECT_EQ(face.editor().Lines().Get(0), kSjisWord);
    EXPECT_FALSE(face.editor().Modified());

    Press('E');
    EXPECT_FALSE(face.Viewing()) << "E edits";
    face.editor().SetCaret(0, 0);
    face.editor().InsertText("x");
    Press('S', false, true);
    EXPECT_EQ(Bytes(Doc(c.name)), c.saved);
    EXPECT_FALSE(face.editor().Modified());
    Press(VK_ESCAPE);
    EXPECT_FALSE(face.Shown()) << "saved: Esc returns without a question";
    EXPECT_EQ(Caption().rfind("KARVO", 0), 0u);
  }
}

TEST_F(TextFaceTest, TheModifiedQuestionsKeepTheEditorOrSaveAndReturn) {
  Write(Doc("a.txt"), "one\r\n");
  ViewWithKey("a.txt");
  TextFace& face = program_->subsystems().Text();
  Press('E');
  face.editor().InsertText("new ");

  // No, then No again: the editor stays open with the text as it was.
  testing::DialogDriver keep;
  keep.Expect("KARVO", [](testing::OpenDialog& box) { box.Click(IDNO); });
  keep.Expect("KARVO", [](testing::OpenDialog& box) { box.Click(IDNO); });
  keep.Run([&] { Press(VK_ESCAPE); });
  EXPECT_TRUE(face.Shown());
  EXPECT_TRUE(face.editor().Modified());
  EXPECT_EQ(face.editor().Lines().Get(0), "new one");
  EXPECT_EQ(Bytes(Doc("a.txt")), "one\r\n");

  // Yes: saved, back to the filer.
  testing::DialogDriver save;
  save.Expect("KARVO", [](testing::OpenDialog& box) { box.Click(IDYES); });
  save.Run([&] { Press(VK_ESCAPE); });
  EXPECT_FALSE(face.Shown());
  EXPECT_EQ(Bytes(Doc("a.txt")), "new one\r\n");
}

TEST_F(TextFaceTest, AFailedSaveKeepsTheOldFileAndTheTextModifiedAndAChangeOnDiskIsNoticed) {
  Write(Doc("ro.txt"), "old\r\n");
  ViewWithKey("ro.txt");
  TextFace& face = program_->subsystems().Text();
  Press('E');
  face.editor().InsertText("x");
  // The temporary file cannot replace a read-only file.
  SetFileAttributesW(win::WidePath(Doc("ro.txt")).c_str(), FILE_ATTRIBUTE_READONLY);
  testing::DialogDriver failed;
  failed.Expect("KARVO", [](testing::OpenDialog& box) { box.Press(VK_RETURN); });
  failed.Run([&] { EXPECT_FALSE(face.Save()); });
  SetFileAttributesW(win::WidePath(Doc("ro.txt")).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(Bytes(Doc("ro.txt")), "old\r\n");
  EXPECT_TRUE(face.editor().Modified());

  // Another program writes the file: saving asks first, and No leaves that program's text.
  Sleep(20);
  Write(Doc("ro.txt"), "theirs, longer\r\n");
  testing::DialogDriver changed;
  changed.Expect("KARVO", [](testing::OpenDialog& box) { box.Click(IDNO); });
  changed.Run([&] { EXPECT_FALSE(face.Save()); });
  EXPECT_EQ(Bytes(Doc("ro.txt")), "theirs, longer\r\n");
  testing::DialogDriver overwrite;
  overwrite.Expect("KARVO", [](testing::OpenDialog& box) { box.Click(IDYES); });
  overwrite.Run([&] { EXPECT_TRUE(face.Save()); });
  EXPECT_EQ(Bytes(Doc("ro.txt")), "xold\r\n");
}

TEST_F(TextFaceTest, FindNextPreviousAndReplaceWithItsQuestion) {
  Write(Doc("f.txt"), Sjis("猫と犬\r\n犬と猫\r\n猫\r\n"));
  ViewWithKey("f.txt");
  TextFace& face = program_->subsystems().Text();
  edit::TEditor& e = face.editor();

  face.FindAgain(true);  // no search text yet: nothing happens
  EXPECT_EQ(e.Row(), 0u);
  EXPECT_EQ(e.Col(), 0u);

  // The find dialog, typed into and confirmed.
  testing::DialogDriver find;
  find.Expect("検索", [](testing::OpenDialog& dialog) {
    dialog.Type("犬");
    dialog.Press(VK_RETURN);
  });
  find.Run([&] { face.Find(); });
  EXPECT_EQ(e.SelText(), Sjis("犬"));
  EXPECT_EQ(e.Row(), 0u);
  face.FindAgain(true);
  EXPECT_EQ(e.Row(), 1u);
  face.FindAgain(false);
  EXPECT_EQ(e.Row(), 0u);

  // Nothing found: the message names the text.
  testing::DialogDriver none;
  none.Expect("KARVO", [](testing::OpenDialog& box) {
    EXPECT_NE(BoxText(box).find("鳥"), std::string::npos);
    box.Press(VK_RETURN);
  });
  none.Run([&] { face.SearchText({"鳥", "", edit::kSearchDown}); });

  // Replace with the question: No skips the first hit, All replaces it and the rest.
  Press('E');
  e.SetCaret(0, 0);
  testing::DialogDriver replace;
  replace.Expect("置換の確認", [](testing::OpenDialog& box) { box.Click(IDNO); });
  replace.Expect("置換の確認", [](testing::OpenDialog& box) { box.Click("全て(A)"); });
  replace.Run([&] {
    face.ReplaceWith({"猫", "ねこ", edit::kSearchDown | edit::kSearchAskEach | edit::kSearchReplaceAll});
  });
  EXPECT_EQ(e.Lines().Get(0), Sjis("猫と犬"));
  EXPECT_EQ(e.Lines().Get(1), Sjis("犬とねこ"));
  EXPECT_EQ(e.Lines().Get(2), Sjis("ねこ"));
}

TEST_F(TextFaceTest, SwitchingTheViewCodeAndBackGivesTheTextAgain) {
  Write(Doc("e.txt"), kEucWord + "\n");
  ViewWithKey("e.txt");
  TextFace& face = program_->subsystems().Text();
  EXPECT_EQ(face.CurrentViewCode(), ViewCode::kEuc);
  EXPECT_EQ(face.CurrentSaveForm(), SaveForm::kEuc);
  EXPECT_TRUE(face.MenuItemChecked("EUC"));
  face.SwitchViewCode(ViewCode::kSjis);
  EXPECT_EQ(face.editor().Lines().Get(0), kEucWord) << "the file's bytes read as Shift-JIS";
  EXPECT_EQ(face.CurrentSaveForm(), SaveForm::kSjis);
  EXPECT_TRUE(face.MenuItemChecked("S-JIS"));
  face.SwitchViewCode(ViewCode::kUtf8);
  EXPECT_EQ(face.CurrentSaveForm(), SaveForm::kUtf8);
  face.SwitchViewCode(ViewCode::kEuc);
  EXPECT_EQ(face.editor().Lines().Get(0), kSjisWord);
  EXPECT_FALSE(face.editor().Modified());
}

TEST_F(TextFaceTest, TextBeyondShiftJisOpensReadOnlyWithItsReasonAndNewTextStartsEditable) {
  Write(Doc("emoji.txt"), "\xF0\x9F\x98\x80 and \xE6\x97\xA5");
  TKVFLIST& pane = form_->ActiveList();
  pane.LoadDirectory();
  pane.LocateName("emoji.txt", false);
  TextFace& face = program_->subsystems().Text();
  testing::DialogDriver reason;
  reason.Expect("KARVO", [](testing::OpenDialog& box) {
    EXPECT_NE(BoxText(box).find("Shift-JIS"), std::string::npos);
    box.Press(VK_RETURN);
  });
  reason.Expect("KARVO", [](testing::OpenDialog& box) { box.Press(VK_RETURN); });  // E: cannot edit
  reason.Run([&] {
    EXPECT_TRUE(form_->InvokeCommand("KARVOテキストエディタ"));
    EXPECT_TRUE(face.Viewing());
    Press('E');
  });
  EXPECT_TRUE(face.Viewing());
  Press(VK_RETURN);
  EXPECT_FALSE(face.Shown()) << "Enter returns from viewing";

  EXPECT_TRUE(form_->InvokeCommand("新規テキストファイル作成"));
  EXPECT_TRUE(face.Shown());
  EXPECT_FALSE(face.Viewing());
  EXPECT_EQ(Caption(), "KARVO - 新規ファイル -");
  EXPECT_TRUE(face.MenuItemChecked("S-JIS"));
  Press(VK_ESCAPE);
  EXPECT_FALSE(face.Shown());
}

TEST_F(TextFaceTest, TheTypeFileIsMadeWithTheBuiltInTypesAndAFileOpensWithItsType) {
  EXPECT_NE(Bytes(installation_.program().File("KARVOPAD.typ")).find("TYPE3=HTML"), std::string::npos);
  TextFace& face = program_->subsystems().Text();
  ASSERT_EQ(face.TypeNames(), (std::vector<std::string>{"DEFAULT", "DELPHI", "HTML"}));
  Write(Doc("unit1.pas"), "begin end;\r\n");
  Write(Doc("page.htm"), "<p>\r\n");
  ViewWithKey("unit1.pas");
  EXPECT_EQ(face.CurrentType(), 1u);
  EXPECT_EQ(face.editor().ViewSettings().quotation, "'");
  Press(VK_RETURN);
  ViewWithKey("page.htm");
  EXPECT_EQ(face.CurrentType(), 2u);
  EXPECT_TRUE(GetMenuState(face.Menu(), face.MenuItemId("HTML"), MF_BYCOMMAND) & MF_CHECKED);
  Press(VK_RETURN);
  ViewWithKey("unit1.pas");
  face.SelectType(0);
  EXPECT_EQ(face.editor().ViewSettings().quotation, "\"");
}

// The type dialog through its buttons as a user presses them: a new type gets DEFAULT's settings, its
// details set extensions and a quotation mark, the first type cannot be deleted, another one can; the
// type file, the menu and the opening of a file follow when the dialog closes.
TEST_F(TextFaceTest, TheTypeDialogAddsDeletesAndSetsUpTypesAndTheMenuAndTypeFileFollow) {
  Write(Doc("notes.md"), "# title\r\n");
  ViewWithKey("notes.md");
  TextFace& face = program_->subsystems().Text();
  EXPECT_EQ(face.CurrentType(), 0u);
  testing::DialogDriver types;
  types.Expect("ファイルタイプ別設定", [](testing::OpenDialog& dialog) {
    SetFocus(dialog.Item(IDC_TYPES_NEW));
    dialog.Type("MARKDOWN");
    dialog.Press(VK_RETURN);  // Enter in the name adds it, the dialog stays
    ASSERT_TRUE(dialog.Shown());
    EXPECT_EQ(SendMessageW(dialog.Item(IDC_TYPES_LIST), LB_GETCOUNT, 0, 0), 4);
    dialog.Click(">> 削除");  // the new type is selected: deleted
    EXPECT_EQ(SendMessageW(dialog.Item(IDC_TYPES_LIST), LB_GETCOUNT, 0, 0), 3);
    SendMessageW(dialog.Item(IDC_TYPES_LIST), LB_SETCURSEL, 0, 0);
    dialog.Click(">> 削除");  // DEFAULT stays
    EXPECT_EQ(SendMessageW(dialog.Item(IDC_TYPES_LIST), LB_GETCOUNT, 0, 0), 3);
    SetFocus(dialog.Item(IDC_TYPES_NEW));
    dialog.Type("MD");
    dialog.Click("<< 追加");
    dialog.Click("ファイル別詳細設定");  // the new type, selected: its dialog below
    dialog.Click(IDCANCEL);              // the list stands either way
  });
  types.Expect("表示設定", [](testing::OpenDialog& dialog) {
    EXPECT_EQ(dialog.Text(IDC_VIEW_EXTENSIONS), "");  // a copy of DEFAULT
    SetFocus(dialog.Item(IDC_VIEW_EXTENSIONS));
    dialog.Type("md, markdown");
    SetWindowTextW(dialog.Item(IDC_VIEW_QUOTE), L"`");
    dialog.Click(IDOK);
  });
  types.Run([&] { face.EditTypes(); });
  EXPECT_EQ(face.TypeNames(), (std::vector<std::string>{"DEFAULT", "DELPHI", "HTML", "MD"}));
  EXPECT_NE(Bytes(installation_.program().File("KARVOPAD.typ")).find("TYPE4=MD"), std::string::npos);
  EXPECT_NE(face.MenuItemId("MD"), 0u);
  EXPECT_EQ(face.MenuItemId("MARKDOWN"), 0u);
  Press(VK_RETURN);
  ViewWithKey("notes.md");
  EXPECT_EQ(face.CurrentType(), 3u);
  EXPECT_EQ(face.editor().ViewSettings().quotation, "`");
  EXPECT_EQ(face.editor().ViewSettings().extensions, (std::vector<std::string>{".MD", ".MARKDOWN"}));
}

TEST_F(TextFaceTest, TheViewSettingsDialogRefusesABadNumberAndCancelKeepsTheSettings) {
  Write(Doc("a.txt"), "x\r\n");
  ViewWithKey("a.txt");
  TextFace& face = program_->subsystems().Text();
  const edit::TEditorProp before = face.editor().ViewSettings();
  testing::DialogDriver types;
  types.Expect("ファイルタイプ別設定", [](testing::OpenDialog& dialog) {
    dialog.Click("ファイル別詳細設定");
    dialog.Click(IDOK);
  });
  types.Expect("表示設定", [](testing::OpenDialog& dialog) {
    SetWindowTextW(dialog.Item(IDC_VIEW_TAB), L"-4");
    dialog.Click(IDOK);  // refused with a message (answered below); the dialog stays
    ASSERT_TRUE(dialog.Shown());
    SetWindowTextW(dialog.Item(IDC_VIEW_EXTENSIONS), L".txt");
    dialog.Click(IDCANCEL);
  });
  types.Expect("KARVO", [](testing::OpenDialog& box) { box.Press(VK_RETURN); });
  types.Run([&] { face.EditTypes(); });
  EXPECT_EQ(face.editor().ViewSettings(), before);
}

TEST_F(TextFaceTest, AKeyMacroRecordsTypedKeysPlaysThemAndSurvivesSaveAndLoad) {
  Write(Doc("m.txt"), "\r\n");
  ViewWithKey("m.txt");
  TextFace& face = program_->subsystems().Text();
  Press('E');
  Press(VK_F1, true);  // Shift+F1: "キー操作の記録・再生"
  EXPECT_TRUE(face.MacroRecording());
  EXPECT_EQ(Caption(), "記録中");
  Press('A');
  Press('B');
  Press(VK_RETURN);
  Press(VK_F1, true);
  EXPECT_FALSE(face.MacroRecording());
  EXPECT_EQ(face.editor().Lines().Get(0), "ab");
  Press(VK_F2, true);  // Shift+F2: play
  EXPECT_EQ(face.editor().Lines().Get(1), "ab");
  ASSERT_TRUE(face.SaveMacro());
  const std::vector<MacroStep> recorded = face.Macro();
  face.ToggleMacroRecording();
  face.ToggleMacroRecording();  // an empty recording
  EXPECT_TRUE(face.Macro().empty());
  ASSERT_TRUE(face.LoadMacro());
  EXPECT_EQ(face.Macro(), recorded);
  face.editor().SetModified(false);
}

TEST_F(TextFaceTest, TheKeyDialogGivesACommandAKeyAndTheMenuAndEditKeyDatFollow) {
  Write(Doc("k.txt"), "x\r\n");
  ViewWithKey("k.txt");
  TextFace& face = program_->subsystems().Text();
  testing::DialogDriver keys;
  keys.Expect("キー入力設定", [](testing::OpenDialog& dialog) {
    dialog.Type("Q");  // the key list has the focus
    dialog.Click(IDC_KEYS_CTRL);
    const HWND commands = dialog.Item(IDC_KEYS_COMMAND);
    EXPECT_EQ(SendMessageW(commands, CB_GETCURSEL, 0, 0), 0) << "Ctrl+Q runs nothing yet: なし";
    SendMessageW(commands, CB_SETCURSEL, 6, 0);  // "検索"
    SendMessageW(dialog.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_KEYS_COMMAND, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(commands));
    dialog.Click(IDOK);
  });
  keys.Run([&] { EXPECT_TRUE(face.EditKeys()); });
  EXPECT_EQ(face.EditorKeys()[5], (EditorKey{"検索", 'Q', kEditorKeyCtrl}));
  EXPECT_EQ(face.MenuItemCaption(face.MenuItemId("検索(&F)")), "検索(&F)\tCtrl+Q");
  const std::string stored = Bytes(installation_.program().File("EditKey.Dat"));
  ASSERT_EQ(stored.size(), 1320u);
  EXPECT_EQ(stored[5 * 60 + 56], 'Q');

  // The new key opens the find dialog.
  testing::DialogDriver find;
  find.Expect("検索", testing::PressEscape());
  find.Run([&] { Press('Q', false, true); });
}

// Printing through the print settings and the system's print dialog reaches the printer: Esc in the
// system's dialog prints nothing, Enter prints one page for a short text and one page per page of lines for a long one,
// titled with the file.
TEST_F(TextFaceTest, PrintingGoesThroughThePrintDialogToThePrinterPageByPage) {
  testing::SpooledPrinter printer(folder_.File("job.ps"));
  ASSERT_TRUE(printer.ready()) << printer.problem() << " (scripts/lib.sh karvo_start_printer sets one up)";
  Write(Doc("short.txt"), "one line\r\n");
  std::string lines;
  for (int i = 1; i <= 400; ++i) lines += "line " + std::to_string(i) + "\r\n";
  Write(Doc("long.txt"), lines);
  TextFace& face = program_->subsystems().Text();
  auto print_item = [&] { SendMessageW(form_->hwnd(), WM_COMMAND, face.MenuItemId("印刷(&P)..."), 0); };

  ViewWithKey("short.txt");
  ASSERT_NE(face.MenuItemId("印刷(&P)..."), 0u);
  const std::string settings_file = PrintSettingsPath(Locations().program_path);
  testing::DialogDriver cancelled;
  cancelled.Expect("印刷の設定", [](testing::OpenDialog& dialog) { dialog.Press(VK_RETURN); });
  cancelled.Expect("印刷", testing::PressEscape());
  cancelled.Run(print_item);
  EXPECT_EQ(printer.Job(), "") << "cancelled: nothing printed";
  EXPECT_FALSE(SystemFileSystem().ReadFile(settings_file)) << "unchanged settings are not written";

  // A header typed in the print settings is printed and kept beside the program for the next start.
  testing::DialogDriver short_job;
  short_job.Expect("印刷の設定", [](testing::OpenDialog& dialog) {
    SetFocus(dialog.Item(IDC_PRINT_HEADER));
    dialog.Press('A', false, true);
    dialog.Type("Karvo %p");
    dialog.Press(VK_RETURN);
  });
  short_job.Expect("印刷", [](testing::OpenDialog& dialog) { dialog.Press(VK_RETURN); });
  short_job.Run(print_item);
  EXPECT_EQ(printer.PageCount(), 1);
  EXPECT_NE(printer.Job().find("%%Pages: 1"), std::string::npos);
  EXPECT_NE(printer.Job().find("short.txt"), std::string::npos) << "the job is titled with the file";
  EXPECT_EQ(IniDocument::Parse(SystemFileSystem().ReadFile(settings_file).value_or(""))
                .Get(kPrintSettingsSection, kPrintSettingsKey),
            "1,10,36,8:Karvo %p6:- %p -");
  EXPECT_NE(settings_file.find("\\karvoini"), std::string::npos) << settings_file;
  Press(VK_ESCAPE);

  // 400 lines at 10 points fill five to eight pages of A4 or Letter inside half-inch margins.
  ViewWithKey("long.txt");
  testing::DialogDriver long_job;
  long_job.Expect("印刷の設定", [](testing::OpenDialog& dialog) { dialog.Press(VK_RETURN); });
  long_job.Expect("印刷", [](testing::OpenDialog& dialog) { dialog.Press(VK_RETURN); });
  long_job.Run(print_item);
  const int pages = printer.PageCount();
  EXPECT_GE(pages, 5);
  EXPECT_LE(pages, 8);
  EXPECT_NE(printer.Job().find("%%Pages: " + std::to_string(pages)), std::string::npos);
}

}  // namespace
}  // namespace karvo
