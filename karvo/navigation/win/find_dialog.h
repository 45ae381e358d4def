// "ファイル検索" (TFindDlg): searches the start folder and its subfolders for a name pattern, or for the
// junk masks, on a worker thread while the dialog stays live (the result count grows as it goes, and
// "ｷｬﾝｾﾙ" stops the walk). A result can be jumped to; the results of a search can be deleted.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/directory.h"
#include "platform/prompter.h"
#include "platform/win/dialog.h"

namespace karvo {

class TFindDlg final : public win::Dialog {
 public:
  // `junk_masks` is edited by the check boxes; `save_junk_masks` stores it before a junk search.
  TFindDlg(Prompter& prompter, FolderService& folders, std::string start_folder, std::vector<std::string>& junk_masks,
           std::function<void()> save_junk_masks);
  ~TFindDlg() override;

  // After the dialog: the start folder (the chosen result's folder after a jump), the name typed, and
  // the chosen result's name when the dialog closed with a jump.
  std::string start_folder;
  std::string name;
  std::string chosen_name;
  bool jumped = false;

  // The results of the last search, in the order found.
  const std::vector<std::string>& results() const { return results_; }
  bool Searching() const { return searching_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  INT_PTR OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void OnDestroy() override;

 private:
  void SearchMode();
  void StartSearch();
  void TakeResults();
  void FinishSearch();
  void Jump();
  void DeleteResults();
  void EnableButtons(bool enabled);
  void StopWorker();

  Prompter& prompter_;
  FolderService& folders_;
  std::vector<std::string>& junk_masks_;
  std::function<void()> save_junk_masks_;
  bool junk_ = false;
  bool jump_mode_ = false;
  bool searching_ = false;
  std::vector<std::string> results_;
  int widest_ = 0;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::mutex mutex_;
  std::vector<std::string> pending_;  // found by the worker, not yet listed
};

}  // namespace karvo
