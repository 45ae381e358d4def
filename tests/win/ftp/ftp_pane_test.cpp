// FTP panes in the whole program against the test server (tests/win/ftp/ftp_server.py): the path change
// "ftp" and the site dialog answered as a user would, listing, Enter and "..", the copy, move, delete and
// new-folder commands in FTP panes with their log lines, and what happens when the server misbehaves.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "karvo/ftp/win/ftp_dialog_ids.h"
#include "karvo/ftp/win/ftp_subsystem.h"
#include "karvo/main/win/main_form.h"
#include "karvo/settings/settings_service.h"
#include "platform/file_system.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/message_pump.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"

namespace karvo {
namespace {

std::string Environment(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? win::Utf8(std::wstring_view(value, length)) : std::string();
}

// The server's folder as Wine shows it: Z: is the Unix root.
std::string ServerRoot() {
  std::string root = "Z:" + Environment(L"KARVO_FTP_ROOT");
  for (char& c : root)
    if (c == '/') c = '\\';
  return root;
}

// Presses Esc on a pane while a download runs (from a timer, which the waiting call keeps serving).
HWND g_escape_target = nullptr;
void CALLBACK PressEscape(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  PostMessageW(g_escape_target, WM_KEYDOWN, VK_ESCAPE, 1);
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(win::WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

class FtpPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Environment(L"KARVO_FTP_PORT").empty()) << "run through ctest: the server sets KARVO_FTP_PORT";
    installation_.Settle();
    // Each test has a folder of its own on the server, since the client tests share it.
    remote_name_ = std::string("pane-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    remote_ = ServerRoot() + "\\" + remote_name_;
    CreateDirectoryW(win::WidePath(remote_).c_str(), nullptr);
    CreateDirectoryW(win::WidePath(remote_ + "\\docs").c_str(), nullptr);
    Write(remote_ + "\\a.HTML", "a\nb\n");
    Write(remote_ + "\\c.xml", "x\ny\n");
    Write(remote_ + "\\my file.txt", "blank in the name");
    Write(remote_ + "\\docs\\inner.txt", "inner");
    CreateDirectoryW(win::WidePath(Local("left")).c_str(), nullptr);
    CreateDirectoryW(win::WidePath(Local("right")).c_str(), nullptr);
    Write(Local("right\\up.bin"), std::string("\x00\x01\n\r\n\xff", 6));
    program_ = std::make_unique<testing::RunningProgram>(prompter_, installation_.registry(),
                                                         std::vector<std::string>{Local("left"), Local("right")});
    ASSERT_TRUE(program_->created());
    form_ = &program_->form();
    SetForegroundWindow(form_->hwnd());
    SetFocus(form_->ListWindow(form_->ActiveList()).hwnd());
  }
  void TearDown() override { program_.reset(); }

  static void Write(const std::string& path, const std::string& data) {
    ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(path, data)) << path;
  }
  static std::string Read(const std::string& path) { return SystemFileSystem().ReadFile(path).value_or(""); }
  std::string Local(std::string_view name) const { return folder_.File(std::string(name)); }
  TKVFLIST& Active() { return form_->ActiveList(); }
  FtpSubsystem& Ftp() { return program_->subsystems().Ftp(); }
  void Pump() { testing::PumpMessages(100, program_->Preview()); }
  static std::vector<std::string> Names(const TKVFLIST& pane) {
    std::vector<std::string> names;
    for (int i = 0; i < pane.Count(); ++i) names.emplace_back(pane.Item(i).Name());
    return names;
  }
  static int Port() { return std::stoi(Environment(L"KARVO_FTP_PORT")); }

