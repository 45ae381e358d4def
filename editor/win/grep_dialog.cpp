// The grep dialog and the grep's progress window (see grep_dialog.h).
#include "editor/win/grep_dialog.h"

#include <mutex>
#include <thread>

#include "editor/win/grep_dialog_ids.h"
#include "platform/app_locations.h"
#include "platform/directory.h"
#include "platform/win/folder_browser.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// How long a grep runs, in milliseconds, before its progress window is shown.
constexpr ULONGLONG kProgressDelayMs = 300;
// kOptionIds and the fields in OptionField are in the same order: index i pairs a check box with
// its GrepOptions field. Both hold five entries, which the loops' count of 5 relies on.
constexpr int kOptionIds[] = {IDC_GREP_CASE, IDC_GREP_WORD, IDC_GREP_WIDTH, IDC_GREP_BREAKS, IDC_GREP_SUB};

bool* OptionField(GrepOptions& o, int index) {
  bool* fields[] = {&o.match_case, &o.whole_word, &o.ignore_width, &o.ignore_breaks, &o.sub_folders};
  return fields[index];
}

// The progress window: the counts, and "中止" (or Esc) to stop.
class GrepProgressDialog final : public win::Dialog {
 public:
  explicit GrepProgressDialog(GrepProgress& progress) : Dialog(IDD_GREP_PROGRESS), progress_(progress) {}
  void ShowCounts() {
    const std::string text = "検索中... " + std::to_string(progress_.files.load()) + " ファイル  " +
                             std::to_string(progress_.hits.load()) + " 件";
    SetItemText(IDC_GREP_COUNT, text);
  }

 protected:
  bool OnCommand(int id, int) override {
    // Every command is taken here, so Cancel or Esc only sets the cancel flag that RunGrep was
    // given and never closes the window. RunGrepWithProgress closes it when the grep returns.
    if (id == IDCANCEL) progress_.cancel = true;
    return true;
  }

 private:
  GrepProgress& progress_;
};

}  // namespace

GrepDialog::GrepDialog(GrepSettings settings, std::optional<std::string> folder, FolderChooser chooser)
    : Dialog(IDD_GREP_DLG), settings_(std::move(settings)), folder_(std::move(folder)), chooser_(std::move(chooser)) {
  // An empty chooser falls back to the system folder browser.
  if (!chooser_) chooser_ = win::BrowseForFolder;
}

bool GrepDialog::Run(HWND owner) { return RunModal(owner) == IDOK; }

void GrepDialog::FillCombo(int id, const std::vector<std::string>& history) {
  for (const std::string& entry : history)
    SendItem(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(entry).c_str()));
  // The first history entry is selected, so it shows in the box.
  if (!history.empty()) SendItem(id, CB_SETCURSEL, 0);
}

