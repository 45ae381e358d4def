// The main window with a log that holds, after its banner, one line of every form the log knows, coloured as the log
// pane colours them: for screenshots under Wine. Settings live in a registry key and a folder of the
// demo's own (the folder given as the first argument), so no user's settings are touched; the panes
// show the second and third arguments.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include "karvo/common/log_lines.h"
#include "karvo/main/win/main_form.h"
#include "karvo/main/win/message_loop.h"
#include "karvo/main/win/program_subsystems.h"
#include "platform/app_locations.h"
#include "platform/settings/registry_store.h"
#include "platform/win/message_box_prompter.h"
#include "platform/win/process_setup.h"
#include "platform/win/wide.h"

namespace {

using namespace karvo::log_line;

// Skips the first argument (the program path) and converts the rest to UTF-8. If
// CommandLineToArgvW fails, the result is empty and wWinMain exits with 2.
std::vector<std::string> Arguments() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; words && i < count; ++i) arguments.push_back(karvo::win::Utf8(words[i]));
  if (words) LocalFree(words);
  return arguments;
}

// These lines are added to the log in this order, after its banner. The last two are a plain
// literal string and the kReady text rather than log_line helpers.
std::vector<std::string> EveryForm() {
  return {
      Command("dir /w"),
      DirectRun("C:\\Tools", "setup.exe"),
      Expanded("cmd /c dir /w C:\\作業"),
      Copy("報告書.txt", Result::kDone),
      Copy("古い表.csv", Result::kSkipOlder),
      Move("写真\\旅行.jpg", Result::kFailed),
      CopyCount(12),
      MoveCount(3),
      MakeFolder("C:\\作業\\新しいフォルダ", true),
      Delete("C:\\a.txt", true),
      Delete("C:\\作業\\使用中.doc", false),
      Rename("C:\\作業\\旧名.txt", true),
      Arrow("新名.txt"),
      Extract("C:\\作業", "資料.lzh"),
      Compress("C:\\作業\\まとめ.zip"),
      CompressTarget("C:\\作業\\資料"),
      Merge("C:\\作業\\大きな.dat"),
      MergePart("C:\\作業", "大きな.001"),
      Split("C:\\作業", "大きな.dat"),
      SplitPiece("A:\\大きな.001"),
      Edit("C:\\作業\\メモ.txt"),
      Filter("*.txt;*.doc"),
      NewFile(),
      Error(kFileNotFound),
      Error(kNothingMarked),
      WithResult(CopyStart("中断した.bin"), Result::kStopped),
      RecordStart(),
      AliasEcho("mark"),
      AliasEcho("edit \"C:\\作業\\メモ.txt\"", true),
      AliasInitialFolder(),
      RecordEnd(),
      "220 FTP サーバーに接続しました",
      std::string(kReady),
  };
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  karvo::win::InitialiseProcess();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  // Common controls are registered before any window of the form is created.
  InitCommonControlsEx(&controls);
  const std::vector<std::string> arguments = Arguments();
  // With no settings folder given, the process exits before writing to the registry.
  if (arguments.empty()) return 2;

  // Locations are overridden and installed with SetLocations before the store is opened and the
  // form is built, so both use the demo's folder and registry key instead of a user's.
  karvo::AppLocations locations = karvo::Locations();
  locations.program_folder = arguments[0];
  locations.program_path = arguments[0] + "\\karvo.exe";
  locations.registry_root = "SOFTWARE\\Bremo\\KARVOFM-logdemo";
  karvo::SetLocations(locations);
  const std::unique_ptr<karvo::ValueStore> registry = karvo::OpenUserRegistryStore(locations.registry_root);
  // Fixed values go into section INFO before the form is constructed, so every run starts from the
  // same stored state.
  for (auto [key, value] : {std::pair{"StartFlag", "1"},
                            {"POINT", "0"},
                            {"ExitChk", "0"},
                            {"FORM_LEFT", "10"},
                            {"FORM_TOP", "10"},
                            {"FORM_WIDTH", "1000"},
                            {"FORM_HEIGHT", "900"},
                            {"COMMANDBARSIZE", "600"}})
    registry->Write("INFO", key, value);

  karvo::win::MessageBoxPrompter prompter;
  karvo::MainFormOptions options;
  // Everything after the first argument goes to the form. For example, "logdemo D:\set C:\a C:\b"
  // keeps the settings folder D:\set and gives the form {C:\a, C:\b}.
  options.arguments.assign(arguments.begin() + 1, arguments.end());
  karvo::MainRoles roles;
  // The form is declared after registry, so it is destroyed first and never outlives the store it
  // is given by reference.
  karvo::TKVFORM form(
      karvo::MainFormServices{prompter, karvo::SystemFileSystem(), *registry, karvo::UserSecretProtector(),
                              karvo::SystemFolders(), karvo::SystemDrives(), karvo::SystemNetwork(),
                              karvo::SystemClock(), roles},
      std::move(options));
  karvo::ProgramSubsystems subsystems(form, roles, karvo::SystemFileSystem(), prompter, karvo::SystemDrives(),
                                      karvo::SystemFolders(), karvo::SystemFileOps(), karvo::SystemClock());
  // Exit code 1 when the main window cannot be created.
  if (!form.Create()) return 1;
  // The owner can only be set once Create has produced the window handle.
  prompter.SetOwner(form.hwnd());
  form.Show(SW_SHOWNORMAL);
  // Lines are added after the form is shown. LogScrollEnd then brings the last line, the Ready
  // text, into view.
  for (const std::string& line : EveryForm()) form.Log().LogAdd(line);
  form.Log().LogScrollEnd();

  // The process exit code is whatever the main message loop returns.
  return karvo::RunMainMessageLoop(form);
}
