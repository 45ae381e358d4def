// The file search dialog (see find_dialog.h).
#include "karvo/navigation/win/find_dialog.h"

#include "karvo/navigation/file_search.h"
#include "karvo/navigation/selection_rules.h"
#include "karvo/navigation/win/navigation_dialogs_ids.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// The timer id and interval at which the UI thread collects the worker's results.
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 100;

inline constexpr std::string_view kSearchCaption = "検索";
inline constexpr std::string_view kJumpCaption = "ジャンプ";
inline constexpr std::string_view kDriveLabel = "検索ドライブ";
inline constexpr std::string_view kSearching = "..検索中..";
inline constexpr std::string_view kResultsLabel = "検索結果";
inline constexpr std::string_view kDeleteQuestion = "検索ファイルを削除します。よろしいですか？";

}  // namespace

TFindDlg::TFindDlg(Prompter& prompter, FolderService& folders, std::string start_folder,
                   std::vector<std::string>& junk_masks, std::function<void()> save_junk_masks)
    : Dialog(IDD_FILE_FIND_DLG),
      start_folder(std::move(start_folder)),
      prompter_(prompter),
      folders_(folders),
      junk_masks_(junk_masks),
      save_junk_masks_(std::move(save_junk_masks)) {}

// The worker writes pending_, mutex_ and done_ through this, so it is joined before those members
// go.
TFindDlg::~TFindDlg() { StopWorker(); }

void TFindDlg::StopWorker() {
  // stop_ is set before the join, so SearchFiles returns at its next check instead of finishing
  // the walk.
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

void TFindDlg::OnInit() {
  SetItemText(IDC_FIND_FOLDER, start_folder);
  for (size_t i = 0; i < selection::kJunkBoxes.size(); ++i) {
    const std::string_view box = selection::kJunkBoxes[i];
    // A box is checked only when its exact caption is in the list; letter case counts.
    const bool listed = std::find(junk_masks_.begin(), junk_masks_.end(), box) != junk_masks_.end();
    // The box ids run consecutively from IDC_FIND_JUNK_BOX0 in the order of kJunkBoxes.
    SetChecked(IDC_FIND_JUNK_BOX0 + static_cast<int>(i), listed);
  }
  SetFocus(Item(IDC_FIND_NAME));
  SearchMode();
}

// Label3, the OK caption and the mode as they are whenever the name field is entered.
void TFindDlg::SearchMode() {
  SetItemText(IDC_FIND_LABEL3, kDriveLabel);
  SetItemText(IDOK, kSearchCaption);
  jump_mode_ = false;
  junk_ = false;
}

void TFindDlg::EnableButtons(bool enabled) {
  EnableWindow(Item(IDOK), enabled);
  EnableWindow(Item(IDC_FIND_DELETE), enabled);
}

bool TFindDlg::OnCommand(int id, int code) {
  // A click edits the caller's list at once, so the change stays even if the dialog is then
  // cancelled.
  if (id >= IDC_FIND_JUNK_BOX0 && id < IDC_FIND_JUNK_BOX0 + static_cast<int>(selection::kJunkBoxes.size())) {
    if (code == BN_CLICKED) {
      selection::SetJunkMask(junk_masks_, selection::kJunkBoxes[static_cast<size_t>(id - IDC_FIND_JUNK_BOX0)],
                             Checked(id));
    }
    return true;
  }
  switch (id) {
    case IDC_FIND_NAME:
      // Entering the name field while idle leaves jump mode, so OK searches again.
      if (code == EN_SETFOCUS && !searching_) SearchMode();
      return true;
    case IDOK:
      if (searching_) return true;
      if (jump_mode_) {
        Jump();
      } else {
        StartSearch();
      }
      return true;
    case IDCANCEL:
      if (searching_) {
        // During a search, Cancel only asks the worker to stop and keeps the dialog open; the poll
        // timer then sees done_ and finishes.
        stop_ = true;
      } else {
        // The typed name is kept before closing so the caller gets it.
        name = ItemText(IDC_FIND_NAME);
        End(IDCANCEL);
      }
      return true;
    case IDC_FIND_RESULTS:
      if (code == LBN_DBLCLK && jump_mode_ && !searching_) Jump();
      return true;
    case IDC_FIND_JUNK:
      if (searching_) return true;
      // The masks are stored before the search, and junk mode is forced with jump mode off.
      if (save_junk_masks_) save_junk_masks_();
      SetItemText(IDOK, kSearchCaption);
      jump_mode_ = false;
      junk_ = true;
      StartSearch();
      return true;
    case IDC_FIND_DELETE:
      if (!searching_) DeleteResults();
      return true;
    default: return Dialog::OnCommand(id, code);
  }
}

void TFindDlg::StartSearch() {
  EnableButtons(false);
  results_.clear();
  widest_ = 0;
  SendItem(IDC_FIND_RESULTS, LB_RESETCONTENT);
  SendItem(IDC_FIND_RESULTS, LB_SETHORIZONTALEXTENT, 0);
  name = ItemText(IDC_FIND_NAME);
  // In normal mode, an empty name closes the dialog with IDOK, no results and jumped false.
  if (name.empty() && !junk_) {
    End(IDOK);
    return;
  }
  SetItemText(IDC_FIND_LABEL2, kSearching);
  // The spec holds its own copy of the masks, so the worker never reads junk_masks_ while the
  // boxes edit it.
  FileSearchSpec spec{start_folder, name, junk_, junk_masks_};
  stop_ = false;
  done_ = false;
  searching_ = true;
  // The worker touches only folders_, stop_, mutex_, pending_ and done_, never the window. done_
  // is set whether the walk ended or was stopped.
  worker_ = std::thread([this, spec = std::move(spec)] {
    SearchFiles(folders_, spec, stop_, [this](std::string path) {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(path));
    });
    done_ = true;
  });
  // The UI thread collects results on this timer; the worker only queues them.
  SetTimer(hwnd(), kPollTimer, kPollMs, nullptr);
}

