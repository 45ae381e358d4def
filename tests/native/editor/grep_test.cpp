// Grep: the history rules, the stored options, the result lines, the tag jump's reading of a line, and
// the code-aware search over a small tree of files in Shift-JIS, EUC-JP, JIS and UTF-8.
#include "editor/grep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <thread>

#include "editor/jconvert.h"
#include "platform/text/codepage.h"
#include "tests/support/fake_folder_tree.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/memory_store.h"

namespace karvo {
namespace {

using testing::FakeFolderTree;
using testing::MemoryFileSystem;
using testing::MemoryStore;

// PushHistory moves an exact repeat to the top, treats a case variant as a new entry and ignores
// empty text.
TEST(GrepHistory, ARepeatedTextMovesToTheTopAndTheThirtyThirdPushesTheOldestOut) {
  std::vector<std::string> history;
  PushHistory(history, "alpha");
  PushHistory(history, "beta");
  PushHistory(history, "alpha");
  EXPECT_EQ(history, (std::vector<std::string>{"alpha", "beta"}));
  PushHistory(history, "Alpha");  // letter case counts
  EXPECT_EQ(history.size(), 3u);
  PushHistory(history, "");
  EXPECT_EQ(history.size(), 3u) << "an empty text is no entry";

  history.clear();
  // 33 pushes leave kGrepHistoryMax entries, t33 first and t2 last, so the limit is 32 and the
  // oldest falls off the end.
  for (int i = 1; i <= 33; ++i) PushHistory(history, "t" + std::to_string(i));
  ASSERT_EQ(history.size(), kGrepHistoryMax);
  EXPECT_EQ(history.front(), "t33");
  EXPECT_EQ(history.back(), "t2") << "t1 dropped out";
}

// Each entry is written followed by CRLF. Parsing also accepts a bare LF, drops blank lines and
// keeps a last line that has no break.
TEST(GrepHistory, StoredFormIsOneEntryPerCrLfLine) {
  EXPECT_EQ(FormatGrepHistory({"a", "日本"}), "a\r\n日本\r\n");
  EXPECT_EQ(ParseGrepHistory("a\r\n日本\r\n"), (std::vector<std::string>{"a", "日本"}));
  EXPECT_EQ(ParseGrepHistory("a\nb\r\n\r\nc"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(ParseGrepHistory("").empty());
}

// An empty store loads default options, no texts, the single mask "*.*" and no start folder.
TEST(GrepSettings, DefaultsRoundTripAndTheStartFolderIsRemovedAfterUse) {
  MemoryStore store;
  GrepSettings settings = LoadGrepSettings(store);
  EXPECT_EQ(settings.options, GrepOptions{});
  EXPECT_TRUE(settings.texts.empty());
  EXPECT_EQ(settings.masks, (std::vector<std::string>{"*.*"}));
  EXPECT_FALSE(settings.start_folder);

  settings.options.match_case = settings.options.sub_folders = true;
  settings.texts = {"漢字", "abc"};
  settings.masks = {"*.txt", "*.*"};
  settings.start_folder = "C:\\work";
  SaveGrepSettings(store, settings);
  // Options are stored as "0" or "1" under [Options], with the sub-folder flag under the key
  // "SubFolda". The texts are kept as one CRLF-terminated value.
  EXPECT_EQ(store.Read("Options", "SubFolda"), "1");
  EXPECT_EQ(store.Read("Options", "WholeWord"), "0");
  EXPECT_EQ(store.Read("SearchItems", "Text"), "漢字\r\nabc\r\n");
  const GrepSettings read = LoadGrepSettings(store);
  EXPECT_EQ(read.options, settings.options);
  EXPECT_EQ(read.texts, settings.texts);
  EXPECT_EQ(read.masks, settings.masks);
  EXPECT_EQ(read.start_folder, "C:\\work");
  // ClearGrepStart removes only the start folder, which the next load then reports as absent.
  ClearGrepStart(store);
  EXPECT_FALSE(LoadGrepSettings(store).start_folder);
}

// No options still give 1, and all five together give 31.
TEST(GrepOptions, MapToTheControlsSearchFlags) {
  EXPECT_EQ(GrepSearchFlags({}), 1u);
  GrepOptions all{true, true, true, true, true};
  EXPECT_EQ(GrepSearchFlags(all), 1u | 2u | 4u | 8u | 16u);
}

TEST(GrepResult, LineFormatAndTagJumpReadingOfIt) {
  // A result line is the path relative to the root, the line number in brackets, " : " and the
  // line's text.
  EXPECT_EQ(GrepResultLine("sub\\a.txt", 1, "hello"), "sub\\a.txt(1) : hello");

  struct Case {
    std::string_view line;
    TagStyle style;
    std::optional<std::string> file;
    size_t number;
  };
  // Both styles read the same file and number from a result line. The file name ends at the '('
  // nearest before the ':' and must not be empty, and the bracket must hold a number.
  const Case cases[] = {
      {"sub\\a.txt(12) : x (y) : z", TagStyle::kKarvo, "sub\\a.txt", 12},
      {"sub\\a.txt(12) : x (y) : z", TagStyle::kPad, "sub\\a.txt", 12},
      {"a(b).txt(3) : text", TagStyle::kKarvo, "a(b).txt", 3},  // the '(' nearest before the ':'
      {"no bracket here", TagStyle::kKarvo, std::nullopt, 0},
      {"no bracket here", TagStyle::kPad, std::nullopt, 0},
      {"(5) : starts with it", TagStyle::kKarvo, std::nullopt, 0},
      {"a.txt(x) : not a number", TagStyle::kPad, std::nullopt, 0},
      {"a.txt)(4", TagStyle::kPad, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const std::optional<TagTarget> target = ParseTagLine(c.line, c.style);
    // ASSERT ends the test on a mismatch before *c.file or target-> is used.
    ASSERT_EQ(target.has_value(), c.file.has_value()) << c.line;
    if (!target) continue;
    EXPECT_EQ(target->file, *c.file) << c.line;
    EXPECT_EQ(target->line, c.number) << c.line;
  }
}

// "/j" or "/J" must be followed by at least one digit. The digits up to the first non-digit give
// the line; any other text gives no jump.
TEST(GrepResult, JumpArguments) {
  EXPECT_EQ(ParseJumpArgument("/j15"), 15u);
  EXPECT_EQ(ParseJumpArgument("/j15,x"), 15u);
  EXPECT_EQ(ParseJumpArgument("/J7"), 7u);
  EXPECT_FALSE(ParseJumpArgument("/j"));
  EXPECT_FALSE(ParseJumpArgument("/jx"));
  EXPECT_FALSE(ParseJumpArgument("C:\\a.txt"));
}

// A tree with the same Japanese line in four codes, a binary file and a file in a subfolder.
class GrepTree : public ::testing::Test {
 protected:
  // data.bin puts NUL and 0x01 before the same line and must not appear among the results. The sub
  // files hold hits only a sub-folder search reaches, and sub\b.log fails a "*.txt" mask.
  void SetUp() override {
    const std::string line = Utf8ToSjis("二行目に漢字検索がある");
    Put("C:\\root\\sjis.txt", "first\r\n" + line + "\r\n");
    Put("C:\\root\\euc.txt", "first\n" + SjisToEuc(line) + "\n");
    Put("C:\\root\\jis.txt", "first\r\n" + SjisToJis(line) + "\r\n");
    Put("C:\\root\\utf8.txt", "first\n" + SjisToUtf8(line) + "\n");
    Put("C:\\root\\data.bin", std::string("\0\1", 2) + line);
    Put("C:\\root\\sub\\a.txt", Utf8ToSjis("漢字検索\r\nx 漢字検索 y 漢字検索\r\n"));
    Put("C:\\root\\sub\\b.log", Utf8ToSjis("漢字検索\r\n"));
  }
  // RunGrep lists files from tree_ and reads them from files_, so every file goes into both, with
  // its byte count as the listed size.
  void Put(const std::string& path, const std::string& bytes) {
    tree_.AddFile(path, bytes.size());
    files_.Put(path, bytes);
  }
  std::vector<std::string> Run(GrepRequest request) {
    std::vector<std::string> lines;
    // The default root ends with a backslash, while GrepManyFiles passes one without; both give
    // paths relative to the root.
    if (request.root.empty()) request.root = "C:\\root\\";
    RunGrep(
        tree_, files_, request, [&](std::string line) { lines.push_back(SjisToUtf8(line)); }, &progress_);
    return lines;
  }

  FakeFolderTree tree_;
  MemoryFileSystem files_;
  GrepProgress progress_;
};

// The lines come in the order the files were added, one per hit, each on the file's second line.
// The EUC-JP and UTF-8 files break lines with LF alone.
TEST_F(GrepTree, FindsTheTextInEveryCodeAndSkipsBinaryFiles) {
  GrepRequest request;
  request.text = "漢字検索";
  const std::vector<std::string> lines = Run(request);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "sjis.txt(2) : 二行目に漢字検索がある",
                       "euc.txt(2) : 二行目に漢字検索がある",
                       "jis.txt(2) : 二行目に漢字検索がある",
                       "utf8.txt(2) : 二行目に漢字検索がある",
                   }))
      << "without SubFolda only the root is searched";
  EXPECT_EQ(progress_.hits, 4u);
}

// Four root hits, one from the first line of a.txt and two from its second make 7, because a line
// with two hits is reported twice.
TEST_F(GrepTree, SubFoldersMaskAndEveryHitOfALine) {
  GrepRequest request;
  request.text = "漢字検索";
  request.mask = "*.txt";
  request.options.sub_folders = true;
  const std::vector<std::string> lines = Run(request);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4], "sub\\a.txt(1) : 漢字検索");
  EXPECT_EQ(lines[5], "sub\\a.txt(2) : x 漢字検索 y 漢字検索");
  EXPECT_EQ(lines[6], lines[5]) << "the next search starts after the hit";
}

