// The archive facade against our own engines, as the program uses it: pack a real folder, list, extract
// to identical bytes, remove and update, for ZIP, LZH, TAR, TGZ and CAB; hidden files only when asked;
// progress from the DLLs through the hidden window, and an abort from it.
#include "karvo/archive/archive_file.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "karvo/archive/archive_errors.h"
#include "karvo/archive/win/archive_services_win.h"
#include "platform/directory.h"
#include "platform/file_system.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"
#include "tests/support/win/temp_folder.h"

namespace karvo::archive {
namespace {

using karvo::testing::TempFolder;

// The result is not checked, so asking for a folder that already exists does no harm.
void MakeFolder(const std::string& path) { CreateDirectoryW(karvo::win::WidePath(path).c_str(), nullptr); }
void Write(const std::string& path, const std::string& bytes) {
  // The ASSERT returns only from this helper, so a failed write is reported but the test goes on.
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(path, bytes));
}
// A missing file reads as "<missing>", so a failed comparison shows that the file was absent.
std::string Read(const std::string& path) { return SystemFileSystem().ReadFile(path).value_or("<missing>"); }

// 30000 numbered CRLF lines give one file much larger than the others; its size is the expected
// listed size for sub\numbers.txt.
std::string Numbers() {
  std::string text;
  for (int i = 1; i <= 30000; ++i) text += std::to_string(i) + "\r\n";
  return text;
}

class ArchiveFileTest : public ::testing::Test {
 protected:
  // a.txt is 7 bytes and 日本語.txt is 26 (eight three-byte UTF-8 characters plus CRLF); hidden.txt
  // matches "*.txt" but carries the hidden attribute.
  void SetUp() override {
    source_ = temp_.File("src");
    MakeFolder(source_);
    MakeFolder(JoinPath(source_, "sub"));
    Write(JoinPath(source_, "a.txt"), "alpha\r\n");
    Write(JoinPath(source_, "日本語.txt"), "日本語のファイル\r\n");
    Write(JoinPath(source_, "sub\\numbers.txt"), Numbers());
    Write(JoinPath(source_, "hidden.txt"), "hidden\r\n");
    SetFileAttributesW(karvo::win::WidePath(JoinPath(source_, "hidden.txt")).c_str(), FILE_ATTRIBUTE_HIDDEN);
  }

  // Options that suit every format: keep paths, overwrite, recurse.
  static TArchiverOptions Options() {
    TArchiverOptions options;
    options.r = 2;
    options.x = 1;
    options.jso = 1;
    options.jse = 0;
    return options;
  }

  // Opens the archive, walks the entries while FindFirst/FindNext return 0 and closes it again, so
  // later calls on the same object can reopen it; names are converted from Shift JIS, '/' becomes
  // '\\' so every format compares alike, and folder entries (trailing backslash) and empty names
  // are skipped.
  std::map<std::string, uint64_t> List(TArchiveFile& archive) {
    std::map<std::string, uint64_t> names;
    EXPECT_TRUE(archive.OpenArchive(nullptr, 0)) << archive.FileName();
    IndividualInfo info{};
    for (int found = archive.FindFirst("", &info); found == 0; found = archive.FindNext(&info)) {
      std::string name = SjisToUtf8(info.file_name);
      for (char& c : name)
        if (c == '/') c = '\\';
      if (!name.empty() && name.back() != '\\') names[name] = info.original_size64;
    }
    archive.CloseArchive();
    return names;
  }

