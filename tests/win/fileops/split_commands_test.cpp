// "ファイル分割" and "ファイル結合" in the program as karvo.exe wires it, through their real dialogs, on
// real files: the six sizes and the typed size, pieces of an exact multiple and of a small file, the
// destination when only the active pane can be written, more than 1000 pieces joined back by number, the
// proposed names, a broken series, cancel during both commands, a join that fails part-way; and pieces
// that fill up across short reads.
#include "karvo/fileops/win/split_commands.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "karvo/common/win/copy_panel.h"
#include "karvo/fileops/split_rules.h"
#include "karvo/fileops/win/file_copier.h"
#include "karvo/fileops/win/file_operation.h"
#include "karvo/fileops/win/win_sel_dialog_ids.h"
#include "karvo/fileops/win/win_sel_split_ids.h"
#include "karvo/main/win/main_form.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"
#include "tests/win/fileops/real_files.h"

namespace karvo {
namespace {

using namespace testing;
using Script = DialogDriver::Script;

// Bytes that differ from piece to piece, so that a piece joined in the wrong place shows.
std::string Pattern(size_t size, unsigned seed = 1) {
  std::string text(size, '\0');
  uint32_t x = seed * 2654435761u | 1;
  for (char& c : text) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return text;
}

// The whole file (Read gives its first 64 KB).
std::string Whole(const std::string& path) {
  HANDLE file = CreateFileW(W(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<none>";
  std::string content(static_cast<size_t>(SizeOf(path)), '\0');
  DWORD read = 0;
  ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
  CloseHandle(file);
  content.resize(read);
  return content;
}

// Answers TWinSel: the destination (0 the first choice, 1 the second) by the arrow keys, the piece size
// typed into the size box when given, then Enter.
Script Destination(int choice, std::string typed_size = {}) {
  return [choice, typed_size](OpenDialog& dialog) {
    if (choice == 1) dialog.Press(VK_DOWN);
    if (!typed_size.empty()) {
      // Tab to the sizes, Tab to the box (which selects its text), then the size.
      dialog.Press(VK_TAB);
      dialog.Press(VK_TAB);
      EXPECT_EQ(dialog.Focus(), dialog.Item(IDC_SPLIT_DIGITS));
      dialog.Type(typed_size);
    }
    dialog.Press(VK_RETURN);
  };
}

// A script that checks the proposed name and answers with `typed` (Enter alone keeps the proposal).
Script NameAnswer(std::string proposal, std::string typed = {}) {
  return [proposal, typed](OpenDialog& dialog) {
    EXPECT_EQ(dialog.FocusText(), proposal);
    if (!typed.empty()) {
      SendMessageW(dialog.Focus(), EM_SETSEL, 0, -1);
      dialog.Type(typed);
    }
    dialog.Press(VK_RETURN);
  };
}

class SplitCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    MakeFolder(src_);
    MakeFolder(dst_);
  }
  void TearDown() override { program_.reset(); }

  std::string Src(std::string_view name) const { return src_ + "\\" + std::string(name); }
  std::string Dst(std::string_view name) const { return dst_ + "\\" + std::string(name); }
  // The program with the source folder on the left (active) and the destination on the right.
  void Start() {
    program_ =
        std::make_unique<RunningProgram>(prompter_, installation_.registry(), std::vector<std::string>{src_, dst_});
    ASSERT_TRUE(program_->created());
    form_ = &program_->form();
    operations_ = dynamic_cast<FileOperationCommands*>(program_->roles().file_operations);
    ASSERT_NE(operations_, nullptr);
  }
  TKVFLIST& Left() { return form_->Pane(PaneSide::kLeft); }
  void Mark(const std::vector<std::string>& names) {
    Left().LoadDirectory();
    Left().ClearMarks();
    for (const std::string& name : names) {
      Left().LocateName(name, false);
      ASSERT_EQ(Left().CursorItem()->Name(), name);
      Left().SetMark(Left().Cursor, true);
    }
  }
  void Cursor(const std::string& name) {
    Left().LoadDirectory();
    Left().ClearMarks();
    Left().LocateName(name, false);
    ASSERT_EQ(Left().CursorItem()->Name(), name);
  }
  // Runs a command whose dialogs are answered in turn.
  void Run(std::string_view command, std::vector<std::pair<std::string, Script>> dialogs) {
    DialogDriver driver;
    for (auto& [caption, script] : dialogs) driver.Expect(caption, script);
    driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand(command)); });
    EXPECT_FALSE(operations_->OperationBusy());
  }
  void Split(const std::string& name, Script destination) {
    Cursor(name);
    Run("ファイル分割", {{"ファイルの分割", std::move(destination)}});
  }
  bool Logged(const std::string& line) {
    for (size_t i = 0; i < form_->Log().LineCount(); ++i)
      if (form_->Log().Line(i) == AsLogShows(line)) return true;
    return false;
  }
  std::vector<std::string> Pieces(const std::string& folder) {
    std::vector<std::string> names = Names(folder);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return name.find("__") == std::string::npos; }),
                names.end());
    return names;
  }

  TestInstallation installation_{"split-test"};
  TempFolder folder_;
  std::string src_ = folder_.File("src");
  std::string dst_ = folder_.File("dst");
  ScriptedPrompter prompter_;
  std::unique_ptr<RunningProgram> program_;
  TKVFORM* form_ = nullptr;
  FileOperationCommands* operations_ = nullptr;
};