// The files of a GrepManyFiles tree read with a delay that differs from file to file (so that workers
// finish out of order), with a stop request at a chosen read, a file too large to be held in memory,
// and a record of how the reads of large files overlap others.
class WatchedFiles final : public FileSystem {
 public:
  WatchedFiles(MemoryFileSystem& inner, GrepProgress& progress) : inner_(inner), progress_(progress) {}

  // reads_ counts every call, unreadable paths included. The stop is raised before the read
  // numbered cancel_at_read, and that read still completes. Since reads_ is at least 1 after the
  // increment, cancel_at_read = 0 never stops.
  std::optional<std::string> ReadFile(std::string_view path) override {
    if (++reads_ == cancel_at_read) progress_.cancel = true;
    // A path containing "huge" throws std::bad_alloc, the failure RunGrep has to get past in the
    // too-large test.
    if (path.find("huge") != std::string_view::npos) throw std::bad_alloc();
    const bool large = path.find("large") != std::string_view::npos;
    // busy_ counts reads in progress and large_busy_ those of large files. A large read that
    // starts beside any other read, or any read that starts beside a large one, sets large_shared.
    if (large ? busy_ > 0 : large_busy_ > 0) large_shared = true;
    ++busy_;
    large_busy_ += large;
    // The pause, under 2 ms, comes from the path's hash, so each file has its own fixed delay and
    // workers finish out of file order.
    std::this_thread::sleep_for(std::chrono::microseconds(std::hash<std::string_view>()(path) % 2000));
    std::optional<std::string> bytes = inner_.ReadFile(path);
    large_busy_ -= large;
    --busy_;
    return bytes;
  }
  // Grep only reads, so the write and change calls refuse.
  bool WriteFileAtomic(std::string_view, std::string_view) override { return false; }
  bool FileExists(std::string_view path) override { return inner_.FileExists(path); }
  bool FolderExists(std::string_view path) override { return inner_.FolderExists(path); }
  bool CreateFolder(std::string_view) override { return false; }
  bool RemoveFile(std::string_view) override { return false; }