  TempFolder temp_;
  std::string source_;
};

TEST_F(ArchiveFileTest, EachOfOurFormatsPacksListsExtractsRemovesAndUpdates) {
  struct Row {
    const char* name;
    bool removes;
  };
  // Only ZIP and LZH support removing and updating entries; TAR, TGZ and CAB are expected to throw
  // for both.
  for (const Row& row : {Row{"new.zip", true}, Row{"new.lzh", true}, Row{"new.tar", false}, Row{"new.tgz", false},
                         Row{"new.cab", false}}) {
    SCOPED_TRACE(row.name);
    TArchiveFile archive(win::ProgramArchiverServices(), SystemFolders());
    archive.SetFileName(temp_.File(row.name));
    archive.Options = Options();
    // "*.txt" picks up hidden.txt too, but the expected listing below leaves it out because
    // Options() does not set `a`.
    ASSERT_EQ(archive.PackFiles(nullptr, nullptr, {"*.txt", "sub"}, source_), 0) << archive.CommandText();

    const std::map<std::string, uint64_t> listed = List(archive);
    const std::map<std::string, uint64_t> expected{
        {"a.txt", 7}, {"日本語.txt", 26}, {"sub\\numbers.txt", Numbers().size()}};
    EXPECT_EQ(listed, expected);

    const std::string out = temp_.File(std::string("out-") + row.name);
    MakeFolder(out);
    ASSERT_EQ(archive.ExtractFiles(nullptr, nullptr, {}, out), 0) << archive.CommandText();
    EXPECT_EQ(Read(JoinPath(out, "日本語.txt")), "日本語のファイル\r\n");
    EXPECT_EQ(Read(JoinPath(out, "sub\\numbers.txt")), Numbers());
    EXPECT_FALSE(SystemFileSystem().FileExists(JoinPath(out, "hidden.txt")));

    if (row.removes) {
      // A newer a.txt replaces the entry; then it goes.
      Write(JoinPath(source_, "a.txt"), "alpha, newer\r\n");
      // Giving a.txt a later write time makes the update treat it as newer than the packed entry.
      const FILETIME later{0, 0x02000000};  // well after the first write
      HANDLE file = CreateFileW(karvo::win::WidePath(JoinPath(source_, "a.txt")).c_str(), FILE_WRITE_ATTRIBUTES, 0,
                                nullptr, OPEN_EXISTING, 0, nullptr);
      SetFileTime(file, nullptr, nullptr, &later);
      CloseHandle(file);
      ASSERT_EQ(archive.UpdateFiles(nullptr, nullptr, {"a.txt"}, source_), 0) << archive.CommandText();
      // 14 is the length of "alpha, newer\r\n", so the entry now holds the new content.
      EXPECT_EQ(List(archive)["a.txt"], 14u) << archive.CommandText();
      ASSERT_EQ(archive.DeleteFiles(nullptr, nullptr, {"a.txt"}, source_), 0) << archive.CommandText();
      EXPECT_EQ(List(archive).count("a.txt"), 0u);
      // Restores the original 7-byte a.txt, because the next row packs the same source folder.
      Write(JoinPath(source_, "a.txt"), "alpha\r\n");
    } else {
      // For these formats the facade throws EArchiver instead of returning an error code.
      EXPECT_THROW(archive.DeleteFiles(nullptr, nullptr, {"a.txt"}, source_), EArchiver);
      EXPECT_THROW(archive.UpdateFiles(nullptr, nullptr, {"a.txt"}, source_), EArchiver);
    }
  }
}

TEST_F(ArchiveFileTest, HiddenFilesArePackedOnlyWithA) {
  TArchiveFile archive(win::ProgramArchiverServices(), SystemFolders());
  archive.SetFileName(temp_.File("hidden.zip"));
  archive.Options = Options();
  ASSERT_EQ(archive.PackFiles(nullptr, nullptr, {"*.*"}, source_), 0);
  EXPECT_EQ(List(archive).count("hidden.txt"), 0u);
  // The old archive is deleted, so the second listing reflects only the second pack.
  DeleteFileW(karvo::win::WidePath(temp_.File("hidden.zip")).c_str());
  // Setting `a` to 1 is what lets hidden.txt into the archive.
  archive.Options.a = 1;
  ASSERT_EQ(archive.PackFiles(nullptr, nullptr, {"*.*"}, source_), 0);
  EXPECT_EQ(List(archive).count("hidden.txt"), 1u);
}

// Extracting again over earlier files, one of them read-only, replaces each under its own name (renamed
// while still open where the system allows) with the entry's time, and leaves no part file behind, not
// even one an interrupted extraction had left.
TEST_F(ArchiveFileTest, ExtractionReplacesEarlierFilesAndLeavesNoPartFiles) {
  for (const char* name : {"again.tgz", "again.zip", "again.lzh"}) {
    SCOPED_TRACE(name);
    TArchiveFile archive(win::ProgramArchiverServices(), SystemFolders());
    archive.SetFileName(temp_.File(name));
    archive.Options = Options();
    ASSERT_EQ(archive.PackFiles(nullptr, nullptr, {"*.txt", "sub"}, source_), 0) << archive.CommandText();
    const std::string out = temp_.File(std::string("out-") + name);
    MakeFolder(out);
    MakeFolder(JoinPath(out, "sub"));
    // The earlier a.txt is longer than the entry, so a result that was overwritten but not
    // truncated would fail the equality check below.
    Write(JoinPath(out, "a.txt"), "an earlier a.txt, longer than the entry\r\n");
    Write(JoinPath(out, "sub\\numbers.txt"), "earlier");
    // A part file left by an interrupted run must not survive the extraction either.
    Write(JoinPath(out, "a.txt.karvo-part"), "left by an interrupted extraction, longer than the entry");
    const std::wstring read_only = karvo::win::WidePath(JoinPath(out, "sub\\numbers.txt"));
    // Read-only, yet the extraction must still replace it with the entry's content.
    SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_READONLY);

    ASSERT_EQ(archive.ExtractFiles(nullptr, nullptr, {}, out), 0) << archive.CommandText();
    EXPECT_EQ(Read(JoinPath(out, "a.txt")), "alpha\r\n");
    EXPECT_EQ(Read(JoinPath(out, "sub\\numbers.txt")), Numbers());
    for (const char* file : {"a.txt", "sub\\numbers.txt"}) {
      WIN32_FILE_ATTRIBUTE_DATA source{}, extracted{};
      GetFileAttributesExW(karvo::win::WidePath(JoinPath(source_, file)).c_str(), GetFileExInfoStandard, &source);
      GetFileAttributesExW(karvo::win::WidePath(JoinPath(out, file)).c_str(), GetFileExInfoStandard, &extracted);
      // A FILETIME counts 100-nanosecond units; dividing by 10,000,000 gives whole seconds, and a
      // two-second tolerance allows formats that store times coarsely.
      const auto seconds = [](const FILETIME& t) {
        return static_cast<int64_t>(((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000000);
      };
      EXPECT_LE(std::abs(seconds(source.ftLastWriteTime) - seconds(extracted.ftLastWriteTime)), 2) << file;
    }
    std::set<std::string> left;
    // Collects every non-folder name in out and out\sub; the set must be exactly the three
    // extracted files, with no part file left.
    for (const std::string& folder : {out, JoinPath(out, "sub")}) {
      WIN32_FIND_DATAW found{};
      const HANDLE find = FindFirstFileW(karvo::win::WidePath(JoinPath(folder, "*")).c_str(), &found);
      ASSERT_NE(find, INVALID_HANDLE_VALUE);
      do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) left.insert(karvo::win::Utf8(found.cFileName));
      } while (FindNextFileW(find, &found));
      FindClose(find);
    }
    EXPECT_EQ(left, (std::set<std::string>{"a.txt", "日本語.txt", "numbers.txt"}));
  }
}