TEST_F(SplitCommandsTest, TheStoredSizeMakesPiecesOfThatSizeInTheOppositePaneAndTheLogNamesEach) {
  const uint64_t piece = 1'457'152;  // "1440KB"
  const std::string data = Pattern(2 * piece + 100);
  MakeFile(Src("data.bin"), data);
  Start();
  form_->Settings().key_info.clear_marks = true;
  Left().LoadDirectory();
  Left().LocateName("data.bin", false);
  Left().SetMark(Left().Cursor, true);
  Run("ファイル分割", {{"ファイルの分割", [](OpenDialog& dialog) {
                          // The defaults: "1440KB" chosen and its size in the box, with separators.
                          EXPECT_EQ(dialog.Text(IDC_WINSEL_DEST0), "反対のウィンドウ");
                          EXPECT_EQ(dialog.Text(IDC_WINSEL_DEST0 + 1), "現在のウィンドウ");
                          EXPECT_EQ(SendMessageW(dialog.Item(IDC_SPLIT_SIZE0 + 3), BM_GETCHECK, 0, 0), BST_CHECKED);
                          EXPECT_EQ(dialog.Text(IDC_SPLIT_DIGITS), "1,423");
                          dialog.Press(VK_RETURN);
                        }}});
  EXPECT_EQ(Pieces(dst_), (std::vector<std::string>{"data.000__bin", "data.001__bin", "data.002__bin"}));
  EXPECT_EQ(SizeOf(Dst("data.000__bin")), piece);
  EXPECT_EQ(SizeOf(Dst("data.001__bin")), piece);
  EXPECT_EQ(Whole(Dst("data.000__bin")) + Whole(Dst("data.001__bin")) + Whole(Dst("data.002__bin")), data);
  EXPECT_TRUE(Logged("[:分割:] " + Src("data.bin")));
  EXPECT_TRUE(Logged("→" + Dst("data.002__bin") + "...[完了]"));
  EXPECT_EQ(form_->Log().Line(form_->Log().LineCount() - 1), "Ready.");
  EXPECT_EQ(Left().MarkCount(), 0);  // "MarkDel"
  EXPECT_TRUE(prompter_.asked().empty());
}

