// The Win32 platform services: files, registry, secrets, code page, window framework.
#include <windows.h>
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/secret.h"
#include "platform/settings/registry_store.h"
#include "platform/text/codepage.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"
#include "tests/support/win/temp_folder.h"

namespace karvo {
namespace {

TEST(Win32FileSystem, WritesAtomicallyReadsBackAndLeavesNoTemporaryFile) {
  testing::TempFolder temp;
  FileSystem& files = SystemFileSystem();
  // A name with CJK characters makes the write go through the UTF-8 to wide-path conversion rather
  // than an ANSI code page.
  const std::string path = temp.File("設定.ini");
  EXPECT_FALSE(files.FileExists(path));
  // A missing file reads as std::nullopt, not as an empty string, so callers can tell an absent
  // file from an empty one.
  EXPECT_EQ(files.ReadFile(path), std::nullopt);
  ASSERT_TRUE(files.WriteFileAtomic(path, "first"));
  // The explicit length 12 keeps the embedded NUL and the bytes after it, because the const char*
  // constructor alone would stop at "second". This write also replaces a file that already exists.
  ASSERT_TRUE(files.WriteFileAtomic(path, std::string("second\0bytes", 12)));
  EXPECT_EQ(files.ReadFile(path), std::string("second\0bytes", 12));
  WIN32_FIND_DATAW data;
  // Any name with "~" at the start of its extension counts here as a leftover temporary file, so a
  // match means WriteFileAtomic left one behind.
  HANDLE find = FindFirstFileW(win::WidePath(temp.File("*.~*")).c_str(), &data);
  EXPECT_EQ(find, INVALID_HANDLE_VALUE) << "temporary file left behind";
  // A search handle is opened only when something matched, and it is closed with FindClose rather
  // than CloseHandle.
  if (find != INVALID_HANDLE_VALUE) FindClose(find);
}

TEST(Win32FileSystem, AReadOnlyFileIsNotReplaced) {
  testing::TempFolder temp;
  FileSystem& files = SystemFileSystem();
  const std::string path = temp.File("ro.ini");
  ASSERT_TRUE(files.WriteFileAtomic(path, "keep"));
  // With the read-only attribute set, the replacement must fail. The false return with "keep"
  // still readable shows that a failed atomic write leaves the original intact.
  SetFileAttributesW(win::WidePath(path).c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(files.WriteFileAtomic(path, "lost"));
  EXPECT_EQ(files.ReadFile(path), "keep");
}

TEST(Win32FileSystem, NamesOutsideShiftJisAndLongPathsWork) {
  testing::TempFolder temp;
  FileSystem& files = SystemFileSystem();
  std::string folder = temp.path();
  // Twelve levels of 24 letters, each with its backslash, add 300 characters to the temp path.
  // This takes the folder past the 260-character MAX_PATH limit of plain Win32 paths.
  for (int i = 0; i < 12; ++i) {
    folder += "\\" + std::string(24, static_cast<char>('a' + i));
    ASSERT_TRUE(files.CreateFolder(folder)) << folder;
  }
  ASSERT_GT(folder.size(), 300u);
  // Hangul and an emoji, which is a surrogate pair in UTF-16, have no Shift-JIS form, so the name
  // survives only if every call uses wide paths.
  const std::string path = folder + "\\한국어\U0001F600.txt";
  ASSERT_TRUE(files.WriteFileAtomic(path, "x"));
  EXPECT_TRUE(files.FileExists(path));
  EXPECT_TRUE(files.FolderExists(folder));
  EXPECT_TRUE(files.RemoveFile(path));
  EXPECT_FALSE(files.FileExists(path));
}

TEST(RegistryStore, StoresStringValuesUnderSubkeys) {
  // The process id keeps concurrent runs apart, and the tree is deleted at the end, so the first
  // Read below finds nothing.
  const std::string root = "SOFTWARE\\Bremo\\KARVOFM-test-" + std::to_string(GetCurrentProcessId());
  {
    // The store lives in this scope only, so it is gone after Commit and before the raw registry
    // calls below look at what it wrote.
    std::unique_ptr<ValueStore> store = OpenUserRegistryStore(root);
    EXPECT_EQ(store->Read("INFO", "FORM_TOP"), std::nullopt);
    store->WriteInt("INFO", "FORM_TOP", 120);
    store->Write("DRIVE", "HIDE", "D:;E:;");
    store->Write("COLOR", "ExtN0", "表示");
    // Section and key are asked in a different case than they were written, so lookups must ignore
    // case, as registry key and value names do.
    EXPECT_EQ(store->ReadInt("info", "Form_Top", 0), 120);
    EXPECT_EQ(store->Read("COLOR", "EXTN0"), "表示");
    store->Remove("DRIVE", "HIDE");
    EXPECT_EQ(store->Read("DRIVE", "HIDE"), std::nullopt);
    EXPECT_TRUE(store->Commit());
  }
  HKEY key = nullptr;
  // Each section is a subkey of root, so FORM_TOP, written to section "INFO", is found under
  // root\INFO.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, win::Wide(root + "\\INFO").c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0;
  EXPECT_EQ(RegQueryValueExW(key, L"FORM_TOP", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  // WriteInt stores the number as REG_SZ text rather than REG_DWORD, so numbers and strings sit in
  // the registry the same way.
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  RegCloseKey(key);
  RegDeleteTreeW(HKEY_CURRENT_USER, win::Wide(root).c_str());
}

TEST(Dpapi, ProtectsForTheCurrentUser) {
  SecretProtector& protector = UserSecretProtector();
  // The stored form must carry the "DPAPI:" prefix and must not contain the plaintext digits,
  // which shows the secret was encrypted and not only tagged.
  const std::string stored = EncodeStoredSecret(protector, "パスワード123");
  ASSERT_TRUE(stored.starts_with("DPAPI:"));
  EXPECT_EQ(stored.find("123"), std::string::npos);
  EXPECT_EQ(DecodeStoredSecret(protector, stored), "パスワード123");
}

TEST(CodePage, ShiftJisThroughTheSystemTables) {
  // The flag starts false, so the check below proves Utf8ToSjis set it to true.
  bool lossless = false;
  EXPECT_EQ(Utf8ToSjis("表示ｶﾅ", &lossless), "\x95\x5C\x8E\xA6\xB6\xC5");
  EXPECT_TRUE(lossless);
  EXPECT_EQ(SjisToUtf8("\x95\x5C\x8E\xA6\xB6\xC5"), "表示ｶﾅ");
  // The emoji has no Shift-JIS form. It is replaced with "?" between the kept "a" and "b", and the
  // flag must drop to false.
  const std::string replaced = Utf8ToSjis("a\U0001F600b", &lossless);
  EXPECT_FALSE(lossless);
  EXPECT_TRUE(replaced.starts_with("a?") && replaced.ends_with("?b")) << replaced;
}

// Counts WM_CREATE and records the OnDestroyed hook, so the test can see messages reach this
// object and the hook run on destruction.
class ProbeWindow final : public win::Window {
 public:
  int created = 0;
  bool destroyed = false;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    // WM_CREATE arrives while Create is still running, so counting it proves the object is tied to
    // the window before CreateWindow returns.
    if (message == WM_CREATE) ++created;
    return Window::HandleMessage(message, wparam, lparam);
  }
  void OnDestroyed() override { destroyed = true; }
};

TEST(WindowFramework, ForwardsMessagesToTheOwningObject) {
  ProbeWindow window;
  win::Window::CreateParams params;
  params.class_name = L"KarvoProbeWindow";
  params.caption = "プローブ";
  params.style = WS_OVERLAPPEDWINDOW;
  ASSERT_TRUE(window.Create(params));
  EXPECT_EQ(window.created, 1);
  EXPECT_EQ(win::GetWindowTextUtf8(window.hwnd()), "プローブ");
  window.Destroy();
  EXPECT_TRUE(window.destroyed);
  // After Destroy the object no longer holds the handle, so hwnd() reads null.
  EXPECT_EQ(window.hwnd(), nullptr);
}

}  // namespace
}  // namespace karvo