  // "パス変更" with "ftp", then the site dialog: the fields typed in order (Tab from the site list to
  // HOST, USER, PASSWORD and PORT), then `finish` (Enter on "接続" by default).
  void OpenAndConnect(const std::string& user, const std::string& password,
                      std::function<void(testing::OpenDialog&)> finish = {}, int port = Port()) {
    testing::DialogDriver driver;
    driver.Expect("パス変更", testing::TypeAndEnter("ftp"));
    driver.Expect("FTP接続設定", [&](testing::OpenDialog& dialog) {
      EXPECT_EQ(dialog.Focus(), dialog.Item(IDC_FTP_SITES));
      for (const std::string& text : {std::string("127.0.0.1"), user, password, std::to_string(port)}) {
        dialog.Press(VK_TAB);
        dialog.Type(text);
      }
      if (finish) {
        finish(dialog);
      } else {
        dialog.Press(VK_RETURN);
      }
    });
    driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand("パス変更")); });
  }
  void ConnectAndEnter(const std::string& user = "user") {
    OpenAndConnect(user, "secret");
    ASSERT_TRUE(Active().FtpMode) << form_->LogText();
    PressEnterOn(remote_name_);
    ASSERT_EQ(Ftp().FtpPath(), "/" + remote_name_ + "/");
  }
  void PressEnterOn(std::string_view name) {
    Active().LocateName(name, false);
    testing::PressKey(VK_RETURN, false, false, form_->ListWindow(Active()).hwnd(), program_->Preview());
    Pump();
  }
  void Mark(TKVFLIST& pane, std::string_view name) {
    for (int i = 0; i < pane.Count(); ++i)
      if (pane.Item(i).Name() == name) pane.SetMark(i, true);
    pane.CountMarks();
  }
  // A copy or move of the marked entries to the opposite pane through the destination dialog.
  void CopyMarked(std::string_view command = "ファイルのコピー", std::function<void()> before_enter = {}) {
    testing::DialogDriver driver;
    driver.Expect(std::string(command), [&](testing::OpenDialog& dialog) {
      if (before_enter) before_enter();
      dialog.Press(VK_RETURN);
    });
    driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand(command)); });
    Pump();
  }
  bool Asked(std::string_view text) const {
    for (const Prompt& prompt : prompter_.asked())
      if (prompt.text.find(text) != std::string::npos) return true;
    return false;
  }
  bool Logged(std::string_view text) { return form_->LogText().find(text) != std::string::npos; }

  testing::TestInstallation installation_{"ftp-pane-test"};
  testing::TempFolder folder_;
  testing::ScriptedPrompter prompter_;
  std::unique_ptr<testing::RunningProgram> program_;
  TKVFORM* form_ = nullptr;
  std::string remote_name_;
  std::string remote_;
};

TEST_F(FtpPaneTest, TheSiteDialogStoresASiteConnectsAndListsTheServer) {
  prompter_.Then(PromptAnswer::Ok);  // "127.0.0.1を追加しますか？"
  OpenAndConnect("user", "secret", [](testing::OpenDialog& dialog) {
    EXPECT_EQ(SendMessageW(dialog.Item(IDC_FTP_PASS), EM_GETPASSWORDCHAR, 0, 0), 0x25CF) << "the password is masked";
    dialog.Click("追加");
    EXPECT_EQ(SendMessageW(dialog.Item(IDC_FTP_SITES), CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(dialog.Text(IDC_FTP_SITES), "127.0.0.1");
    dialog.Press(VK_RETURN);
  });
  ASSERT_TRUE(Active().FtpMode) << form_->LogText();
  EXPECT_TRUE(Asked("127.0.0.1を追加しますか？"));
  EXPECT_EQ(Ftp().FtpPath(), "/");
  EXPECT_EQ(Active().Item(0).Name(), "..");
  const std::vector<std::string> names = Names(Active());
  EXPECT_NE(std::find(names.begin(), names.end(), remote_name_), names.end());
  EXPECT_FALSE(form_->OppositeList().FtpMode);

  // The site is stored with its password only in protected form, and the trace never shows it.
  FtpSettings stored;
  LoadSettings(form_->SettingsAccess(), stored);
  ASSERT_EQ(stored.sites.size(), 1u);
  EXPECT_EQ(stored.sites[0].password, "secret");
  EXPECT_EQ(stored.sites[0].port, Port());
  EXPECT_EQ(Read(form_->SettingsAccess().settings_path).find("secret"), std::string::npos);
  EXPECT_TRUE(Logged("PASS ****"));
  EXPECT_FALSE(Logged("secret"));

  // The next time, choosing the stored site fills the fields.
  Active().FtpMode = false;
  testing::DialogDriver driver;
  driver.Expect("パス変更", testing::TypeAndEnter("ftp"));
  driver.Expect("FTP接続設定", [](testing::OpenDialog& dialog) {
    dialog.Press(VK_DOWN);
    EXPECT_EQ(dialog.Text(IDC_FTP_HOST), "127.0.0.1");
    EXPECT_EQ(dialog.Text(IDC_FTP_USER), "user");
    EXPECT_EQ(dialog.Text(IDC_FTP_PASS), "secret");
    dialog.Press(VK_ESCAPE);
  });
  driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand("パス変更")); });
}

TEST_F(FtpPaneTest, ARefusedLoginShowsTheErrorAndLeavesThePaneLocal) {
  OpenAndConnect("user", "wrong");
  EXPECT_FALSE(Active().FtpMode);
  EXPECT_EQ(Active().Directory(), Local("left"));
  ASSERT_FALSE(prompter_.asked().empty());
  EXPECT_EQ(prompter_.asked().back().icon, PromptIcon::Error);
  EXPECT_FALSE(Ftp().Client().Connected());
}