TEST_F(ArchiveFileTest, ProgressComesThroughTheHiddenWindowAndCanAbort) {
  // This constructor takes the hidden progress windows, through which the DLLs report progress to
  // OnProgress.
  TArchiveFile archive(win::ProgramArchiverServices(), SystemFolders(), win::HiddenProgressWindows());
  archive.SetFileName(temp_.File("progress.lzh"));
  archive.Options = Options();
  ASSERT_EQ(archive.PackFiles(nullptr, nullptr, {"*.txt", "sub"}, source_), 0);

  std::set<std::string> begun;
  // Records each file name reported at kExtractBegin; three are expected, one for each packed
  // file.
  archive.OnProgress = [&](TArchiveFile& sender, unsigned state, const ExtractingInfoEx* info, bool&) {
    EXPECT_EQ(&sender, &archive);
    if (state == kExtractBegin && info) begun.insert(SjisToUtf8(info->source_file_name));
  };
  const std::string out = temp_.File("out");
  MakeFolder(out);
  ASSERT_EQ(archive.ExtractFiles(nullptr, nullptr, {}, out), 0);
  EXPECT_EQ(begun.size(), 3u);

  // An abort at the first file: the call fails and the rest is not extracted.
  const std::string again = temp_.File("again");
  MakeFolder(again);
  archive.OnProgress = [&](TArchiveFile&, unsigned state, const ExtractingInfoEx*, bool& abort) {
    // Aborting at the first file makes ExtractFiles return nonzero, and numbers.txt, which would
    // otherwise be extracted, stays absent.
    if (state == kExtractBegin) abort = true;
  };
  EXPECT_NE(archive.ExtractFiles(nullptr, nullptr, {}, again), 0);
  EXPECT_FALSE(SystemFileSystem().FileExists(JoinPath(again, "sub\\numbers.txt")));
}

