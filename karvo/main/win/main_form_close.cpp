// TKVFORM: close requests, resident hiding, the exit commands and the final close (see main_form.h).
#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "karvo/main/lifecycle_rules.h"
#include "karvo/main/main_texts.h"
#include "karvo/main/win/main_form.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo {

// The part both exit commands share: true when the window may be asked to close.
bool TKVFORM::ExitMayClose() {
  // The checks go in order: a tree choosing a copy destination blocks, leaving an archive takes
  // the whole command, then the copy bar and busy state decide.
  if (roles_.navigation->TreeSelectionActive()) return false;
  if (LeaveArchive()) return false;
  switch (DecideExit(copy_bar_shown_, roles_.file_operations->OperationBusy())) {
    case ExitAction::CancelCopy: roles_.file_operations->RequestCopyCancel(); return false;
    case ExitAction::Ignore: return false;
    case ExitAction::Close: return true;
  }
  // A value outside the three actions never closes.
  return false;
}

void TKVFORM::ExitProgram() {
  if (ExitMayClose()) RequestClose();
}

void TKVFORM::SetResident(bool on) {
  Resident = on;
  roles_.resident->SetTrayIcon(on);
}

void TKVFORM::ExitResident() {
  if (!ExitMayClose()) return;
  // Resident is cleared so the close decision sees a non-resident window; ResidentSaved keeps the
  // earlier mode for the saved state and for the refusals that restore it.
  ResidentSaved = Resident;
  Resident = false;
  resident_exit_pending_ = true;
  RequestClose();
  resident_exit_pending_ = false;
}

void TKVFORM::RequestClose() {
  // Nothing to do once the window is gone.
  if (!hwnd()) return;
  // The registry state is written on every request, including ones that only hide the window or
  // are refused.
  SaveRegistryState();
  // Unsaved text counts only while the editor panel shows; a nonzero exit_check asks first.
  const CloseState state{Resident, editor_panel_visible_ && roles_.text_face->EditorModified(),
                         settings_.info.exit_check != 0};
  switch (DecideClose(state)) {
    case CloseAction::HideResident:
      ShowWindow(hwnd(), SW_MINIMIZE);
      ShowWindow(hwnd(), SW_HIDE);
      return;
    case CloseAction::KeepForEditor:
      services_.prompter.Ask({std::string(main_texts::kCloseEditorFirst), "", PromptIcon::None, PromptButtons::Ok});
      Resident = ResidentSaved;
      return;
    case CloseAction::AskToExit:
      if (services_.prompter.Ask({std::string(main_texts::kConfirmExit), "", PromptIcon::Information,
                                  PromptButtons::OkCancel}) != PromptAnswer::Ok) {
        Resident = ResidentSaved;
        return;
      }
      break;
    case CloseAction::Close: break;
  }
  // The timers stop and the settings are saved before the window is destroyed; OnDestroyed may
  // then end the loop.
  CloseForGood();
  Destroy();
}

// Every registry value, from the window's live state.
void TKVFORM::SaveRegistryState() {
  CollectWindowState();
  SaveWindowState(settings_services_, settings_);
}

void TKVFORM::CollectWindowState() {
  InfoSettings& info = settings_.info;
  WINDOWPLACEMENT placement{sizeof placement};
  RECT rect{};
  // Only a shown, normal window gives its live rectangle; a minimised, maximised or hidden one
  // gives its restored rectangle, and a failed placement query falls back to the live one.
  const bool normal_on_screen = IsWindowVisible(hwnd()) && !IsIconic(hwnd()) && !IsZoomed(hwnd());
  if (normal_on_screen || !GetWindowPlacement(hwnd(), &placement))
    GetWindowRect(hwnd(), &rect);
  else
    rect = placement.rcNormalPosition;
  info.form_left = rect.left;
  info.form_top = rect.top;
  // E.g. left 100, right 900: width 800.
  info.form_width = rect.right - rect.left;
  info.form_height = rect.bottom - rect.top;
  info.left_sort = KVFLIST1.FSort;
  info.right_sort = KVFLIST2.FSort;
  info.left_sort_direction = KVFLIST1.SortAsc;
  info.right_sort_direction = KVFLIST2.SortAsc;
  settings_.left_columns = left_.list.StoredColumnWidths();
  settings_.right_columns = right_.list.StoredColumnWidths();

  FirstShowState& state = settings_.first_show;
  // The resident-exit command saves resident mode as it was before that exit.
  state.resident = (resident_exit_pending_ ? ResidentSaved : Resident) ? 1 : 0;
  state.folders_up = KVFLIST1.DirUP ? 1 : 0;
  // An empty pane folder keeps the folder stored before.
  if (!KVFLIST1.Directory().empty()) state.left_folder = KVFLIST1.Directory();
  if (!KVFLIST2.Directory().empty()) state.right_folder = KVFLIST2.Directory();
}

void TKVFORM::CloseForGood() {
  // Set first, so a WM_ENDSESSION arriving after this does not save again.
  closed_for_good_ = true;
  for (MainTimer timer : {MainTimer::ScreenEdge, MainTimer::UpdateLeft, MainTimer::UpdateRight, MainTimer::Copy,
                          MainTimer::Free, MainTimer::Alias})
    StopTimer(timer);
  DeleteWorkFolders();
  roles_.tool_bar->CloseHelpWindows();
  roles_.drive_bars->FreeDriveButtons();
  SaveSettings(settings_services_, settings_);
  // Hot key 0 is Ctrl+Alt+F; the call-up keys follow it.
  const int hot_keys = std::max(roles_.keys->CallUpHotKeyCount(), 1);
  for (int id = 0; id < hot_keys; ++id) UnregisterHotKey(hwnd(), id);
  roles_.resident->StopMonitors();
}

// "Temp", "TempL" and "TempR" with their contents, through the shell, silently, not to the recycle bin.
void TKVFORM::DeleteWorkFolders() {
  if (settings_services_.program_folder.empty()) return;  // never a folder of the drive's root
  std::wstring list;
  for (std::string_view name : {"Temp", "TempL", "TempR"}) {
    const std::string folder = JoinPath(settings_services_.program_folder, name);
    if (!services_.files.FolderExists(folder)) continue;
    // Each path ends with a NUL, and one more follows the last, giving the double-NUL list pFrom
    // needs.
    list += win::Wide(folder);
    list += L'\0';
  }
  // No existing work folder: no shell call.
  if (list.empty()) return;
  list += L'\0';
  SHFILEOPSTRUCTW operation{};
  operation.hwnd = hwnd();
  operation.wFunc = FO_DELETE;
  operation.pFrom = list.c_str();
  // No progress, no questions and no error dialogs; the result is not checked.
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
  SHFileOperationW(&operation);
}

}  // namespace karvo
