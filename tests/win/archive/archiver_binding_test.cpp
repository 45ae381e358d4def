// The archiver DLL binding with real DLLs: our engines found in "archivers" beside the program, a DLL of
// the old kind without the optional entries, LMZIP32.DLL alone, a DLL on the search path winning over
// ours, and the current folder never searched.
#include <windows.h>
#include <gtest/gtest.h>

#include <map>

#include "karvo/archive/archive_errors.h"
#include "karvo/archive/archiver_dll.h"
#include "karvo/archive/win/archiver_loader.h"
#include "platform/dos_time.h"
#include "platform/file_system.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"
#include "platform/win/process_setup.h"
#include "platform/win/wide.h"
#include "tests/support/win/temp_folder.h"

namespace karvo::archive {
namespace {

using karvo::testing::TempFolder;

// The test program's own folder; FixtureFolder below is "archive_fixtures" beside it and serves as
// the fallback folder for the loaders built in these tests.
std::string ProgramFolder() { return ParentPath(karvo::win::ModulePath()); }
std::string FixtureFolder() { return JoinPath(ProgramFolder(), "archive_fixtures"); }

// Command lines are in the system code page (Shift-JIS here).
std::string Ansi(const std::string& utf8) { return Utf8ToSjis(utf8); }

void MakeFolder(const std::string& path) { CreateDirectoryW(karvo::win::WidePath(path).c_str(), nullptr); }

// The assertion returns only from this helper: the calling test records the failure and goes on.
void WriteFile(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(path, bytes));
}

// A missing file reads as "<missing>", so a comparison fails with readable text rather than
// stopping the test.
std::string ReadFile(const std::string& path) { return SystemFileSystem().ReadFile(path).value_or("<missing>"); }

// Returns its argument by value; every IndividualInfo field read below goes through it, so the
// shifts and EXPECT_EQ work on a plain copy rather than on the struct member.
template <typename T>
T Value(T field) {
  return field;
}

// One entry as the DLL reports it: the 64-bit original size, the write time joined from its two
// 32-bit halves, and the DOS date and time as given.
struct Listed {
  uint64_t size = 0;
  uint64_t write_time = 0;
  uint16_t date = 0;
  uint16_t time = 0;
};

// Opens the archive by its Shift-JIS path and walks FindFirst/FindNext while they return 0, keying
// each entry by its UTF-8 name; a repeated name keeps the last one seen, and a failed open records
// a failure and returns an empty map.
std::map<std::string, Listed> List(TCustomArchiverDll& dll, const std::string& archive) {
  std::map<std::string, Listed> entries;
  ArchiveHandle handle = dll.OpenArchive(nullptr, Ansi(archive).c_str(), 0);
  EXPECT_NE(handle, nullptr);
  if (!handle) return entries;
  IndividualInfo info{};
  for (int found = dll.FindFirst(handle, "", &info); found == 0; found = dll.FindNext(handle, &info)) {
    Listed& e = entries[SjisToUtf8(info.file_name)];
    e.size = Value(info.original_size64);
    // High half shifted above the low one: high 1 and low 5 give 0x100000005.
    e.write_time = (uint64_t{Value(info.write_time.high)} << 32) | Value(info.write_time.low);
    e.date = Value(info.date);
    e.time = Value(info.time);
  }
  EXPECT_EQ(dll.CloseArchive(handle), 0);
  return entries;
}

TEST(ArchiverBinding, OurZipEnginesPackListAndExtractThroughTheBinding) {
  TempFolder temp;
  const std::string src = temp.File("元");
  MakeFolder(src);
  MakeFolder(src + "\\sub");
  WriteFile(src + "\\表.txt", "表示\r\n");
  WriteFile(src + "\\sub\\data.bin", std::string(100000, 'z') + "end");
  const std::string archive = temp.File("書庫.zip");

  TZipDll dll(karvo::archive::win::SharedArchiverLoader());
  // The base folder ends in a backslash and "*.*" picks its files; with "-r" the entries come out
  // relative to that folder.
  const std::string pack = "-r -6 \"" + archive + "\" \"" + src + "\\\" \"*.*\"";
  char packed[1024] = {};
  ASSERT_EQ(dll.ZipCommand(nullptr, Ansi(pack).c_str(), packed, sizeof packed), 0);
  // The output buffer receives the DLL's list of added entries, one per CR LF line, with "/" as
  // the separator.
  EXPECT_EQ(SjisToUtf8(packed), "sub\r\nsub/data.bin\r\n表.txt\r\n");
  // Our own engine was found, so the LMZIP32 module stays unloaded.
  EXPECT_NE(dll.ZipModule(), nullptr);
  EXPECT_EQ(dll.LmZipModule(), nullptr);

  const auto entries = List(dll, archive);
  ASSERT_EQ(entries.size(), 3u);
  ASSERT_TRUE(entries.count("表.txt"));
  // 100000 'z' bytes plus "end" make 100003.
  EXPECT_EQ(entries.at("sub/data.bin").size, 100003u);
  // The folder is listed as its own record, named with a trailing "/".
  EXPECT_TRUE(entries.count("sub/"));
  // The write time comes from the DLL's own entry: the file's time, to the second.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW(karvo::win::WidePath(src + "\\表.txt").c_str(), GetFileExInfoStandard, &data));
  const uint64_t file_time = (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
  // FILETIME counts 100-nanosecond units, so dividing by 10,000,000 compares whole seconds and
  // ignores the sub-second part.
  EXPECT_EQ(entries.at("表.txt").write_time / 10000000, file_time / 10000000);

  const std::string out = temp.File("出");
  const std::string extract = "-x \"" + archive + "\" \"" + out + "\\\"";
  char output[256] = {};
  ASSERT_EQ(dll.UnZipCommand(nullptr, Ansi(extract).c_str(), output, sizeof output), 0);
  EXPECT_EQ(ReadFile(out + "\\表.txt"), "表示\r\n");
  EXPECT_EQ(ReadFile(out + "\\sub\\data.bin"), std::string(100000, 'z') + "end");

  // ExtractMem reads one entry into memory.
  char buffer[16] = {};
  uint32_t written = 0;
  // Arguments are the archive, then the entry name. The stored text is 8 bytes (two 3-byte UTF-8
  // characters plus CR LF), so it fits the 16-byte buffer and written gives its length.
  const std::string to_memory = "\"" + archive + "\" \"表.txt\"";
  ASSERT_EQ(dll.ExtractMem(nullptr, Ansi(to_memory).c_str(), reinterpret_cast<unsigned char*>(buffer), sizeof buffer,
                           nullptr, nullptr, &written),
            0);
  EXPECT_EQ(std::string(buffer, written), "表示\r\n");
  EXPECT_TRUE(dll.CheckArchive(Ansi(archive).c_str(), 0));
  // A plain text file is not taken as an archive.
  EXPECT_FALSE(dll.CheckArchive(Ansi(src + "\\表.txt").c_str(), 0));
}

// The callback is a plain function pointer with no context, so it logs each state and source name
// into static vectors that live for the whole test process.
struct ProgressLog {
  static int KARVO_ARCHIVER_API Callback(WindowHandle, unsigned, unsigned state, ExtractingInfoEx* info) {
    states.push_back(state);
    names.push_back(SjisToUtf8(info->source_file_name));
    return 1;
  }
  static std::vector<unsigned> states;
  static std::vector<std::string> names;
};
std::vector<unsigned> ProgressLog::states;
std::vector<std::string> ProgressLog::names;

TEST(ArchiverBinding, ProgressGoesToTheOwnerWindowCallback) {
  TempFolder temp;
  WriteFile(temp.File("a.txt"), "aaaa");
  const std::string archive = temp.File("p.zip");
  TZipDll dll(karvo::archive::win::SharedArchiverLoader());
  ASSERT_EQ(
      dll.ZipCommand(nullptr, Ansi("\"" + archive + "\" \"" + temp.path() + "\\\" \"a.txt\"").c_str(), nullptr, 0), 0);
  // A style-0 STATIC window, never shown, serves only as the owner handle that the callback is
  // registered against.
  HWND owner = CreateWindowExW(0, L"STATIC", L"owner", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(dll.SetOwnerWindowEx(owner, &ProgressLog::Callback));
  // Passing the same owner to UnZipCommand routes its progress to the registered callback.
  ASSERT_EQ(dll.UnZipCommand(owner, Ansi("-x \"" + archive + "\" \"" + temp.File("out") + "\\\"").c_str(), nullptr, 0),
            0);
  // Unregistered before the window is destroyed.
  EXPECT_TRUE(dll.KillOwnerWindowEx(owner));
  DestroyWindow(owner);
  // At least the begin and end notifications must arrive, in that order.
  ASSERT_GE(ProgressLog::states.size(), 2u);
  EXPECT_EQ(ProgressLog::states.front(), unsigned{kExtractBegin});
  EXPECT_EQ(ProgressLog::states.back(), unsigned{kExtractEnd});
  EXPECT_EQ(ProgressLog::names.front(), "a.txt");
}

TEST(ArchiverBinding, OldDllWithoutOptionalEntries) {
  // The fixture folder is the fallback, so FIXARC32.DLL is found there; "Fix" is the prefix the
  // binding puts before each entry name.
  auto loader = std::make_shared<karvo::archive::win::SystemArchiverLoader>(FixtureFolder());
  TArchiverDll dll(loader, "FIX 形式書庫", "Fix", "FIXARC32.DLL");
  ArchiveHandle handle = dll.OpenArchive(nullptr, "any.fix", 0);
  IndividualInfo info{};
  ASSERT_EQ(dll.FindFirst(handle, "*", &info), 0);
  // DOS date in the high 16 bits and time in the low 16: the write time the binding reports must
  // equal this conversion.
  const uint64_t from_dos = FileTimeFromDosTime(static_cast<int32_t>((uint32_t{Value(info.date)} << 16) | info.time));
  EXPECT_EQ((uint64_t{Value(info.write_time.high)} << 32) | Value(info.write_time.low), from_dos);
  EXPECT_EQ(Value(info.original_size64), 1000u);
  EXPECT_EQ(Value(info.compressed_size64), 400u);
  ASSERT_EQ(dll.FindNext(handle, &info), 0);
  // 4,000,000,000 is above the signed 32-bit limit of 2,147,483,647, so this checks that the full
  // size comes through.
  EXPECT_EQ(Value(info.original_size64), 4000000000u);
  // -1 ends the enumeration after the two entries.
  EXPECT_EQ(dll.FindNext(handle, &info), -1);
  // Calling an entry the DLL does not export throws EEntryNotFound, naming the DLL and the
  // prefixed entry.
  try {
    dll.ExtractMem(nullptr, "x", nullptr, 0, nullptr, nullptr, nullptr);
    FAIL() << "no exception";
  } catch (const EEntryNotFound& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("FIXARC32.DLL に FixExtractMem のエントリが見つかりません。"), std::string::npos) << message;
  }
}

TEST(ArchiverBinding, LmZipAloneListsExtractsAndCreates) {
  TempFolder temp;
  WriteFile(temp.File("one.txt"), "1");
  const std::string archive = temp.File("lm.zip");
  // The standard names are found neither on the search path nor in this fallback folder.
  TZipDll dll(std::make_shared<karvo::archive::win::SystemArchiverLoader>(FixtureFolder()));
  ASSERT_EQ(dll.ZipCommand(nullptr, Ansi("-ru \"" + archive + "\" \"" + temp.path() + "\\\" \"one.txt\"").c_str(),
                           nullptr, 0),
            0);
  // Only LMZIP32.DLL was found, so both packing and unpacking went through it.
  EXPECT_EQ(dll.UnZipModule(), nullptr);
  EXPECT_EQ(dll.ZipModule(), nullptr);
  EXPECT_NE(dll.LmZipModule(), nullptr);
  const auto entries = List(dll, archive);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries.begin()->first, "one.txt");
  ASSERT_EQ(dll.UnZipCommand(nullptr, Ansi("-x \"" + archive + "\" \"" + temp.File("o") + "\\\"").c_str(), nullptr, 0),
            0);
  EXPECT_EQ(ReadFile(temp.File("o\\one.txt")), "1");
}

TEST(ArchiverBinding, SearchPathWinsAndTheCurrentFolderIsNeverSearched) {
  TempFolder temp;
  const std::string installed = temp.File("installed");
  const std::string current = temp.File("current");
  MakeFolder(installed);
  MakeFolder(current);
  const std::wstring fixture = karvo::win::WidePath(JoinPath(FixtureFolder(), "FIXARC32.DLL"));
  ASSERT_TRUE(CopyFileW(fixture.c_str(), karvo::win::WidePath(installed + "\\FIXARC32.DLL").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(fixture.c_str(), karvo::win::WidePath(current + "\\FIXARC32.DLL").c_str(), FALSE));

  // The current folder is saved here and restored at the end.
  wchar_t saved[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, saved);
  SetCurrentDirectoryW(karvo::win::Wide(current).c_str());
  // An empty string takes the current folder out of the DLL search order, so only the loader's own
  // rules decide.
  SetDllDirectoryW(L"");
  // A fallback folder without the DLL: the copy in the current folder must not be taken.
  karvo::archive::win::SystemArchiverLoader nowhere(temp.File("none"));
  // Should a module load, the message shows which copy was taken.
  ModuleHandle wrong = nowhere.Load("FIXARC32.DLL");
  EXPECT_EQ(wrong, nullptr) << nowhere.PathOf(wrong);
  nowhere.Free(wrong);
  EXPECT_EQ(nowhere.Load("..\\archive_fixtures\\FIXARC32.DLL"), nullptr);  // never a relative path

  // A DLL installed on the search path wins over the one in our own folder.
  SetDllDirectoryW(karvo::win::Wide(installed).c_str());
  karvo::archive::win::SystemArchiverLoader loader(FixtureFolder());
  ModuleHandle module = loader.Load("FIXARC32.DLL");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(loader.PathOf(module).find("installed"), std::string::npos) << loader.PathOf(module);
  loader.Free(module);
  // With no extra search folder, the copy in the fallback fixture folder is the one taken.
  SetDllDirectoryW(L"");
  module = loader.Load("FIXARC32.DLL");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(loader.PathOf(module).find("archive_fixtures"), std::string::npos) << loader.PathOf(module);
  loader.Free(module);
  SetCurrentDirectoryW(saved);
}

}  // namespace
}  // namespace karvo::archive
