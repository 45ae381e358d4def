// The Win32 file service and the shell operation on real files: a folder link inside a deleted tree is
// removed without emptying its target, and a silent shell delete of a list of files.
#include <windows.h>
#include <gtest/gtest.h>
#include <winioctl.h>

#include <cstring>
#include <vector>

#include "karvo/fileops/delete_list.h"
#include "karvo/fileops/win/shell_file_op.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/temp_folder.h"

namespace karvo {
namespace {

// Any attributes count, files and folders alike.
bool Exists(const std::string& path) { return GetFileAttributesW(win::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }
void MakeFile(const std::string& path) {
  CloseHandle(CreateFileW(win::Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

// True only when both the directory and reparse-point bits are set, which junctions and directory
// symbolic links share.
bool IsFolderLink(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(win::Wide(path).c_str());
  const DWORD link = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & link) == link;
}

// A junction at `link` to `target` (an empty folder made first); false when the system makes none.
bool MakeJunction(const std::string& link, const std::string& target) {
  if (!CreateDirectoryW(win::Wide(link).c_str(), nullptr)) return false;
  const std::wstring substitute = L"\\??\\" + win::Wide(target);
  const std::wstring print = win::Wide(target);
  // The mount-point reparse buffer: tag, sizes, then both names with their terminating NULs.
  const size_t names_bytes = (substitute.size() + 1 + print.size() + 1) * sizeof(wchar_t);
  // 8 bytes of tag, length and reserved word, then 8 bytes of name offsets and lengths, then the
  // names. For a target C:\t: substitute 8 chars, print 4 chars, names_bytes = (9 + 5) × 2 = 28,
  // buffer 44 bytes.
  std::vector<BYTE> buffer(8 + 8 + names_bytes);
  const auto put16 = [&](size_t at, size_t value) {
    const WORD word = static_cast<WORD>(value);
    std::memcpy(buffer.data() + at, &word, 2);
  };
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  std::memcpy(buffer.data(), &tag, 4);
  // The data length covers the four name fields plus the names: 8 + 28 = 36 in the example.
  put16(4, 8 + names_bytes);
  put16(8, 0);
  put16(10, substitute.size() * sizeof(wchar_t));
  // Offsets are counted from the start of the names; the print name starts after the substitute
  // and its NUL, at 18 in the example, and the lengths leave out the NULs.
  put16(12, (substitute.size() + 1) * sizeof(wchar_t));
  put16(14, print.size() * sizeof(wchar_t));
  std::memcpy(buffer.data() + 16, substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
  std::memcpy(buffer.data() + 16 + (substitute.size() + 1) * sizeof(wchar_t), print.c_str(),
              (print.size() + 1) * sizeof(wchar_t));
  win::UniqueFile handle(CreateFileW(win::Wide(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  DWORD returned = 0;
  const bool made = handle && DeviceIoControl(handle.get(), FSCTL_SET_REPARSE_POINT, buffer.data(),
                                              static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
  // The handle was opened with no sharing, so it is closed before the link is checked or removed.
  handle.reset();
  if (made && IsFolderLink(link)) return true;
  RemoveDirectoryW(win::Wide(link).c_str());
  // A directory symbolic link instead, where the system allows one.
  constexpr DWORD kDirectory = 0x1, kUnprivileged = 0x2;
  return CreateSymbolicLinkW(win::Wide(link).c_str(), win::Wide(target).c_str(), kDirectory | kUnprivileged) &&
         IsFolderLink(link);
}

TEST(FileOpsServiceTest, AFolderLinkInADeletedTreeLeavesItsTargetWhole) {
  testing::TempFolder folder;
  CreateDirectoryW(win::Wide(folder.File("keep")).c_str(), nullptr);
  MakeFile(folder.File("keep\\precious.txt"));
  CreateDirectoryW(win::Wide(folder.File("tree")).c_str(), nullptr);
  MakeFile(folder.File("tree\\a.txt"));
  if (!MakeJunction(folder.File("tree\\link"), folder.File("keep")))
    GTEST_SKIP() << "this system makes neither junctions nor directory links (the native fake covers them)";
  testing::ScriptedPrompter prompter;
  std::vector<std::string> log;
  // The tree is deleted through the real file service, with every log line collected.
  EXPECT_EQ(DeleteList(SystemFileOps(), prompter, [&](std::string_view line) { log.emplace_back(line); },
                       {folder.File("tree")}),
            0);
  EXPECT_FALSE(Exists(folder.File("tree")));
  EXPECT_TRUE(Exists(folder.File("keep\\precious.txt")));
  // The link is logged as a folder, with a trailing backslash, and the precious file in its target
  // survives.
  EXPECT_EQ(log, (std::vector<std::string>{"[:削除:] " + folder.File("tree\\link") + "\\ ...[完了]",
                                           "[:削除:] " + folder.File("tree\\a.txt") + " ...[完了]"}));
}

TEST(ShellFileOpTest, ASilentDeleteRemovesEveryListedFile) {
  // Each name ends in a NUL and the list ends in one more; the length 6 is given explicitly
  // because a wstring built from the literal alone would stop at the first NUL.
  EXPECT_EQ(JoinNul({"a", "日本"}), std::wstring(L"a\0日本\0\0", 6));
  testing::TempFolder folder;
  MakeFile(folder.File("one.txt"));
  MakeFile(folder.File("二.txt"));
  // kShellSilent is passed so no confirmation or progress window needs answering, and both files,
  // one with a non-ASCII name, must go.
  const ShellFileOpResult result =
      ShellFileOp(nullptr, kNoTarget, {folder.File("one.txt"), folder.File("二.txt")}, kShellSilent, kShellDelete);
  EXPECT_TRUE(result.succeeded);
  EXPECT_FALSE(result.aborted);
  EXPECT_FALSE(Exists(folder.File("one.txt")));
  EXPECT_FALSE(Exists(folder.File("二.txt")));
}

}  // namespace
}  // namespace karvo