  int reads() const { return reads_; }
  int cancel_at_read = 0;
  std::atomic<bool> large_shared{false};  // a large file was read while another file was

 private:
  MemoryFileSystem& inner_;
  GrepProgress& progress_;
  // These counters are atomic because worker threads call ReadFile at the same time.
  std::atomic<int> reads_{0}, busy_{0}, large_busy_{0};
};

// Three folders of files with hits on different lines, files without hits, binary files and files that
// are listed but cannot be read.
class GrepManyFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string hit = Utf8ToSjis("行に漢字検索がある");
    for (int folder = 0; folder < 3; ++folder) {
      for (int i = 0; i < 12; ++i) {
        const std::string path = "C:\\root\\d" + std::to_string(folder) + "\\f" + std::to_string(i) + ".txt";
        tree_.AddFile(path, 100);
        if (i == 5) continue;  // listed, not readable
        std::string text;
        for (int line = 0; line < (folder * 12 + i) % 7; ++line) text += line % 2 ? hit + "\r\n" : "other\r\n";
        if (i == 7) text = std::string("\0\1", 2) + hit;
        const std::string codes[] = {text, SjisToEuc(text), SjisToUtf8(text)};
        files_.Put(path, codes[i % 3]);
      }
    }
  }
  // Run resets the counters but not the stop flag. The returned bool says whether RunGrep
  // finished, false after a stop.
  std::vector<std::string> Run(FileSystem& files, size_t workers, bool* finished = nullptr) {
    GrepRequest request;
    request.root = "C:\\root";
    request.text = "漢字検索";
    request.options.sub_folders = true;
    std::vector<std::string> lines;
    progress_.files = 0;
    progress_.hits = 0;
    const bool done = RunGrep(
        tree_, files, request, [&](std::string line) { lines.push_back(SjisToUtf8(line)); }, &progress_, workers);
    if (finished) *finished = done;
    return lines;
  }

  FakeFolderTree tree_;
  MemoryFileSystem files_;
  GrepProgress progress_;
};