// Runs a program and waits for its exit code.
DWORD RunAndWait(const std::wstring& command_line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring line = command_line;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return 0xFFFFFFFF;
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 0xFFFFFFFF;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

TEST_F(ArchiveFileTest, AnLzhSelfExtractingArchiveIsRecognisedAndExtractsItself) {
  TArchiveFile archive(win::ProgramArchiverServices(), SystemFolders());
  archive.SetFileName(temp_.File("data.lzh"));
  archive.Options = Options();
  ASSERT_EQ(archive.PackFiles(nullptr, nullptr, {"*.txt", "sub"}, source_), 0);
  const std::string sfx_folder = temp_.File("sfx");
  MakeFolder(sfx_folder);
  // MakeSfx writes data.exe, named after the archive, into sfx_folder.
  ASSERT_EQ(archive.MakeSfx(nullptr, nullptr, sfx_folder), 0) << archive.CommandText();
  const std::string program = JoinPath(sfx_folder, "data.exe");
  ASSERT_TRUE(SystemFileSystem().FileExists(program));

  // The ".exe" is an LZH archive to the facade; a program without an archive is none.
  TArchiveFile by_content(win::ProgramArchiverServices(), SystemFolders());
  by_content.SetFileName(program);
  // The type is recognised from the content, so the ".exe" reports atLha and lists all three
  // files.
  EXPECT_EQ(by_content.ArchiverType(), TArchiverType::atLha);
  EXPECT_EQ(List(by_content).size(), 3u);
  TArchiveFile plain(win::ProgramArchiverServices(), SystemFolders());
  plain.SetFileName(karvo::win::Utf8(L"C:\\windows\\system32\\notepad.exe"));
  // atAutoDetect means no archive type was recognised in an ordinary program.
  EXPECT_EQ(plain.ArchiverType(), TArchiverType::atAutoDetect);

  // Started with a folder, it extracts there without asking.
  const std::string chosen = temp_.File("chosen folder");
  // The target folder name contains a space, so it is quoted; exit code 0 and the extracted files
  // show it ran without asking.
  EXPECT_EQ(RunAndWait(L"\"" + karvo::win::WidePath(program) + L"\" -q -d \"" + karvo::win::WidePath(chosen) + L"\""),
            0u);
  EXPECT_EQ(Read(JoinPath(chosen, "日本語.txt")), "日本語のファイル\r\n");
  EXPECT_EQ(Read(JoinPath(chosen, "sub\\numbers.txt")), Numbers());
}

}  // namespace
}  // namespace karvo::archive