TEST_F(SplitCommandsTest, ChosenAndTypedSizesAreStoredAndAnExactMultipleEndsInAnEmptyPiece) {
  MakeFile(Src("exact.txt"), Pattern(2048));
  MakeFile(Src("small.txt"), Pattern(10));
  MakeFile(Src("empty.txt"), "");
  Start();
  // A size chosen from the list fills the box; a typed one (with separators) is what counts.
  Cursor("small.txt");
  Run("ファイル分割", {{"ファイルの分割", [](OpenDialog& dialog) {
                          dialog.Click("650MB");
                          EXPECT_EQ(dialog.Text(IDC_SPLIT_DIGITS), "665,600");
                          dialog.Click(IDOK);
                        }}});
  EXPECT_EQ(form_->Settings().info.split_pos, 4);
  EXPECT_EQ(form_->Settings().info.split_size_kb, 665600);
  EXPECT_EQ(Pieces(dst_), std::vector<std::string>{"small.000__txt"});  // one piece 000
  EXPECT_EQ(Whole(Dst("small.000__txt")), Whole(Src("small.txt")));

  Split("exact.txt", Destination(0, "1"));
  EXPECT_EQ(form_->Settings().info.split_size_kb, 1);
  EXPECT_EQ(SizeOf(Dst("exact.000__txt")), 1024u);
  EXPECT_EQ(SizeOf(Dst("exact.001__txt")), 1024u);
  ASSERT_TRUE(Exists(Dst("exact.002__txt")));  // the exact multiple's last piece is empty
  EXPECT_EQ(SizeOf(Dst("exact.002__txt")), 0u);
  EXPECT_FALSE(Exists(Dst("exact.003__txt")));

  Split("empty.txt", Destination(0, "1,0"));
  EXPECT_EQ(form_->Settings().info.split_size_kb, 10);
  EXPECT_EQ(SizeOf(Dst("empty.000__txt")), 0u);
  EXPECT_FALSE(Exists(Dst("empty.001__txt")));

  // A box that holds no size keeps the dialog open with a message; the stored size stays.
  Cursor("small.txt");
  Run("ファイル分割", {{"ファイルの分割", [](OpenDialog& dialog) {
                          dialog.Press(VK_TAB);
                          dialog.Press(VK_TAB);
                          dialog.Type("0");
                          dialog.Press(VK_RETURN);
                          EXPECT_TRUE(dialog.Shown());
                          dialog.Press(VK_ESCAPE);
                        }}});
  ASSERT_EQ(prompter_.asked().size(), 1u);
  EXPECT_EQ(prompter_.asked()[0].text, splitting::kBadPieceSize);
  EXPECT_EQ(form_->Settings().info.split_size_kb, 10);
}

TEST_F(SplitCommandsTest, TheSecondChoiceWritesIntoTheActivePaneAndASingleChoiceNamesItsOwnFolder) {
  MakeFile(Src("a.txt"), Pattern(1500));
  Start();
  Split("a.txt", Destination(1, "1"));
  EXPECT_EQ(Pieces(src_), (std::vector<std::string>{"a.000__txt", "a.001__txt"}));
  EXPECT_TRUE(Pieces(dst_).empty());

  // The opposite pane's drive is a CD: only the active pane is offered, and it is what the choice writes.
  struct OnlyActive final : PaneDrives {
    explicit OnlyActive(MainContext& form) : form(form) {}
    bool PaneDriveWritable(const TKVFLIST& pane) const override { return &pane == &form.ActiveList(); }
    MainContext& form;
  } drives{*form_};
  SplitCommands split(*form_, prompter_, operations_->Engine(), drives);
  for (const std::string& name : Pieces(src_)) DeleteFileW(W(Src(name)).c_str());
  Cursor("a.txt");
  DialogDriver driver;
  driver.Expect("ファイルの分割", [](OpenDialog& dialog) {
    EXPECT_EQ(dialog.Text(IDC_WINSEL_DEST0), "現在のウィンドウ");
    EXPECT_FALSE(IsWindowVisible(dialog.Item(IDC_WINSEL_DEST0 + 1)));
    dialog.Press(VK_RETURN);
  });
  driver.Run([&] { split.SplitFile(); });
  EXPECT_EQ(Pieces(src_), (std::vector<std::string>{"a.000__txt", "a.001__txt"}));
  EXPECT_TRUE(Pieces(dst_).empty());
}

TEST_F(SplitCommandsTest, MoreThan1000PiecesGetLongerNumbersAndJoinBackByNumber) {
  const std::string data = Pattern(1001 * 1024 + 7);
  MakeFile(Src("big.dat"), data);
  Start();
  Split("big.dat", Destination(0, "1"));
  const std::vector<std::string> pieces = Pieces(dst_);
  ASSERT_EQ(pieces.size(), 1002u);
  EXPECT_TRUE(Exists(Dst("big.999__dat")));
  EXPECT_TRUE(Exists(Dst("big.1001__dat")));
  EXPECT_EQ(SizeOf(Dst("big.1001__dat")), 7u);

  // Join them back from the right pane, sorted by name ("big.1000__dat" before "big.101__dat"), into the
  // left pane's folder under the proposed name.
  form_->ActivatePane(PaneSide::kRight);
  TKVFLIST& right = form_->Pane(PaneSide::kRight);
  right.LoadDirectory();
  for (int i = 0; i < right.Count(); ++i)
    if (!right.Item(i).IsParent()) right.SetMark(i, true);
  DeleteFileW(W(Src("big.dat")).c_str());
  Run("ファイル結合", {{"ファイルの結合", Destination(0)}, {"結合後の名称", NameAnswer("big.dat")}});
  EXPECT_EQ(Whole(Src("big.dat")), data);
  EXPECT_FALSE(Exists(Src("Bremo.$$_")));
  EXPECT_TRUE(Logged("[:結合:] " + Src("big.dat")));
  EXPECT_TRUE(Logged("→" + Dst("big.1001__dat") + "...[完了]"));
  EXPECT_TRUE(prompter_.asked().empty());  // an unbroken series is not asked about
}

