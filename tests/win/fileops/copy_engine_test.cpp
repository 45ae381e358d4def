// The copy engine in the program as karvo.exe wires it, on real folders: a tree with hidden, read-only
// and non-Shift-JIS names and a path over 260 characters; the conflict dialog's answers, once per job;
// the same folder; cancel during a large file and a read failure (no partial target, the old target
// kept, a move's failed source kept); moves within and across volumes; ten queued jobs; the
// synchronisation job; a 5 GB file; reads that come short before the end; a folder into itself; the
// typed destination; deleting.
#include "karvo/fileops/win/copy_engine.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "karvo/common/win/copy_panel.h"
#include "karvo/fileops/copy_rules.h"
#include "karvo/fileops/win/file_copier.h"
#include "karvo/fileops/win/file_operation.h"
#include "karvo/main/win/main_form.h"
#include "karvo/settings/history_file.h"
#include "platform/win/wide.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"
#include "tests/win/fileops/real_files.h"

namespace karvo {
namespace {

using namespace testing;

// Single digits, so f0.txt–f9.txt sort in the same order as they are numbered.
std::string NumberedFile(int i) {
  std::string name = "f";
  name.append(std::to_string(i)).append(".txt");
  return name;
}

// Members are initialised in declaration order: installation_ and folder_ come first, because the
// src_ and dst_ initialisers create folders inside folder_.
class CopyEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { installation_.Settle(); }
  // The program is closed before the other volume's tree is removed.
  void TearDown() override {
    program_.reset();
    if (!other_volume_.empty()) testing::RemoveTree(other_volume_);
  }
  std::string Src(std::string_view name = {}) const { return name.empty() ? src_ : src_ + "\\" + std::string(name); }
  std::string Dst(std::string_view name = {}) const { return name.empty() ? dst_ : dst_ + "\\" + std::string(name); }
  // The program with the source folder on the left (active) and the destination on the right.
  void Start(std::string destination = {}) {
    // An empty argument keeps dst_; the long-path test lengthens src_ and dst_ before Start, so
    // the panes open on those deep folders.
    dst_ = destination.empty() ? dst_ : destination;
    program_ = std::make_unique<testing::RunningProgram>(prompter_, installation_.registry(),
                                                         std::vector<std::string>{src_, dst_});
    ASSERT_TRUE(program_->created());
    form_ = &program_->form();
    operations_ = dynamic_cast<FileOperationCommands*>(program_->roles().file_operations);
    ASSERT_NE(operations_, nullptr);
  }
  // A destination on another drive letter: another volume for the engine.
  std::string OtherVolume() {
    // Uses a drive letter other than the temp folder's, Z unless the temp path is on Z, and clears
    // any earlier run's tree. The path is recorded so TearDown removes it.
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    const std::string other = win::Utf8(temp)[0] == 'Z' ? "C:\\copy-engine-other" : "Z:\\tmp\\copy-engine-other";
    testing::RemoveTree(other);
    MakeFolder(other);
    other_volume_ = other;
    return other;
  }
  TKVFLIST& Left() { return form_->Pane(PaneSide::kLeft); }
  // The listing is reloaded first so that files made after Start are seen. Each name is found by
  // moving the cursor to it, then the entry under the cursor is marked.
  void Mark(std::vector<std::string> names) {
    Left().LoadDirectory();
    for (const std::string& name : names) {
      Left().LocateName(name, false);
      Left().SetMark(Left().Cursor, true);
    }
  }
  CopyEngine& Engine() { return operations_->Engine(); }
  // Polls until no operation is busy, pumping messages in 30 ms steps through the program's
  // preview so that its dialogs, timers and copy panel keep running. The default limit is 120 s;
  // GetTickCount64 keeps the deadline from wrapping.
  void WaitForJobs(int timeout_ms = 120000) {
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(timeout_ms);
    while (operations_->OperationBusy() && GetTickCount64() < until) testing::PumpMessages(30, program_->Preview());
    EXPECT_FALSE(operations_->OperationBusy()) << "the copy jobs did not end";
  }
  // Runs a command whose destination dialog is answered with Enter, then the conflict dialogs as given.
  void RunCommand(std::string_view command,
                  std::vector<std::pair<std::string, testing::DialogDriver::Script>> more = {}) {
    testing::DialogDriver driver;
    // Copy and move first ask for a destination; Enter with nothing typed accepts what that dialog
    // shows.
    if (command == "ファイルのコピー" || command == "ファイルの移動")
      driver.Expect(std::string(command), testing::TypeAndEnter(""));
    // Each further dialog is matched by its caption, which for a conflict is the file's name, such
    // as "a.txt".
    for (auto& [caption, script] : more) driver.Expect(caption, script);
    // The command runs and its jobs finish inside driver.Run, so every dialog opened on the way is
    // answered by its script.
    driver.Run([&] {
      EXPECT_TRUE(form_->InvokeCommand(command));
      WaitForJobs();
    });
  }
  // Clicks the button whose caption is the given text, then OK; a missing button fails the script.
  static testing::DialogDriver::Script Choose(std::string caption) {
    return [caption](testing::OpenDialog& dialog) {
      HWND choice = FindWindowExW(dialog.hwnd(), nullptr, L"Button", win::Wide(caption).c_str());
      ASSERT_NE(choice, nullptr) << caption;
      SendMessageW(choice, BM_CLICK, 0, 0);
      dialog.Click(IDOK);
    };
  }
  std::vector<std::string> Log() {
    std::vector<std::string> lines;
    for (size_t i = 0; i < form_->Log().LineCount(); ++i) lines.push_back(form_->Log().Line(i));
    return lines;
  }
  // Lines are compared in the form the log shows them, through AsLogShows.
  bool Logged(const std::string& line) {
    const std::vector<std::string> lines = Log();
    return std::find(lines.begin(), lines.end(), AsLogShows(line)) != lines.end();
  }

