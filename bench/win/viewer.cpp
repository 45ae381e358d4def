// The text face on a 100 MB file in the running main window: from the view command ("ファイル閲覧" on the
// cursor file) to the first painted page, against reading the same file's bytes, for a Shift-JIS and an
// EUC-JP file; and one page down in the middle of the Shift-JIS file.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "editor/jconvert.h"
#include "karvo/main/win/main_form.h"
#include "karvo/main/win/program_subsystems.h"
#include "platform/app_locations.h"
#include "platform/settings/registry_store.h"
#include "platform/text/codepage.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kFileSize = 100u << 20;

double Us(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

// Answers every question as if Enter were pressed, so nothing waits for a user.
class AnsweringPrompter final : public karvo::Prompter {
 public:
  karvo::PromptAnswer Ask(const karvo::Prompt& prompt) override {
    return prompt.buttons == karvo::PromptButtons::YesNo || prompt.buttons == karvo::PromptButtons::YesNoCancel
               ? karvo::PromptAnswer::Yes
               : karvo::PromptAnswer::Ok;
  }
};

// Lines of Japanese prose, code and URLs, as Shift-JIS; EUC-JP when `euc`.
bool WriteSample(const std::string& path, bool euc) {
  const std::string lines[] = {
      "[:複写:] 報告書_2024年度.txt ... [完了]",
      "    件数 := 件数 + 1;  // 日本語のコメントと ASCII text mixed together",
      "int main(int argc, char** argv) { return run(argc, argv); }",
      "かな と 漢字、それに http://www.example.jp/path を含む行です。",
      "",
  };
  std::string encoded[std::size(lines)];
  for (size_t i = 0; i < std::size(lines); ++i) {
    encoded[i] = karvo::Utf8ToSjis(lines[i]);
    if (euc) encoded[i] = karvo::SjisToEuc(encoded[i]);
  }
  karvo::win::UniqueFile file(CreateFileW(karvo::win::WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  std::string chunk;
  size_t written = 0, n = 0;
  while (written < kFileSize) {
    chunk.clear();
    while (chunk.size() < (1u << 20)) {
      chunk += encoded[n++ % std::size(encoded)];
      chunk += "\r\n";
    }
    DWORD done = 0;
    if (!WriteFile(file.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &done, nullptr)) return false;
    written += done;
  }
  return true;
}

double ReadWholeFileUs(const std::string& path) {
  const auto start = Clock::now();
  const std::optional<std::string> bytes = karvo::SystemFileSystem().ReadFile(path);
  const double us = Us(start, Clock::now());
  return bytes ? us : 1e12;
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

int main() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::string folder = karvo::win::Utf8(temp) + "karvo_viewer_bench";
  CreateDirectoryW(karvo::win::WidePath(folder).c_str(), nullptr);
  const std::string sjis_path = folder + "\\sjis.txt";
  const std::string euc_path = folder + "\\euc.txt";
  if (!WriteSample(sjis_path, false) || !WriteSample(euc_path, true)) return 1;

  // The program's files and registry values in places of the benchmark's own.
  karvo::AppLocations locations = karvo::Locations();
  locations.program_folder = folder;
  locations.program_path = folder + "\\karvo.exe";
  locations.registry_root = "SOFTWARE\\Bremo\\KARVOFM-bench";
  karvo::SetLocations(locations);

  AnsweringPrompter prompter;
  const std::unique_ptr<karvo::ValueStore> registry = karvo::OpenUserRegistryStore(locations.registry_root);
  karvo::MainRoles roles;
  karvo::MainFormOptions options;
  options.arguments = {folder, folder};
  options.quit_on_destroy = false;
  options.show_tips = [](HWND, int, bool) { return false; };
  auto form = std::make_unique<karvo::TKVFORM>(
      karvo::MainFormServices{prompter, karvo::SystemFileSystem(), *registry, karvo::UserSecretProtector(),
                              karvo::SystemFolders(), karvo::SystemDrives(), karvo::SystemNetwork(),
                              karvo::SystemClock(), roles},
      std::move(options));
  auto subsystems = std::make_unique<karvo::ProgramSubsystems>(*form, roles, karvo::SystemFileSystem(), prompter,
                                                               karvo::SystemDrives(), karvo::SystemFolders(),
                                                               karvo::SystemFileOps(), karvo::SystemClock());
  if (!form->Create()) return 1;
  form->Show(SW_SHOWNORMAL);
  Pump();
  karvo::TextFace& text = subsystems->Text();

  // From the command to the first painted page; the best of three runs against the best of three reads.
  auto view = [&](const std::string& name) {
    karvo::TKVFLIST& pane = form->ActiveList();
    pane.LoadDirectory();
    pane.LocateName(name, false);
    const auto start = Clock::now();
    form->InvokeCommand("ファイル閲覧");
    UpdateWindow(text.editor().view_hwnd());
    const double us = Us(start, Clock::now());
    Pump();
    return us;
  };
  auto leave = [&] {
    text.ReturnToFiler();
    Pump();
  };
  ReadWholeFileUs(sjis_path);  // warm the file cache for both sides
  ReadWholeFileUs(euc_path);
  double read_us = 1e12, sjis_us = 1e12, euc_read_us = 1e12, euc_us = 1e12;
  for (int run = 0; run < 3; ++run) {
    read_us = std::min(read_us, ReadWholeFileUs(sjis_path));
    sjis_us = std::min(sjis_us, view("sjis.txt"));
    leave();
    euc_read_us = std::min(euc_read_us, ReadWholeFileUs(euc_path));
    euc_us = std::min(euc_us, view("euc.txt"));
    leave();
  }
  const bool euc_decided = [&] {
    view("euc.txt");
    const bool euc = text.Encoding().code == karvo::ckEuc;
    leave();
    return euc;
  }();

  // One page down in the middle of the text, painted.
  view("sjis.txt");
  karvo::edit::TEditor& editor = text.editor();
  editor.SetCaret(editor.LineCount() / 2, 0);
  UpdateWindow(editor.view_hwnd());
  constexpr int kPages = 200;
  double page_us = 1e12;
  for (int run = 0; run < 3; ++run) {
    const auto start = Clock::now();
    for (int i = 0; i < kPages; ++i) {
      SendMessageW(editor.view_hwnd(), WM_KEYDOWN, VK_NEXT, 1);
      UpdateWindow(editor.view_hwnd());
      Pump();  // and whatever the key left for later (status bar, scroll bar)
    }
    page_us = std::min(page_us, Us(start, Clock::now()) / kPages);
  }
  leave();

  form.reset();
  subsystems.reset();
  DeleteFileW(karvo::win::WidePath(sjis_path).c_str());
  DeleteFileW(karvo::win::WidePath(euc_path).c_str());
  RegDeleteTreeW(HKEY_CURRENT_USER, karvo::win::Wide(locations.registry_root).c_str());

  std::printf("read_100mb_ms %.1f\n", read_us / 1000);
  std::printf("view_100mb_ms %.1f\n", sjis_us / 1000);
  std::printf("view_100mb_ratio %.2f\n", sjis_us / read_us);
  std::printf("view_100mb_euc_ms %.1f\n", euc_us / 1000);
  std::printf("view_100mb_euc_ratio %.2f\n", euc_us / euc_read_us);
  std::printf("view_100mb_euc_decided %d\n", euc_decided ? 1 : 0);
  std::printf("scroll_page_us %.0f\n", page_us);
  return 0;
}