// One worker gives the reference. The 33 readable files are counted, binary ones among them, and
// each hit gives one line.
TEST_F(GrepManyFiles, EveryNumberOfWorkersGivesTheSameLinesInFileOrder) {
  const std::vector<std::string> one = Run(files_, 1);
  ASSERT_EQ(progress_.files, 33u) << "36 files listed, 3 of them unreadable";
  ASSERT_EQ(one.size(), 39u);
  EXPECT_EQ(progress_.hits, one.size());
  EXPECT_EQ(one[0], "d0\\f2.txt(2) : 行に漢字検索がある");
  EXPECT_EQ(one.back(), "d2\\f10.txt(6) : 行に漢字検索がある");
  for (const size_t workers : {2u, 3u, 8u}) {
    // A new WatchedFiles each round starts its read count at zero. With its uneven delays, more
    // workers must still give the lines in file order.
    WatchedFiles slow(files_, progress_);
    bool finished = false;
    EXPECT_EQ(Run(slow, workers, &finished), one) << workers << " workers";
    EXPECT_TRUE(finished);
    EXPECT_EQ(progress_.files, 33u);
    EXPECT_EQ(progress_.hits, one.size());
  }
}

TEST_F(GrepManyFiles, AStopEndsTheGrepSoonWithTheLinesOfTheFilesBefore) {
  const std::vector<std::string> all = Run(files_, 1);
  for (const size_t workers : {1u, 2u, 4u}) {
    // Run does not clear the stop flag, so each round clears it here.
    progress_.cancel = false;
    WatchedFiles files(files_, progress_);
    files.cancel_at_read = 16;  // d1\f3.txt (d0\f5.txt cannot be read): the files in hand are still searched
    bool finished = true;
    const std::vector<std::string> part = Run(files, workers, &finished);
    EXPECT_FALSE(finished) << workers << " workers";
    ASSERT_LE(part.size(), all.size());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin())) << workers << " workers";
    // When the stop is raised, other workers may already have begun reads, at most one each beside
    // the stopping read.
    EXPECT_LE(files.reads(), 16 + static_cast<int>(workers) - 1) << "no new file is read after the stop";
    if (workers == 1) {
      // d0's twelve files, f5 included, take reads 1 to 12, and d1\f0 to f3 take reads 13 to 16.
      // The 11 readable files of d0 and those 4 make 15, and the result ends before d1\f4.
      EXPECT_EQ(progress_.files, 15u);
      const auto next =
          std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.starts_with("d1\\f4"); });
      EXPECT_EQ(part, std::vector<std::string>(all.begin(), next));
    }
  }
}