TEST_F(SplitCommandsTest, AJoinProposesTheNameAfterTheMarkOrDollarsAndReplacesAnExistingFile) {
  MakeFile(Src("a.000__txt"), "first ");
  MakeFile(Src("a.001__txt"), "second");
  MakeFile(Src("x.bin"), "x");
  MakeFile(Src("y.bin"), "y");
  MakeFile(Dst("a.txt"), "old", FILE_ATTRIBUTE_READONLY);
  Start();
  Mark({"a.000__txt", "a.001__txt"});
  Run("ファイル結合", {{"ファイルの結合", Destination(0)}, {"結合後の名称", NameAnswer("a.txt")}});
  EXPECT_EQ(Whole(Dst("a.txt")), "first second");
  EXPECT_EQ(Names(dst_), std::vector<std::string>{"a.txt"});  // no temporary file left

  // Entries without the mark propose "$$$"; a typed name is taken.
  Mark({"y.bin", "x.bin"});
  Run("ファイル結合", {{"ファイルの結合", Destination(1)}, {"結合後の名称", NameAnswer("x.$$$", "xy.bin")}});
  EXPECT_EQ(Whole(Src("xy.bin")), "xy");  // pane order
  EXPECT_TRUE(prompter_.asked().empty());

  // Cancel at the name ends the command.
  Mark({"x.bin"});
  Run("ファイル結合", {{"ファイルの結合", Destination(0)}, {"結合後の名称", PressEscape()}});
  EXPECT_FALSE(Exists(Dst("x.$$$")));
}

TEST_F(SplitCommandsTest, ABrokenSeriesIsAskedAboutFirst) {
  MakeFile(Src("a.000__txt"), "0");
  MakeFile(Src("a.002__txt"), "2");
  Start();
  Mark({"a.000__txt", "a.002__txt"});
  prompter_.Then(PromptAnswer::Cancel);
  Run("ファイル結合", {});
  ASSERT_EQ(prompter_.asked().size(), 1u);
  EXPECT_EQ(prompter_.asked()[0].text, "分割ファイル a.001__txt がありません。\r\nこのまま結合しますか？");
  EXPECT_FALSE(Exists(Dst("a.txt")));
  prompter_.Then(PromptAnswer::Ok);
  Run("ファイル結合", {{"ファイルの結合", Destination(0)}, {"結合後の名称", NameAnswer("a.txt")}});
  EXPECT_EQ(Whole(Dst("a.txt")), "02");
}