void TFindDlg::TakeResults() {
  std::vector<std::string> taken;
  {
    std::lock_guard lock(mutex_);
    // Swapping under the lock keeps the worker blocked only briefly; the list is filled outside
    // it.
    taken.swap(pending_);
  }
  if (taken.empty()) return;
  HWND list = Item(IDC_FIND_RESULTS);
  HDC dc = GetDC(list);
  // The list's own font is selected so the measured widths match what the list draws; widest_
  // feeds the horizontal scroll extent.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  for (std::string& path : taken) {
    const std::wstring wide = win::Wide(path);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    widest_ = std::max(widest_, static_cast<int>(size.cx));
    results_.push_back(std::move(path));
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  // The label shows the running count of results listed.
  SetItemText(IDC_FIND_LABEL2, std::string(kSearching) + " " + std::to_string(results_.size()));
}

void TFindDlg::FinishSearch() {
  // The timer is stopped first so no poll runs again. The join comes before the last TakeResults,
  // so nothing found is left in pending_.
  KillTimer(hwnd(), kPollTimer);
  if (worker_.joinable()) worker_.join();
  TakeResults();
  searching_ = false;
  // A 3-pixel margin is added to the widest result.
  SendItem(IDC_FIND_RESULTS, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest_ + 3));
  SetItemText(IDC_FIND_LABEL2, kResultsLabel);
  EnableButtons(true);
  // With results, the first one is selected and OK becomes the jump button. With none, focus
  // returns to the name field and OK still searches.
  if (!results_.empty()) {
    SendItem(IDC_FIND_RESULTS, LB_SETCURSEL, 0);
    SetFocus(Item(IDC_FIND_RESULTS));
    SetItemText(IDOK, kJumpCaption);
    jump_mode_ = true;
  } else {
    SetFocus(Item(IDC_FIND_NAME));
  }
}

INT_PTR TFindDlg::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER && wparam == kPollTimer) {
    TakeResults();
    // FinishSearch takes results once more after the join, so items queued after this TakeResults
    // are not lost.
    if (done_) FinishSearch();
    return TRUE;
  }
  return Dialog::OnMessage(message, wparam, lparam);
}

void TFindDlg::OnDestroy() {
  KillTimer(hwnd(), kPollTimer);
  // The worker is stopped while the window still exists; the destructor's StopWorker then finds
  // nothing to join.
  StopWorker();
}

void TFindDlg::Jump() {
  const LRESULT index = SendItem(IDC_FIND_RESULTS, LB_GETCURSEL);
  // LB_ERR means nothing is selected; the index is also bounded by results_.
  if (index == LB_ERR || static_cast<size_t>(index) >= results_.size()) return;
  const std::string& path = results_[static_cast<size_t>(index)];
  const size_t yen = path.rfind('\\');
  // The path is split at its last backslash: "C:\work\a.txt" gives folder "C:\work" and name
  // "a.txt". A path with no backslash gives an empty folder and the whole path as the name.
  start_folder = yen == std::string::npos ? std::string() : path.substr(0, yen);
  chosen_name = yen == std::string::npos ? path : path.substr(yen + 1);
  name = ItemText(IDC_FIND_NAME);
  jumped = true;
  End(IDOK);
}

void TFindDlg::DeleteResults() {
  const PromptAnswer answer =
      prompter_.Ask({std::string(kDeleteQuestion), {}, PromptIcon::Question, PromptButtons::YesNo});
  if (answer == PromptAnswer::Yes) {
    for (const std::string& path : results_) {
      const std::wstring wide = win::WidePath(path);
      // The attributes are set to archive alone, which clears read-only, before the delete. Each
      // path is tried in turn, and one failure does not stop the rest.
      SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_ARCHIVE);
      DeleteFileW(wide.c_str());
    }
  }
  // The list is cleared and search mode restored whether the answer was yes or no.
  results_.clear();
  widest_ = 0;
  SendItem(IDC_FIND_RESULTS, LB_RESETCONTENT);
  SendItem(IDC_FIND_RESULTS, LB_SETHORIZONTALEXTENT, 0);
  SetItemText(IDOK, kSearchCaption);
  jump_mode_ = false;
  junk_ = false;
}

}  // namespace karvo