TEST_F(FtpPaneTest, EnterAndDotDotMoveThroughFoldersAndLeaveAtTheTop) {
  ConnectAndEnter();
  EXPECT_EQ(Names(Active()), (std::vector<std::string>{"..", "docs", "a.HTML", "c.xml", "my file.txt"}));
  EXPECT_EQ(Active().Item(4).Size, 17u);
  PressEnterOn("docs");
  EXPECT_EQ(Ftp().FtpPath(), "/" + remote_name_ + "/docs/");
  EXPECT_EQ(Names(Active()), (std::vector<std::string>{"..", "inner.txt"}));
  PressEnterOn("inner.txt");  // a file: nothing happens, nothing local is opened
  EXPECT_EQ(Ftp().FtpPath(), "/" + remote_name_ + "/docs/");
  PressEnterOn("..");
  EXPECT_EQ(Ftp().FtpPath(), "/" + remote_name_ + "/");
  EXPECT_EQ(Active().CursorItem()->Name(), "docs") << "the folder just left";
  // The mouse does what Enter does: a double click enters a server folder and ".." leaves it.
  ASSERT_TRUE(testing::DoubleClickEntry(*form_, Active(), "docs", program_->Preview()));
  Pump();
  EXPECT_EQ(Ftp().FtpPath(), "/" + remote_name_ + "/docs/");
  ASSERT_TRUE(testing::DoubleClickEntry(*form_, Active(), "..", program_->Preview()));
  Pump();
  EXPECT_EQ(Ftp().FtpPath(), "/" + remote_name_ + "/");
  PressEnterOn("..");
  EXPECT_EQ(Ftp().FtpPath(), "/");
  EXPECT_EQ(Active().CursorItem()->Name(), remote_name_);
  PressEnterOn("..");
  EXPECT_FALSE(Active().FtpMode);
  EXPECT_FALSE(Ftp().Client().Connected());
  EXPECT_EQ(StripTailYen(Active().Directory()), StripTailYen(folder_.path())) << "the parent of the local folder";
}

TEST_F(FtpPaneTest, CopyDownloadsAndUploadsByTypeDeleteAndNewFolderWorkOnTheServer) {
  ConnectAndEnter();
  Mark(Active(), "a.HTML");
  Mark(Active(), "c.xml");
  Mark(Active(), "docs");
  CopyMarked();
  EXPECT_TRUE(Asked("フォルダコピーは、まだ未対応です。"));
  EXPECT_EQ(Read(Local("right\\a.HTML")), "a\r\nb\r\n") << "ASCII by the extension list";
  EXPECT_EQ(Read(Local("right\\c.xml")), "x\ny\n") << "binary";
  EXPECT_TRUE(Logged("[:複写:] /" + remote_name_ + "/a.HTML ... [完了]"));
  EXPECT_FALSE(Exists(Local("right\\docs")));
  const std::vector<std::string> right = Names(form_->OppositeList());
  EXPECT_NE(std::find(right.begin(), right.end(), "a.HTML"), right.end()) << "the destination pane is re-read";

  // An existing local file is never overwritten: the error box, and the file as it was.
  Write(Local("right\\c.xml"), "local");
  Active().LocateName("c.xml", true);
  const size_t asked = prompter_.asked().size();
  CopyMarked();
  ASSERT_GT(prompter_.asked().size(), asked);
  EXPECT_EQ(prompter_.asked().back().icon, PromptIcon::Error);
  EXPECT_EQ(Read(Local("right\\c.xml")), "local");
  EXPECT_TRUE(Active().FtpMode) << "the connection stays";

  // Upload from the local pane into the FTP pane, which lists it afterwards.
  form_->ActivatePane(PaneSide::kRight);
  Active().LocateName("up.bin", true);
  CopyMarked();
  EXPECT_EQ(Read(remote_ + "\\up.bin"), Read(Local("right\\up.bin")));
  std::vector<std::string> listed = Names(form_->OppositeList());
  EXPECT_NE(std::find(listed.begin(), listed.end(), "up.bin"), listed.end());

  // Delete in the FTP pane, after the question.
  form_->ActivatePane(PaneSide::kLeft);
  Mark(Active(), "up.bin");
  Mark(Active(), "docs");
  DeleteFileW(win::WidePath(remote_ + "\\docs\\inner.txt").c_str());
  prompter_.Then(PromptAnswer::Ok);
  EXPECT_TRUE(form_->InvokeCommand("ファイルの削除"));
  Pump();
  EXPECT_TRUE(Asked("ファイルを削除します。よろしいですか？"));
  EXPECT_FALSE(Exists(remote_ + "\\up.bin"));
  EXPECT_FALSE(Exists(remote_ + "\\docs"));
  listed = Names(Active());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "up.bin"), listed.end());

  // A new folder on the server; the pane moves into it ("FoldaMove" is on by default).
  testing::DialogDriver driver;
  driver.Expect("フォルダの作成", testing::TypeAndEnter("made here"));
  driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand("フォルダの作成")); });
  EXPECT_TRUE(Exists(remote_ + "\\made here"));
  EXPECT_EQ(Ftp().FtpPath(), "/" + remote_name_ + "/made here/");
}