// Only the listed size exceeds kGrepSharedFileLimit; the stored bytes are one short line each.
TEST_F(GrepManyFiles, ALargeFileIsNeverInMemoryBesideAnother) {
  const std::string hit = Utf8ToSjis("漢字検索\r\n");
  for (int i = 0; i < 4; ++i) {
    const std::string path = "C:\\root\\d1\\large" + std::to_string(i) + ".txt";
    tree_.AddFile(path, kGrepSharedFileLimit + 1);  // the size as listed
    files_.Put(path, hit);
  }
  WatchedFiles slow(files_, progress_);
  const std::vector<std::string> lines = Run(slow, 3);
  EXPECT_EQ(lines, Run(files_, 1));
  // find returns 3 when the path starts right after "d1\", so this counts the result lines of the
  // four large files.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("large") == 3; }), 4);
  EXPECT_FALSE(slow.large_shared);
}

// huge.txt is listed at 2^40 bytes and its read throws. It is skipped, the lines match the run
// without it, and it is not counted among the 33 files.
TEST_F(GrepManyFiles, AFileTooLargeForMemoryIsSkippedAndTheGrepGoesOn) {
  const std::vector<std::string> all = Run(files_, 1);
  tree_.AddFile("C:\\root\\d0\\huge.txt", uint64_t{1} << 40);
  files_.Put("C:\\root\\d0\\huge.txt", "x");
  for (const size_t workers : {1u, 2u}) {
    WatchedFiles files(files_, progress_);
    bool finished = false;
    EXPECT_EQ(Run(files, workers, &finished), all) << workers << " workers";
    EXPECT_TRUE(finished);
    EXPECT_EQ(progress_.files, 33u);
  }
}

// GrepBytes counts hits into its last argument and returns true for text. By default letter case
// is ignored. whole_word rejects "cat" inside "category", ignore_width lets full-width letters
// match, and ignore_breaks lets "bc" match across the CRLF.
TEST(GrepBytes, OptionsAndCharacterBoundaries) {
  struct Case {
    std::string text;     // UTF-8, converted to Shift-JIS
    std::string pattern;  // UTF-8
    GrepOptions options;
    size_t hits;
  };
  GrepOptions match_case, whole_word, width, breaks;
  match_case.match_case = true;
  whole_word.whole_word = true;
  width.ignore_width = true;
  breaks.ignore_breaks = true;
  const Case cases[] = {
      {"Alpha alpha", "ALPHA", {}, 2},
      {"Alpha alpha", "alpha", match_case, 1},
      {"cat category", "cat", whole_word, 1},
      {"ＡＢＣ abc", "abc", width, 2},
      {"ab\r\ncd", "bc", breaks, 1},
      {"ab\r\ncd", "bc", {}, 0},
      // "ー" is 0x81 0x5B and "\[" ... the trail byte 0x5B of one character is no '['.
      {"ー", "[", {}, 0},
      {"ソ", "\\", match_case, 0},  // 0x83 0x5C: its trail byte is no backslash
  };
  for (const Case& c : cases) {
    uint64_t hits = 0;
    const std::string pattern = Utf8ToSjis(c.pattern);
    EXPECT_TRUE(GrepBytes(
        Utf8ToSjis(c.text), pattern, c.options, "f", [](std::string) {}, &hits));
    EXPECT_EQ(hits, c.hits) << c.text << " / " << c.pattern;
  }
  // Bytes holding a NUL make GrepBytes return false.
  EXPECT_FALSE(GrepBytes(std::string("a\0b", 3), "a", {}, "f", [](std::string) {}));
}

TEST(GrepBytes, LineNumbersFollowEveryKindOfLineBreakInEveryCode) {
  const std::string text = Utf8ToSjis("a\rb\nc\r\n\r\nxの漢字y\r");
  const std::string pattern = Utf8ToSjis("の漢字");
  const std::string bytes[] = {text, SjisToEuc(text), SjisToJis(text), SjisToUtf8(text)};
  for (const std::string& file : bytes) {
    std::vector<std::string> lines;
    GrepBytes(file, pattern, {}, "f", [&](std::string line) { lines.push_back(SjisToUtf8(line)); });
    EXPECT_EQ(lines, (std::vector<std::string>{"f(5) : xの漢字y"}));
  }
}

}  // namespace
}  // namespace karvo