void GrepDialog::OnInit() {
  FillCombo(IDC_GREP_TEXT, settings_.texts);
  FillCombo(IDC_GREP_MASK, settings_.masks);
  for (int i = 0; i < 5; ++i) SetChecked(kOptionIds[i], *OptionField(settings_.options, i));
  const bool with_folder = folder_.has_value();
  // The folder label, field and browse button are shown only when a folder was passed in.
  for (int id : {IDC_GREP_FOLDER_LABEL, IDC_GREP_FOLDER, IDC_GREP_BROWSE}) ShowItem(id, with_folder);
  if (with_folder) SetItemText(IDC_GREP_FOLDER, *folder_);
  SetFocus(Item(IDC_GREP_TEXT));
  SendItem(IDC_GREP_TEXT, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

bool GrepDialog::OnCommand(int id, int code) {
  if (id == IDC_GREP_BROWSE) {
    // The chooser starts from the folder field's current text; nullopt, as after a cancel, leaves
    // the field as it is.
    if (std::optional<std::string> chosen = chooser_(hwnd(), ItemText(IDC_GREP_FOLDER)))
      SetItemText(IDC_GREP_FOLDER, *chosen);
    return true;
  }
  if (id != IDOK) return Dialog::OnCommand(id, code);
  PushHistory(settings_.texts, ItemText(IDC_GREP_TEXT));
  PushHistory(settings_.masks, ItemText(IDC_GREP_MASK));
  for (int i = 0; i < 5; ++i) *OptionField(settings_.options, i) = Checked(kOptionIds[i]);
  // The folder is read back only when the dialog showed one, so folder() stays nullopt otherwise.
  if (folder_) folder_ = ItemText(IDC_GREP_FOLDER);
  End(IDOK);
  return true;
}

std::optional<GrepSettings> AskGrep(HWND owner, ValueStore& store, std::optional<std::string> folder, bool store_folder,
                                    GrepDialog::FolderChooser chooser) {
  GrepSettings settings = LoadGrepSettings(store);
  // The stored start folder is cleared first, so the store keeps a folder only when `store_folder`
  // asks for one.
  settings.start_folder.reset();
  GrepDialog dialog(std::move(settings), std::move(folder), std::move(chooser));
  if (!dialog.Run(owner)) return std::nullopt;
  GrepSettings chosen = dialog.settings();
  // The folder is saved only with `store_folder`, but it is always returned with the settings the
  // caller gets.
  if (store_folder && dialog.folder()) chosen.start_folder = *dialog.folder();
  SaveGrepSettings(store, chosen);
  if (dialog.folder()) chosen.start_folder = *dialog.folder();
  return chosen;
}

bool RunGrepWithProgress(HWND owner, const GrepRequest& request, const GrepSink& sink, GrepProgress* shared) {
  GrepProgress own;
  // A caller-given progress lets the caller watch the counts and cancel; otherwise a local one is
  // used.
  GrepProgress& progress = shared ? *shared : own;
  // The worker only queues found lines under this lock. drain hands them to `sink` on this thread,
  // so `sink` never runs on the worker.
  std::mutex lock;
  std::vector<std::string> pending;
  std::atomic<bool> done{false};
  bool finished = false;
  const DWORD waiting_thread = GetCurrentThreadId();
  // The worker captures these locals by reference; the join below keeps them alive until it has
  // ended.
  std::thread worker([&] {
    finished = RunGrep(
        SystemFolders(), SystemFileSystem(), request,
        [&](std::string line) {
          const std::lock_guard<std::mutex> hold(lock);
          pending.push_back(std::move(line));
        },
        &progress);
    done = true;
    // WM_NULL ends the wait in MsgWaitForMultipleObjects at once, instead of after its 100 ms
    // timeout.
    PostThreadMessageW(waiting_thread, WM_NULL, 0, 0);  // wakes the wait at once
  });
  // The queue is swapped out under the lock, so `sink` runs without holding it and the worker is
  // not held up.
  auto drain = [&] {
    std::vector<std::string> lines;
    {
      const std::lock_guard<std::mutex> hold(lock);
      lines.swap(pending);
    }
    for (std::string& line : lines) sink(std::move(line));
  };
  GrepProgressDialog window(progress);
  const bool owner_enabled = owner && IsWindowEnabled(owner);
  // The window shows only when the grep takes a while: a short one ends without a flash.
  if (window.CreateModeless(owner)) ShowWindow(window.hwnd(), SW_HIDE);
  // The owner is disabled so it takes no input during the grep, and it is enabled again only if it
  // was enabled before.
  if (owner_enabled) EnableWindow(owner, FALSE);
  const ULONGLONG started = GetTickCount64();
  while (!done) {
    // Wakes on input, on the worker's WM_NULL, or after 100 ms, so the counts and queued lines are
    // refreshed at least that often.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // WM_QUIT cancels the grep and is posted again for the outer message loop. The outer loop
      // still waits here until the worker has returned.
      if (msg.message == WM_QUIT) {
        progress.cancel = true;
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      // Dialog messages (Tab, Esc, buttons) go to the progress window first.
      if (window.hwnd() && IsDialogMessageW(window.hwnd(), &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (window.hwnd()) {
      window.ShowCounts();
      // The window stays hidden for the first kProgressDelayMs (300 ms), so a quick grep ends
      // without ever showing it.
      if (!IsWindowVisible(window.hwnd()) && GetTickCount64() - started >= kProgressDelayMs)
        ShowWindow(window.hwnd(), SW_SHOWNORMAL);
    }
    drain();
  }
  worker.join();
  // A last drain after the join delivers lines queued after the previous drain.
  drain();
  // The owner is enabled before the progress window closes and is brought to the front, so it can
  // take the focus back.
  if (owner_enabled) EnableWindow(owner, TRUE);
  if (window.hwnd()) window.End(IDOK);
  if (owner) SetForegroundWindow(owner);
  // RunGrep's own answer is returned; the lines have already gone to `sink`.
  return finished;
}

}  // namespace karvo
