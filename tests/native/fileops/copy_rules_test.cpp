// The copy engine's rules: the queue's slots and label, the expanded list of a job over a fake tree,
// the volume test, the conflict answers, the filters, the rename names, the buffer size, the time
// comparisons of newer-only and synchronisation, the option words and the typed destinations.
#include "karvo/fileops/copy_rules.h"

#include <gtest/gtest.h>

#include "platform/dos_time.h"
#include "tests/native/fileops/fake_file_ops.h"

namespace karvo::copying {
namespace {

// Add returns the lowest free slot of the ten and fails when all are taken, and Label is "S:" and
// the count. After slots 0 and 3 are freed, Next gives 1, the lowest slot still held. Then 10
// added, 2 freed and 1 added back leaves 9.
TEST(CopyStockTest, TenSlotsTakenLowestFirstAndRunInSlotOrder) {
  CopyStock stock;
  EXPECT_EQ(stock.Label(), "S:0");
  EXPECT_FALSE(stock.Next());
  for (int i = 0; i < CopyStock::kSlots; ++i) {
    CopyJob job;
    job.source = "C:\\" + std::to_string(i) + "\\";
    EXPECT_EQ(stock.Add(job), i);
  }
  EXPECT_FALSE(stock.Add(CopyJob{}));
  EXPECT_EQ(stock.Label(), "S:10");
  stock.Free(0);
  stock.Free(3);
  EXPECT_EQ(stock.Next(), 1);
  EXPECT_EQ(stock.Add(CopyJob{}), 0);  // the freed slot is taken again, lowest first
  EXPECT_EQ(stock.Count(), 9);
}

// The ".." entry is dropped. Each folder is listed with a trailing backslash before everything
// under it, depth first, and the entries keep the job's order.
TEST(ExpandJobTest, FoldersComeBeforeTheirContentsDepthFirstAndParentNeverTakesPart) {
  testing::FakeFileOps files;
  files.AddFolder("C:\\s");
  files.AddFolder("C:\\s\\d");
  files.AddFile("C:\\s\\d\\a.txt");
  files.AddFolder("C:\\s\\d\\e", 16 | 2);
  files.AddFile("C:\\s\\d\\e\\b.txt", 1 | 2);
  files.AddFile("C:\\s\\f.txt");
  CopyJob job;
  job.source = "C:\\s\\";
  job.entries = {{"..", true}, {"d", true}, {"f.txt", false}};
  const std::vector<std::string> expected = {"d\\", "d\\a.txt", "d\\e\\", "d\\e\\b.txt", "f.txt"};
  EXPECT_EQ(ExpandJob(files, job), expected);
  // Listing for a copy leaves the attributes alone.
  EXPECT_EQ(files.Attributes("C:\\s\\d\\e\\b.txt"), 3u);
}

// Drive letters and the server and share names are compared without regard to case. "share"
// against "shareX" shows the share is compared whole, not as a prefix, and a share never matches a
// drive.
TEST(SameVolumeTest, DrivesByTheirRootAndSharesByServerAndShare) {
  struct Case {
    const char* source;
    const char* destination;
    bool same;
  };
  const Case cases[] = {
      {"C:\\a\\", "c:\\b\\", true},
      {"C:\\a\\", "D:\\a\\", false},
      {"\\\\srv\\share\\a\\", "\\\\SRV\\Share\\b\\", true},
      {"\\\\srv\\share\\a\\", "\\\\srv\\other\\a\\", false},
      {"\\\\srv\\share", "\\\\srv\\shareX\\", false},
      {"\\\\srv\\share\\", "C:\\", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SameVolume(c.source, c.destination), c.same) << c.source << " " << c.destination;
}

TEST(ConflictTest, PresetsDialogIndexesAndTheSameFolder) {
  EXPECT_EQ(PresetOfDefaultMode(0), Preset::kNewerOnly);
  EXPECT_EQ(PresetOfDefaultMode(1), Preset::kOverwrite);
  EXPECT_EQ(PresetOfDefaultMode(2), Preset::kRename);
  EXPECT_EQ(PresetOfDefaultMode(3), Preset::kSkip);
  EXPECT_EQ(ConflictOfPreset(Preset::kSkip, false), Conflict::kSkip);
  // In one folder every preset turns into renaming. The dialog then offers only the rename
  // caption, and index 1 means stop.
  EXPECT_EQ(ConflictOfPreset(Preset::kOverwrite, true), Conflict::kRename);  // one folder: only renaming
  EXPECT_EQ(ConflictCaptions(false, false).size(), 5u);
  EXPECT_EQ(ConflictCaptions(false, true).back(), "中止(&X)");
  EXPECT_EQ(ConflictCaptions(true, false), std::vector<std::string_view>{"名前を変えてコピー(&N)"});
  const Conflict by_index[] = {Conflict::kNewerOnly, Conflict::kOverwrite, Conflict::kRename,
                               Conflict::kAppend,    Conflict::kSkip,      Conflict::kStop};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ConflictOfIndex(i, false), by_index[i]);
  EXPECT_EQ(ConflictOfIndex(0, true), Conflict::kRename);
  EXPECT_EQ(ConflictOfIndex(1, true), Conflict::kStop);
}

TEST(FilterTest, ExcludedExtensionsAndDateTexts) {
  // Only the extension of the last name in the path counts, compared without regard to case, and
  // an empty list excludes nothing.
  EXPECT_TRUE(ExcludedExtension("a.EXE", "exe;obj"));
  EXPECT_TRUE(ExcludedExtension("sub\\b.obj", "exe;obj"));
  EXPECT_FALSE(ExcludedExtension("exe\\c.txt", "exe;obj"));  // the folder's name is no extension
  EXPECT_FALSE(ExcludedExtension("noext", "exe;obj"));
  EXPECT_FALSE(ExcludedExtension("a.txt", ""));
  // Fields need no leading zeros, and the seconds or the whole time may be left out. The 29th of
  // February is refused in 2023, and so are month 13, hour 25 and trailing characters.
  EXPECT_EQ(ParseDateFilter("2024/02/29 13:05:09"), PackDosTime({2024, 2, 29, 13, 5, 9}));
  EXPECT_EQ(ParseDateFilter("2024/3/1"), PackDosTime({2024, 3, 1, 0, 0, 0}));
  EXPECT_EQ(ParseDateFilter("2024/3/1 7:30"), PackDosTime({2024, 3, 1, 7, 30, 0}));
  for (const char* bad : {"", "yesterday", "2023/02/29", "2024/13/01", "2024/01/01 25:00", "2024/01/01 10:00:00x"})
    EXPECT_FALSE(ParseDateFilter(bad)) << bad;
}

TEST(RenameNameTest, NumberedCopyNames) {
  EXPECT_EQ(RenamedName(1, "a.txt"), "コピー1 ～ a.txt");
  EXPECT_EQ(RenamedName(20, "日本.doc"), "コピー20 ～ 日本.doc");
}

// Here 40% of 1000 MB is 400 MB, which is capped at 30 MB, while 40% of 50 MB is 20 MB. The
// 8192-byte size comes only when both flags are set, or when the share is zero. With 64 GB the
// share is still cut to the cap.
TEST(BufferSizeTest, ShareOfMemoryCappedAndSmallForSlowDrives) {
  constexpr uint64_t kMb = 1048576;
  EXPECT_EQ(CopyBufferSize(1000 * kMb, 40, 30, false, true), 30 * kMb);
  EXPECT_EQ(CopyBufferSize(50 * kMb, 40, 30, false, true), 20 * kMb);
  EXPECT_EQ(CopyBufferSize(50 * kMb, 40, 30, true, true), 8192u);
  EXPECT_EQ(CopyBufferSize(50 * kMb, 40, 30, true, false), 20 * kMb);
  EXPECT_EQ(CopyBufferSize(50 * kMb, 0, 30, false, true), 8192u);
  EXPECT_EQ(CopyBufferSize(64 * 1024 * kMb, 40, 30, false, true), 30 * kMb);  // no overflow on large machines
}

TEST(TimeTest, NewerOnlyAndSynchronisationWithinTheTargetsResolution) {
  // Times count 10,000,000 ticks a second. FAT gives a two-second resolution, while NTFS gives
  // zero, so exact times are compared.
  constexpr uint64_t kSecond = 10'000'000;
  const uint64_t t = 133'000'000'000'000'000ull;
  EXPECT_EQ(TimeResolution("FAT32"), kFatResolution);
  EXPECT_EQ(TimeResolution("NTFS"), 0u);
  // Newer-only keeps a target that is as new as the source.
  EXPECT_TRUE(TargetNotOlder(t, t, 0));
  EXPECT_FALSE(TargetNotOlder(t + 1, t, 0));
  // On FAT a copy's time was rounded up to two seconds: still the same file.
  EXPECT_TRUE(TargetNotOlder(t + kSecond, t, kFatResolution));
  // Equal sizes with times two seconds apart on FAT count as the same file and are skipped. One
  // tick apart at zero resolution, or a different size, means the file is copied.
  EXPECT_TRUE(SyncSkips(10, t, 10, t + 2 * kSecond, kFatResolution));
  EXPECT_FALSE(SyncSkips(10, t, 10, t + 1, 0));
  EXPECT_FALSE(SyncSkips(10, t, 11, t, kFatResolution));
}

// The conditions' default mode 3 gives "-no" when there is no answer. An answer replaces it, and
// append has no word. The rename word, the date filter and the excluded extensions are joined by
// single spaces.
TEST(JobOptionTextTest, WordsFromTheAnswerOrTheCopyConditionsAndTheFilters) {
  JobOptions options;
  EXPECT_EQ(JobOptionText(options), "");
  options.copy_default = true;
  options.copy_default_mode = 3;
  EXPECT_EQ(JobOptionText(options), "-no");
  options.answer = Conflict::kOverwrite;
  EXPECT_EQ(JobOptionText(options), "-over");
  options.answer = Conflict::kAppend;
  EXPECT_EQ(JobOptionText(options), "");
  options.answer = Conflict::kRename;
  options.only_rename_offered = true;
  options.date_filter = "2024/01/02 03:04:05";
  options.exclude = "exe;obj";
  EXPECT_EQ(JobOptionText(options), "-rename -t:2024/01/02 03:04:05 -n:exe;obj");
  EXPECT_EQ(JobRecord(true, "-new", "D:\\x"), "copy -new \"MarkFiles\" \"D:\\x\"");
  // The echoed form says move for false and adds a backslash to the destination. With no option
  // words it leaves two spaces.
  EXPECT_EQ(JobRecordEcho(false, "", "D:\\x"), "[:ALIAS:] ... move  \"MarkFiles\" \"D:\\x\\\"");
}

// A jump name gives its target. An empty text gives the other side's folder, and a relative text
// is joined to the current one. A trailing backslash is cut except from a drive root.
TEST(DestinationTest, JumpNamesRelativeTextsEmptyTextAndTheHistory) {
  const std::vector<JumpTarget> jumps = {{"work", "D:\\work\\"}};
  EXPECT_EQ(ResolveDestination("work", jumps, "C:\\a", "E:\\b"), "D:\\work");
  EXPECT_EQ(ResolveDestination("", jumps, "C:\\a", "E:\\b"), "E:\\b");
  EXPECT_EQ(ResolveDestination("sub\\x", jumps, "C:\\a", "E:\\b"), "C:\\a\\sub\\x");
  EXPECT_EQ(ResolveDestination("F:\\y\\", jumps, "C:\\a", "E:\\b"), "F:\\y");
  EXPECT_EQ(ResolveDestination("F:\\", jumps, "C:\\a", "E:\\b"), "F:\\");
  EXPECT_EQ(ResolveDestination("\\\\srv\\s", jumps, "C:\\a", "E:\\b"), "\\\\srv\\s");
  std::vector<std::string> history = {"C:\\1", "c:\\2", "", "C:\\3"};
  // The case-insensitive match "c:\\2" is removed and the new text goes first. The empty entry
  // moves after the others, and the list is padded to 10.
  RememberDestination(history, "C:\\2", 10);
  EXPECT_EQ(history, (std::vector<std::string>{"C:\\2", "C:\\1", "C:\\3", "", "", "", "", "", "", ""}));
}

TEST(SyncTest, TheEntriesTheSourceLacks) {
  const std::vector<TreeItem> source = {{"a.txt", 32}, {"Sub", 16}};
  const std::vector<TreeItem> target = {{"A.TXT", 32}, {"sub", 16}, {"old.txt", 32}, {"gone", 16}};
  // Names are matched without regard to case, and target entries with no match come out in target
  // order.
  EXPECT_EQ(MissingFromSource(source, target), (std::vector<std::string>{"old.txt", "gone"}));
}

}  // namespace
}  // namespace karvo::copying