TEST_F(SplitCommandsTest, AJoinThatFailsPartWayLeavesNoTemporaryFileAndTheOldFileWhole) {
  MakeFile(Src("a.000__txt"), "first");
  MakeFile(Src("a.001__txt"), "second");
  MakeFile(Dst("a.txt"), "old");
  Start();
  Mark({"a.000__txt", "a.001__txt"});
  // The second piece is held open by someone who lets no one read it.
  HANDLE held = CreateFileW(W(Src("a.001__txt")).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Run("ファイル結合", {{"ファイルの結合", Destination(0)}, {"結合後の名称", NameAnswer("a.txt")}});
  CloseHandle(held);
  EXPECT_EQ(Names(dst_), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(Whole(Dst("a.txt")), "old");
  EXPECT_TRUE(Logged("→" + Src("a.000__txt") + "...[完了]"));
  EXPECT_TRUE(Logged("→" + Src("a.001__txt") + "...[失敗]"));
  ASSERT_EQ(prompter_.asked().size(), 1u);
  EXPECT_EQ(prompter_.asked()[0].text, "ファイル " + Src("a.001__txt") + " は開けません");

  // A piece that cannot be created ends the split with its message; the pieces before it stay.
  MakeFile(Src("b.txt"), Pattern(3000));
  MakeFolder(Dst("b.001__txt"));  // a folder of the piece's name
  Split("b.txt", Destination(0, "1"));
  EXPECT_EQ(SizeOf(Dst("b.000__txt")), 1024u);
  EXPECT_FALSE(Exists(Dst("b.002__txt")));
  EXPECT_TRUE(Logged("→" + Dst("b.001__txt") + "...[失敗]"));
  EXPECT_EQ(prompter_.asked().back().text, "ファイル " + Dst("b.001__txt") + " を作成できません");

  // A join named as its own temporary file keeps the file of that name as it was.
  MakeFile(Dst("Bremo.$$_"), "mine");
  Mark({"a.000__txt", "a.001__txt"});
  Run("ファイル結合", {{"ファイルの結合", Destination(0)}, {"結合後の名称", NameAnswer("a.txt", "Bremo.$$_")}});
  EXPECT_EQ(Whole(Dst("Bremo.$$_")), "mine");
  EXPECT_EQ(prompter_.asked().back().text, "ファイル " + Dst("Bremo.$$_") + " を作成できません");
}

TEST_F(SplitCommandsTest, CancelStopsASplitWithoutAPartialPieceAndAJoinWithoutTouchingTheTarget) {
  constexpr uint64_t kSize = 1ull << 30;
  MakeLargeFile(Src("big.bin"), kSize, "end");
  Start();
  const auto cancel_midway = [&] {
    return std::make_unique<TickAction>([&] {
      CopyPanel* panel = operations_->Engine().Panel();
      if (!operations_->Engine().Running() || !panel || panel->FileProgress() < 10) return false;
      PressKey(VK_ESCAPE, false, false, form_->hwnd(), program_->Preview());  // Esc cancels
      return true;
    });
  };
  auto cancel = cancel_midway();
  Split("big.bin", Destination(0, "102,400"));  // pieces of 100 MB
  ASSERT_TRUE(cancel->finished()) << "the split ended before it could be cancelled";
  cancel.reset();
  const std::vector<std::string> pieces = Pieces(dst_);
  ASSERT_FALSE(pieces.empty());
  EXPECT_LT(pieces.size(), 11u);
  for (const std::string& name : pieces) EXPECT_EQ(SizeOf(Dst(name)), 100ull << 20) << name;
  EXPECT_TRUE(Logged("→" + Dst(splitting::PieceName("big.bin", pieces.size())) + "...[中止]"));
  EXPECT_EQ(operations_->Engine().Panel()->CancelCaption(), "中止");

  // Two large pieces joined over an existing file: a cancel leaves it and no temporary file.
  for (const std::string& name : pieces) DeleteFileW(W(Dst(name)).c_str());
  MakeLargeFile(Src("j.000__bin"), 600ull << 20, "a");
  MakeLargeFile(Src("j.001__bin"), 600ull << 20, "b");
  MakeFile(Dst("j.bin"), "old j");
  Mark({"j.000__bin", "j.001__bin"});
  cancel = cancel_midway();
  Run("ファイル結合", {{"ファイルの結合", Destination(0)}, {"結合後の名称", NameAnswer("j.bin")}});
  ASSERT_TRUE(cancel->finished()) << "the join ended before it could be cancelled";
  EXPECT_EQ(Names(dst_), std::vector<std::string>{"j.bin"});
  EXPECT_EQ(Whole(Dst("j.bin")), "old j");
  EXPECT_TRUE(prompter_.asked().empty());
}

// A network drive or a pipe may answer a read with less than asked before the end: a piece still fills
// up, and only the end of the source makes one come out short.
TEST(SplitStreamTest, PiecesFillUpAcrossShortReadsAndOnlyTheEndCutsOneShort) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
  const std::string data = Pattern(2500);
  std::thread writer([&] {
    for (size_t at = 0; at < data.size(); at += 97) {
      DWORD written = 0;
      WriteFile(write_end, data.data() + at, static_cast<DWORD>(std::min<size_t>(97, data.size() - at)), &written,
                nullptr);
      Sleep(1);
    }
    CloseHandle(write_end);
  });
  TempFolder folder;
  CopyBuffer buffer(1 << 20);
  CopyProgress progress;
  std::vector<uint64_t> sizes;
  std::string joined;
  for (int piece = 0; piece < 5; ++piece) {
    const std::string path = folder.File("piece" + std::to_string(piece));
    win::UniqueFile to = CreateTargetFile(path, false);
    uint64_t copied = 0;
    ASSERT_EQ(CopyStream(read_end, to.get(), buffer, progress, 1000, copied), CopyResult::kCopied);
    to.reset();
    sizes.push_back(copied);
    joined += Whole(path);
    if (copied < 1000) break;
  }
  writer.join();
  CloseHandle(read_end);
  EXPECT_EQ(sizes, (std::vector<uint64_t>{1000, 1000, 500}));
  EXPECT_EQ(joined, data);
}

}  // namespace
}  // namespace karvo