  testing::TestInstallation installation_{"copy-engine-test"};
  testing::TempFolder folder_;
  std::string src_ = [this] {
    MakeFolder(folder_.File("src"));
    return folder_.File("src");
  }();
  std::string dst_ = [this] {
    MakeFolder(folder_.File("dst"));
    return folder_.File("dst");
  }();
  std::string other_volume_;
  testing::ScriptedPrompter prompter_;
  std::unique_ptr<testing::RunningProgram> program_;
  TKVFORM* form_ = nullptr;
  FileOperationCommands* operations_ = nullptr;
};

TEST_F(CopyEngineTest, ATreeWithHiddenReadOnlyUnicodeAndLongPathsCopiesWholeWithTimesAndAttributes) {
  MakeFolder(Src("tree"));
  MakeFolder(Src("tree\\sub"));
  MakeFile(Src("tree\\ro.txt"), "read only", FILE_ATTRIBUTE_READONLY);
  MakeFile(Src("tree\\sub\\hidden.txt"), "hidden", FILE_ATTRIBUTE_HIDDEN);
  const std::string unicode = "名前\xF0\x9F\x99\x82\xED\x95\x9C.txt";  // an emoji and Hangul: no Shift-JIS form
  MakeFile(Src(unicode), "unicode");
  std::string deep = "tree";
  // Adds 40-character folders until the source path reaches 300 characters, past the 260-character
  // limit.
  while (Src(deep).size() < 300) {
    deep += "\\" + std::string(40, 'd');
    MakeFolder(Src(deep));
  }
  MakeFile(Src(deep + "\\long.txt"), "long path");
  SetWriteTime(Src("tree\\sub\\hidden.txt"), 130'000'000'123'456'789ull);
  Start();
  Mark({"tree", unicode});
  // Made top-most before the copy so the check below shows the job undid it.
  SetWindowPos(form_->hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RunCommand("ファイルのコピー");
  // A job takes the window out of the top-most band.
  EXPECT_EQ(GetWindowLongW(form_->hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

  EXPECT_EQ(Read(Dst("tree\\ro.txt")), "read only");
  EXPECT_EQ(Attributes(Dst("tree\\ro.txt")) & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Read(Dst("tree\\sub\\hidden.txt")), "hidden");
  EXPECT_EQ(Attributes(Dst("tree\\sub\\hidden.txt")) & FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(WriteTime(Dst("tree\\sub\\hidden.txt")), 130'000'000'123'456'789ull);
  EXPECT_EQ(Read(Dst(unicode)), "unicode");
  EXPECT_EQ(Read(Dst(deep + "\\long.txt")), "long path");
  EXPECT_TRUE(Logged("[:複写:] tree\\ro.txt ... [完了]"));
  // Four files: ro.txt, hidden.txt, long.txt and the Unicode one.
  EXPECT_TRUE(Logged("4　個のファイルをコピーしました。"));
  EXPECT_EQ(Left().MarkCount(), 0);  // "MarkDel" is on
  // The source stays after a copy.
  EXPECT_EQ(Read(Src("tree\\ro.txt")), "read only");
}

TEST_F(CopyEngineTest, TheConflictAnswerHoldsForTheJobAndEachAnswerDoesWhatItSays) {
  struct Case {
    const char* choice;
    const char* a_after;  // the destination's a.txt
    const char* b_after;
    std::vector<std::string> names_after;
  };
  // For the second row, a's source is older and is skipped, while b's source is newer and
  // overwrites the read-only destination. Merge appends the source to the destination: "old a" +
  // "new a".
  const Case cases[] = {
      {"上書き(&O)", "new a", "new b", {"a.txt", "b.txt", "c.txt"}},
      {"新しいﾌｧｲﾙのみ(&T)", "old a", "new b", {"a.txt", "b.txt", "c.txt"}},
      {"名前を変えてコピー(&N)", "old a", "old b", {"a.txt", "b.txt", "c.txt", "コピー1 ～ a.txt", "コピー1 ～ b.txt"}},
      {"結合(&M)", "old anew a", "old bnew b", {"a.txt", "b.txt", "c.txt"}},
      {"コピーしない(&I)", "old a", "old b", {"a.txt", "b.txt", "c.txt"}},
  };
  MakeFile(Src("a.txt"), "new a");
  MakeFile(Src("b.txt"), "new b");
  MakeFile(Src("c.txt"), "c");
  SetWriteTime(Src("a.txt"), 130'000'000'000'000'000ull);  // older than the destination's a.txt
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    for (const std::string& name : Names(Dst())) DeleteFileW(W(Dst(name)).c_str());
    MakeFile(Dst("a.txt"), "old a");
    MakeFile(Dst("b.txt"), "old b", FILE_ATTRIBUTE_READONLY);
    SetWriteTime(Dst("b.txt"), 120'000'000'000'000'000ull);  // older than the source's b.txt
    // Marks are set again each round, because a finished job clears them.
    Mark({"a.txt", "b.txt", "c.txt"});
    // One dialog for both conflicts of the job; the next job asks again.
    RunCommand("ファイルのコピー", {{"a.txt", Choose(c.choice)}});
    EXPECT_EQ(Read(Dst("a.txt")), c.a_after);
    EXPECT_EQ(Read(Dst("b.txt")), c.b_after);
    EXPECT_EQ(Read(Dst("c.txt")), "c");
    EXPECT_EQ(Names(Dst()), c.names_after);
    SetFileAttributesW(W(Dst("b.txt")).c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  // Cancel stops the job before anything is copied.
  for (const std::string& name : Names(Dst())) DeleteFileW(W(Dst(name)).c_str());
  MakeFile(Dst("a.txt"), "old a");
  Mark({"a.txt", "c.txt"});
  RunCommand("ファイルのコピー", {{"a.txt", testing::PressEscape()}});
  // Escape at the first conflict leaves c.txt uncopied as well.
  EXPECT_EQ(Names(Dst()), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(Engine().LastOptionText(), "");
}

// Destination and source are one folder: the conflict dialog has no overwrite button, and Enter
// takes its default. Round 1 makes コピー1, round 2 コピー2, and the engine then reports "-rename".
TEST_F(CopyEngineTest, CopyingIntoTheSameFolderOffersOnlyNumberedNames) {
  MakeFile(Src("a.txt"), "a");
  Start(Src());
  for (int round = 1; round <= 2; ++round) {
    Mark({"a.txt"});
    RunCommand("ファイルのコピー", {{"a.txt", [](testing::OpenDialog& dialog) {
                                       EXPECT_EQ(FindWindowExW(dialog.hwnd(), nullptr, L"Button", L"上書き(&O)"),
                                                 nullptr);
                                       dialog.Press(VK_RETURN);
                                     }}});
  }
  EXPECT_EQ(Names(Src()), (std::vector<std::string>{"a.txt", "コピー1 ～ a.txt", "コピー2 ～ a.txt"}));
  EXPECT_EQ(Engine().LastOptionText(), "-rename");
}

TEST_F(CopyEngineTest, ACancelDuringALargeFileLeavesNoPartialTargetAndKeepsTheOldOne) {
  MakeLargeFile(Src("big.bin"), 1ull << 30, "end");
  MakeFile(Dst("big.bin"), "old big");
  Start();
  // Copy mode 1 as the default means the big file overwrites the old one without a conflict
  // dialog.
  form_->Settings().set.copy_default = true;  // overwrite without asking
  form_->Settings().set.copy_default_mode = 1;
  Mark({"big.bin"});
  // The callback runs on the program's ticks until it returns true; Escape is pressed once the
  // file's progress reaches 5, partway through the 1 GiB copy.
  TickAction cancel([&] {
    CopyPanel* panel = Engine().Panel();
    if (!panel || panel->FileProgress() < 5) return false;
    testing::PressKey(VK_ESCAPE, false, false, form_->hwnd(), program_->Preview());  // Esc cancels a running copy
    return true;
  });
  RunCommand("ファイルのコピー");
  ASSERT_TRUE(cancel.finished()) << "the copy ended before it could be cancelled";
  // Only the old big.bin is left: no partial or temporary file beside it.
  EXPECT_EQ(Names(Dst()), std::vector<std::string>{"big.bin"});
  EXPECT_EQ(Read(Dst("big.bin")), "old big");
  EXPECT_TRUE(Logged("[:複写:] big.bin ... [中止]"));
  EXPECT_EQ(Engine().Panel()->CancelCaption(), "中止");
}

TEST(CopyFileDataTest, AFailedReadLeavesNoPartialTargetAndTheOldFileWhole) {
  // The process's own memory file: it opens, and reading its first page fails.
  const std::string unreadable = "Z:\\proc\\self\\mem";
  ASSERT_TRUE(Exists(unreadable));
  testing::TempFolder folder;
  // A 1 MiB buffer.
  CopyBuffer buffer(1 << 20);
  CopyProgress progress;
  // Without an old target, nothing is created. With one, both the copy and the append fail while
  // leaving the old file whole and no other name in the folder.
  EXPECT_EQ(CopyFileData(unreadable, folder.File("new.bin"), buffer, progress), CopyResult::kReadFailed);
  EXPECT_FALSE(Exists(folder.File("new.bin")));
  MakeFile(folder.File("old.bin"), "old");
  EXPECT_EQ(CopyFileData(unreadable, folder.File("old.bin"), buffer, progress), CopyResult::kReadFailed);
  EXPECT_EQ(AppendFileData(unreadable, folder.File("old.bin"), buffer, progress), CopyResult::kReadFailed);
  EXPECT_EQ(Read(folder.File("old.bin")), "old");
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"old.bin"});
}

TEST_F(CopyEngineTest, AMoveKeepsTheSourceOfAnElementThatFailedAndTheFolderHoldingIt) {
  const std::string other = OtherVolume();
  MakeFolder(Src("tree"));
  MakeFile(Src("tree\\ok.txt"), "ok");
  MakeFile(Src("tree\\blocked.txt"), "blocked");
  // A folder of that name at the destination: the file cannot be made there.
  MakeFolder(other + "\\tree");
  // A folder named blocked.txt, holding a file of its own, stands where the moved file would go.
  MakeFolder(other + "\\tree\\blocked.txt");
  MakeFile(other + "\\tree\\blocked.txt\\inside.txt", "inside");
  Start(other);
  form_->Settings().set.copy_default = true;  // overwrite without asking
  form_->Settings().set.copy_default_mode = 1;
  Mark({"tree"});
  RunCommand("ファイルの移動");

  EXPECT_EQ(Read(other + "\\tree\\ok.txt"), "ok");
  // Each element is judged on its own: ok.txt went, while blocked.txt, its folder and the
  // destination folder's content stay, and the count is 1.
  EXPECT_FALSE(Exists(Src("tree\\ok.txt")));             // copied whole: its source went
  EXPECT_EQ(Read(Src("tree\\blocked.txt")), "blocked");  // failed: its source and folder stay
  EXPECT_EQ(Read(other + "\\tree\\blocked.txt\\inside.txt"), "inside");
  EXPECT_TRUE(Logged("[:移動:] tree\\blocked.txt ... [失敗]"));
  ASSERT_FALSE(prompter_.asked().empty());
  EXPECT_EQ(prompter_.asked().back().text, "blocked.txtのコピーに失敗しました。");
  EXPECT_TRUE(Logged("1　個のファイルを移動しました。"));
}

TEST_F(CopyEngineTest, MovesWithinOneVolumeRenameAndAcrossVolumesCopyThenDelete) {
  MakeFolder(Src("tree"));
  MakeFile(Src("tree\\a.txt"), "a");
  MakeFile(Src("b.txt"), "b");
  Start();
  Mark({"tree", "b.txt"});
  RunCommand("ファイルの移動");  // one call for the whole selection
  EXPECT_EQ(Names(Dst()), (std::vector<std::string>{"b.txt", "tree"}));
  EXPECT_EQ(Read(Dst("tree\\a.txt")), "a");
  EXPECT_EQ(Names(Src()), std::vector<std::string>{});
  EXPECT_TRUE(Logged("[:移動:] tree ... [完了]"));
  EXPECT_TRUE(Logged("2　個のファイルを移動しました。"));

  // Files alone, which some shells refuse to move as one list, all arrive.
  MakeFile(Src("d.txt"), "d");
  MakeFile(Src("e.txt"), "e");
  Mark({"d.txt", "e.txt"});
  RunCommand("ファイルの移動");
  EXPECT_EQ(Read(Dst("d.txt")), "d");
  EXPECT_EQ(Read(Dst("e.txt")), "e");
  EXPECT_EQ(Names(Src()), std::vector<std::string>{});
  EXPECT_TRUE(Logged("[:移動:] e.txt ... [完了]"));

  // A name that exists takes the entry-by-entry way: the answer first, then a rename in place.
  MakeFile(Src("b.txt"), "new b");
  MakeFile(Src("c.txt"), "c");
  Mark({"b.txt", "c.txt"});
  RunCommand("ファイルの移動", {{"b.txt", Choose("上書き(&O)")}});
  EXPECT_EQ(Read(Dst("b.txt")), "new b");
  EXPECT_EQ(Read(Dst("c.txt")), "c");
  EXPECT_EQ(Names(Src()), std::vector<std::string>{});
}

TEST_F(CopyEngineTest, AMoveToAnotherVolumeCopiesThenDeletesTheSources) {
  const std::string other = OtherVolume();
  MakeFolder(Src("tree"));
  MakeFolder(Src("tree\\empty"));
  // The read-only file and the empty folder must both arrive, and the whole source tree, read-only
  // file included, must go.
  MakeFile(Src("tree\\a.txt"), "a", FILE_ATTRIBUTE_READONLY);
  Start(other);
  Mark({"tree"});
  RunCommand("ファイルの移動");
  EXPECT_EQ(Read(other + "\\tree\\a.txt"), "a");
  EXPECT_TRUE(Exists(other + "\\tree\\empty"));
  EXPECT_FALSE(Exists(Src("tree")));
  EXPECT_TRUE(Logged("[:移動:] tree\\a.txt ... [完了]"));
}

TEST_F(CopyEngineTest, TenJobsQueuedAtOnceRunOneAfterAnotherInSlotOrder) {
  Start();
  // The first file is large enough that its job spans several of the 20 ms ticks that look at the label,
  // however busy the machine is.
  MakeFile(Src(NumberedFile(0)), std::string(64 << 20, '0'));
  for (int i = 1; i < 10; ++i) MakeFile(Src(NumberedFile(i)), std::to_string(i));
  std::string label_during_first;
  // Each job is queued directly with one entry, bypassing the command and its dialogs.
  for (int i = 0; i < 10; ++i) {
    copying::CopyJob job;
    job.source = Src() + "\\";
    job.destination = Dst() + "\\";
    job.entries = {{NumberedFile(i), false}};
    ASSERT_TRUE(Engine().Queue(job));
  }
  EXPECT_FALSE(Engine().Queue(copying::CopyJob{}));  // all ten slots taken
  // Returns true at the first tick with a running engine and a panel, so the label is the one seen
  // during the first job.
  TickAction look([&] {
    if (!Engine().Running() || !Engine().Panel()) return false;
    label_during_first = Engine().Panel()->QueueLabel();
    return true;
  });
  WaitForJobs();
  EXPECT_EQ(label_during_first, "S:10");
  std::vector<std::string> order;
  for (const std::string& line : Log())
    if (line.rfind(AsLogShows("[:複写:] "), 0) == 0) order.push_back(line);
  ASSERT_EQ(order.size(), 10u);
  // The log order equals the queue order, f0.txt to f9.txt.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(order[i], AsLogShows("[:複写:] " + NumberedFile(i) + " ... [完了]"));
  EXPECT_EQ(Names(Dst()).size(), 10u);
}

TEST_F(CopyEngineTest, SynchronisationDeletesWhatTheSourceLacksAndSkipsEqualFiles) {
  MakeFile(Src("same.txt"), "same");
  MakeFile(Src("changed.txt"), "new");
  MakeFolder(Src("sub"));
  MakeFile(Src("sub\\x.txt"), "x");
  MakeFile(Dst("same.txt"), "same");
  // An equal write time and equal content make same.txt equal, so it is skipped and not copied.
  SetWriteTime(Dst("same.txt"), WriteTime(Src("same.txt")));
  MakeFile(Dst("changed.txt"), "old");
  MakeFile(Dst("extra.txt"), "extra", FILE_ATTRIBUTE_READONLY);
  MakeFolder(Dst("gone"));
  MakeFile(Dst("gone\\y.txt"), "y");
  MakeFolder(Dst("sub"));
  MakeFile(Dst("sub\\stale.txt"), "stale");
  Start();
  Mark({"same.txt", "changed.txt", "sub"});
  prompter_.Then(PromptAnswer::Ok);
  RunCommand("フォルダの同期");
  EXPECT_EQ(prompter_.asked().front().text, copying::kConfirmSync);
  // extra.txt (read-only), the gone folder and sub\stale.txt are absent from the source, so they
  // are deleted; changed.txt is overwritten.
  EXPECT_EQ(Names(Dst()), (std::vector<std::string>{"changed.txt", "same.txt", "sub"}));
  EXPECT_EQ(Names(Dst("sub")), std::vector<std::string>{"x.txt"});
  EXPECT_EQ(Read(Dst("changed.txt")), "new");
  EXPECT_TRUE(Logged("[:複写:] same.txt ... [スキップ(同)]"));
}

TEST_F(CopyEngineTest, AFileOverFourGigabytesCopiesWholeWithItsProgress) {
  // 5 × 2^30 = 5368709120 bytes, beyond 2^32 = 4294967296.
  constexpr uint64_t kSize = 5ull << 30;
  MakeLargeFile(Src("huge.bin"), kSize, "THE END");
  Start();
  Mark({"huge.bin"});
  int highest = 0;
  // Returns false so it samples the panel on every tick for the whole copy.
  TickAction look([&] {
    if (CopyPanel* panel = Engine().Panel()) highest = std::max(highest, panel->FileProgress());
    return false;
  });
  RunCommand("ファイルのコピー");
  EXPECT_EQ(SizeOf(Dst("huge.bin")), kSize);
  HANDLE file = CreateFileW(W(Dst("huge.bin")).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(kSize - 7);
  SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
  // Eight zeroed bytes, so the seven bytes read stay NUL-terminated for EXPECT_STREQ.
  char tail[8] = {};
  DWORD read = 0;
  ReadFile(file, tail, 7, &read, nullptr);
  CloseHandle(file);
  EXPECT_STREQ(tail, "THE END");
  // The per-file bar moved through the part beyond 4 GB, where 32-bit counters wrap.
  EXPECT_GT(highest, 80);
  EXPECT_TRUE(Logged("1　個のファイルをコピーしました。"));
}

TEST(CopyStreamTest, ReadsThatComeShortBeforeTheEndDoNotEndTheCopy) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
  std::string expected;
  // "block 0;" is 8 characters: 10×8 + 90×9 + 100×10 = 1890 bytes in all, written as 19 pieces of
  // 97 bytes and a last piece of 47.
  for (int i = 0; i < 200; ++i) expected += "block " + std::to_string(i) + ";";
  std::thread writer([&] {
    // Small pieces with pauses: each read gets less than the buffer holds.
    for (size_t at = 0; at < expected.size(); at += 97) {
      DWORD written = 0;
      WriteFile(write_end, expected.data() + at, static_cast<DWORD>(std::min<size_t>(97, expected.size() - at)),
                &written, nullptr);
      Sleep(1);
    }
    // Closing the write end gives the reader its end of file, which is the only thing that ends
    // CopyStream here.
    CloseHandle(write_end);
  });
  testing::TempFolder folder;
  HANDLE target = CreateFileW(W(folder.File("out.bin")).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, 0, nullptr);
  CopyBuffer buffer(1 << 20);
  CopyProgress progress;
  EXPECT_EQ(CopyStream(read_end, target, buffer, progress), CopyResult::kCopied);
  writer.join();
  CloseHandle(target);
  CloseHandle(read_end);
  EXPECT_EQ(Read(folder.File("out.bin")), expected);
  EXPECT_EQ(progress.done, expected.size());
}

// A source that changes between the copy and its check (another program still writing it): the check
// finds the difference, the copy does not count and nothing is left under the target's name.
TEST(CopyFileDataTest, ACopyThatDiffersFromItsSourceFailsTheCheckAndIsRemoved) {
  testing::TempFolder folder;
  const std::string source = folder.File("source.bin");
  const std::string target = folder.File("target.bin");
  // 32 MiB.
  constexpr uint64_t kSize = 32 << 20;
  MakeLargeFile(source, kSize, "tail");
  // A small buffer makes the check read in many steps, long after the last byte was copied.
  CopyBuffer buffer(64 << 10);
  // The checking pass reads 32 MiB / 64 KiB = 512 pieces.
  CopyProgress progress;
  std::atomic<bool> copying{true};
  std::thread writer([&] {
    while (copying && progress.done.load() < kSize) std::this_thread::yield();
    HANDLE file = CreateFileW(W(source).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(kSize - 4);
    SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
    DWORD written = 0;
    WriteFile(file, "TAIL", 4, &written, nullptr);
    CloseHandle(file);
  });
  const CopyResult result = CopyFileData(source, target, buffer, progress, {.verify = true});
  // Lets the writer leave its wait if the copy returned before progress reached kSize.
  copying = false;
  writer.join();
  EXPECT_EQ(result, CopyResult::kVerifyFailed);
  EXPECT_EQ(GetFileAttributesW(W(target).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CopyEngineTest, WithVerificationOnEachCopyIsComparedWithItsSource) {
  MakeFile(Src("a.txt"), "checked");
  MakeLargeFile(Src("big.bin"), 5 << 20, "tail");
  Start();
  // Verification is turned on after Start, for this copy only.
  form_->Settings().set.verify_copy = true;
  Mark({"a.txt", "big.bin"});
  RunCommand("ファイルのコピー");
  EXPECT_EQ(Read(Dst("a.txt")), "checked");
  EXPECT_EQ(SizeOf(Dst("big.bin")), 5u << 20);
  EXPECT_TRUE(Logged("[:複写:] big.bin ... [完了]"));
}

TEST_F(CopyEngineTest, AFolderIsNeverCopiedIntoItself) {
  MakeFolder(Src("tree"));
  MakeFolder(Src("tree\\inner"));
  // The destination pane lies inside the folder being copied.
  Start(Src("tree\\inner"));
  Mark({"tree"});
  RunCommand("ファイルのコピー");
  ASSERT_FALSE(prompter_.asked().empty());
  EXPECT_EQ(prompter_.asked().back().text, copying::kIntoItself);
  // The refusal leaves the inner folder empty.
  EXPECT_EQ(Names(Src("tree\\inner")), std::vector<std::string>{});
}

TEST_F(CopyEngineTest, ATypedDestinationIsMadeWhenMissingAndRemembered) {
  MakeFile(Src("a.txt"), "a");
  Start();
  Mark({"a.txt"});
  prompter_.Then(PromptAnswer::Ok);  // make the folder
  testing::DialogDriver driver;
  driver.Expect("ファイルのコピー", [](testing::OpenDialog& dialog) {
    // The path-input button leads to a second dialog, "コピー先", where "made" is typed; it is
    // resolved against the source folder, and the prompter's Ok agrees to create it.
    SendMessageW(FindWindowExW(dialog.hwnd(), nullptr, L"Button", L"パス入力"), BM_CLICK, 0, 0);
    dialog.Click(IDOK);
  });
  driver.Expect("コピー先", testing::TypeAndEnter("made"));
  driver.Run([&] {
    form_->InvokeCommand("ファイルのコピー");
    WaitForJobs();
  });
  EXPECT_EQ(prompter_.asked().front().text, copying::kCreateFolder);
  EXPECT_EQ(Read(Src("made\\a.txt")), "a");
  // The created destination becomes the newest copy destination.
  EXPECT_EQ(form_->Histories().copy_destinations.front(), Src("made"));
}

// Both panes deeper than the old 260-character limit: a copy, a move within the volume and a delete
// (which the shell cannot take: the program's own, after its question) all reach their files.
TEST_F(CopyEngineTest, CopyMoveAndDeleteWorkBeyondTheOldPathLengthLimit) {
  // Each side gets five 61-character folders, 305 characters beyond the temp folder, before Start
  // so both panes open there; WidePath is used to create folders at that depth.
  for (std::string* side : {&src_, &dst_}) {
    for (int i = 0; i < 5; ++i) {
      *side += "\\" + std::string(60, 'z') + std::to_string(i);
      ASSERT_TRUE(CreateDirectoryW(win::WidePath(*side).c_str(), nullptr));
    }
  }
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) MakeFile(Src(name), name);
  Start();
  Mark({"a.txt"});
  RunCommand("ファイルのコピー");
  EXPECT_EQ(Read(Dst("a.txt")), "a.txt");
  Mark({"b.txt"});
  RunCommand("ファイルの移動");
  EXPECT_EQ(Read(Dst("b.txt")), "b.txt");
  EXPECT_FALSE(Exists(Src("b.txt")));
  // Shell deletion is on, but at this depth the program's own question is asked, once.
  ASSERT_TRUE(form_->Settings().key_info.shell_delete);
  Mark({"c.txt"});
  prompter_.Then(PromptAnswer::Ok);
  RunCommand("ファイルの削除");
  ASSERT_EQ(prompter_.asked().size(), 1u);
  EXPECT_EQ(prompter_.asked().front().text, copying::kConfirmDelete) << "the shell's recycle bin cannot take it";
  EXPECT_FALSE(Exists(Src("c.txt")));
  EXPECT_EQ(Names(Src()), std::vector<std::string>{"a.txt"});
}

TEST_F(CopyEngineTest, DeletingWithoutTheShellAsksThenLogsEachPath) {
  MakeFolder(Src("tree"));
  MakeFile(Src("tree\\a.txt"), "a", FILE_ATTRIBUTE_READONLY);
  MakeFile(Src("b.txt"), "b");
  MakeFile(Src("keep.txt"), "k");
  Start();
  // The program's own deletion is used; it still asks first, and removes the read-only file inside
  // tree.
  form_->Settings().key_info.shell_delete = false;
  Mark({"tree", "b.txt"});
  prompter_.Then(PromptAnswer::Ok);
  RunCommand("ファイルの削除");
  EXPECT_EQ(prompter_.asked().front().text, copying::kConfirmDelete);
  EXPECT_EQ(Names(Src()), std::vector<std::string>{"keep.txt"});
  // Delete lines carry the full path, with no space before "[完了]", unlike copy lines.
  EXPECT_TRUE(Logged("[:削除:] " + Src("b.txt") + " ...[完了]"));
  EXPECT_TRUE(Logged("Ready."));
}

}  // namespace
}  // namespace karvo