TEST_F(FtpPaneTest, AServerThatGoesAwayMidTransferLeavesNoFileAndThePaneLocal) {
  Write(remote_ + "\\big.bin", std::string(3 << 20, 'z'));
  ConnectAndEnter("gone");
  Active().LocateName("big.bin", true);
  CopyMarked();
  EXPECT_FALSE(Exists(Local("right\\big.bin")));
  EXPECT_TRUE(Logged("[:複写:] /" + remote_name_ + "/big.bin ... [失敗]"));
  EXPECT_FALSE(Active().FtpMode);
  EXPECT_EQ(Active().Directory(), Local("left"));
  EXPECT_FALSE(Ftp().Client().Connected());
  EXPECT_EQ(prompter_.asked().back().icon, PromptIcon::Error);
}

TEST_F(FtpPaneTest, EscapeCancelsADownloadAndLeavesNoFile) {
  Write(remote_ + "\\slow.bin", std::string(64 << 20, 's'));
  ConnectAndEnter("slow");
  Active().LocateName("slow.bin", true);
  // Esc comes as a key while the download runs: the window's own messages still flow.
  g_escape_target = form_->ListWindow(Active()).hwnd();
  CopyMarked("ファイルのコピー", [] { SetTimer(nullptr, 0, 700, PressEscape); });
  EXPECT_FALSE(Exists(Local("right\\slow.bin")));
  EXPECT_TRUE(Logged("[:複写:] /" + remote_name_ + "/slow.bin ... [中止]"));
  EXPECT_TRUE(Active().FtpMode) << "a cancel keeps the connection";
  EXPECT_TRUE(Ftp().Client().Connected());
}

TEST_F(FtpPaneTest, AHostileListingKeepsItsGoodLinesAndNoNameReachesALocalPath) {
  OpenAndConnect("odd", "secret");
  ASSERT_TRUE(Active().FtpMode) << form_->LogText();
  const std::vector<std::string> names = Names(Active());
  for (const char* name : {"docs", "my file.txt", "latest", "big.iso", "aux.txt"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  for (const std::string& name : names) EXPECT_EQ(name.find("evil"), std::string::npos) << name;
  EXPECT_TRUE(Logged("* 一覧の行を読めません"));
  // "aux.txt" is a device name on Windows: it is listed, never written.
  Active().LocateName("aux.txt", true);
  CopyMarked();
  EXPECT_TRUE(Asked("この名前は Windows のファイル名にできないため、受信しません: aux.txt"));
}

TEST_F(FtpPaneTest, AnFtpsSiteAsksAboutAnUntrustedCertificateAndKeepsTheOneTrusted) {
  const std::string tls_port = Environment(L"KARVO_FTPS_PORT");
  if (tls_port.empty()) GTEST_SKIP() << "no python3-openssl for the TLS server";
  const auto tls_site = [](testing::OpenDialog& dialog) {
    dialog.Press(VK_TAB);
    dialog.Press(VK_SPACE);  // "FTPS (明示的 TLS)"
    EXPECT_EQ(SendMessageW(dialog.Item(IDC_FTP_TLS), BM_GETCHECK, 0, 0), BST_CHECKED);
    dialog.Click("追加");
    dialog.Press(VK_RETURN);
  };
  // Refused: nothing is sent after the handshake and the pane stays local.
  prompter_.Then(PromptAnswer::Ok).Then(PromptAnswer::No);
  OpenAndConnect("user", "secret", tls_site, std::stoi(tls_port));
  EXPECT_FALSE(Active().FtpMode);
  EXPECT_TRUE(Asked(Environment(L"KARVO_FTPS_SHA256")));
  EXPECT_FALSE(Logged("PASS"));
  FtpSettings stored;
  LoadSettings(form_->SettingsAccess(), stored);
  ASSERT_EQ(stored.sites.size(), 1u);
  EXPECT_TRUE(stored.sites[0].tls);
  EXPECT_EQ(stored.sites[0].trusted_certificate, "");

  // Trusted: the connection is encrypted and the certificate is kept with the site.
  prompter_.Then(PromptAnswer::Ok).Then(PromptAnswer::Yes);
  OpenAndConnect("user", "secret", tls_site, std::stoi(tls_port));
  ASSERT_TRUE(Active().FtpMode) << form_->LogText();
  EXPECT_TRUE(Logged("> AUTH TLS"));
  EXPECT_TRUE(Logged("> PROT P"));
  LoadSettings(form_->SettingsAccess(), stored);
  ASSERT_EQ(stored.sites.size(), 2u);
  EXPECT_EQ(stored.sites[1].trusted_certificate, Environment(L"KARVO_FTPS_SHA256"));
}

}  // namespace
}  // namespace karvo
