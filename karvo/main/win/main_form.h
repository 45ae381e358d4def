// The main window of Karvo, TKVFORM (window class "TKVForm"): owns the two panes, the areas around them,
// the timers and the settings; routes commands by name and hands every other area to the subsystem that
// owns it (MainSubsystems). It stays a thin owner: decisions live in karvo/main/*.h.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/alias/win/rireki_edit.h"
#include "karvo/main/command_router.h"
#include "karvo/main/main_layout.h"
#include "karvo/main/win/main_subsystems.h"
#include "karvo/main/win/panel_window.h"
#include "karvo/main/win/splitter_window.h"
#include "karvo/panes/kvflist.h"
#include "karvo/panes/win/pane_window.h"
#include "karvo/settings/settings_service.h"
#include "platform/win/handles.h"
#include "platform/win/window.h"

namespace karvo {

// What the main window works through: the program passes the real services, tests fakes and a
// registry key of their own.
struct MainFormServices {
  Prompter& prompter;
  FileSystem& files;
  ValueStore& registry;
  SecretProtector& secrets;
  FolderService& folders;
  DriveService& drives;
  NetworkService& network;
  Clock& clock;
  MainSubsystems& subsystems;
};

struct MainFormOptions {
  std::vector<std::string> arguments;           // the start folders of the left and the right pane, as given
  bool quit_on_destroy = true;                  // the message loop ends when the window is gone
  std::function<void(int step)> on_start_step;  // the splash window's progress
  // Shows the tips dialog on `page` with its check box as given; answers the check box at the end.
  std::function<bool(HWND owner, int page, bool show_next_time)> show_tips;
};

class TKVFORM final : public win::Window, private PaneEvents {
 public:
  static constexpr wchar_t kClassName[] = L"TKVForm";
  static constexpr int kLastStartStep = 15;

  TKVFORM(MainFormServices services, MainFormOptions options);
  ~TKVFORM() override;

  // The creation steps: work folders, aliases, settings, the window with all its areas, drive buttons,
  // the left pane active, drop targets, the Ctrl+Alt+F hot key, help file and editor. Stays hidden.
  bool Create();
  // Shows the window; the first time runs the first-show steps before it appears.
  void Show(int show_command);

  // --- Panes ---
  TKVFLIST& ActiveList() { return RightActive ? KVFLIST2 : KVFLIST1; }
  TKVFLIST& OppositeList() { return RightActive ? KVFLIST1 : KVFLIST2; }
  void ActivatePane(int side);   // 1 left, 2 right
  void SetSplit(int direction);  // -1, 0, +1
  void WideActiveAdjust();
  int LeftPaneWidth() const;
  void UpdateCaption();
  bool LeaveArchive();
  // The status refresh of a pane (its owner's) followed by the caption.
  void RefreshPaneStatus(TKVFLIST& pane);

  // --- Faces and areas ---
  // The panels around the panes that the status and drive-bar subsystem fills.
  PanelWindow& DriveStripPanel() { return drive_strip_; }
  PanelWindow& DriveBarPanel(const TKVFLIST& pane) { return AreasOf(pane).drive_bar; }
  PanelWindow& HeaderPanel(const TKVFLIST& pane) { return AreasOf(pane).header; }
  PanelWindow& StatusPanel(const TKVFLIST& pane) { return AreasOf(pane).status; }
  void ShowFilerView();
  void SetEditorPanelVisible(bool visible);
  bool EditorPanelVisible() const { return editor_panel_visible_; }
  void ShowCopyBar(bool shown);
  bool CopyBarShown() const { return copy_bar_shown_; }
  // Appends one log line and shows the end of the log.
  void AppendLog(std::string_view line);
  std::string LogText();
  // The log pane itself, for writers that finish or replace the last line.
  RirekiEdit& Log() { return rireki_edit_; }
  // "状況表示": the bottom panel (log pane) shown at its stored height or collapsed.
  void ToggleLogPane();
  // While an alias is recorded: appends the command to the recording and answers true.
  bool RecordAliasCommand(std::string_view command) { return services_.subsystems.RecordAliasCommand(command); }
  const MainLayout& Layout() const { return layout_; }

  // --- Commands, timers, life ---
  CommandRouter& Commands() { return commands_; }
  bool InvokeCommand(std::string_view name) { return commands_.Invoke(name); }
  void ExitProgram();
  void ExitResident();
  // A close request, as the close box, Alt+F4 and the exit commands make it.
  void RequestClose();
  // Shows the window in its normal state and brings it to the front (hot keys, a second start).
  void CallUp();
  void StartTimer(MainTimer timer);
  void StopTimer(MainTimer timer);
  // Key preview for the message loop: true when the message was handled.
  bool PreviewMessage(MSG& message) { return services_.subsystems.PreviewMessage(message); }

  KarvoSettings& Settings() { return settings_; }
  const SettingsServices& SettingsAccess() const { return settings_services_; }

  NetworkStatus network_status;  // shared by both panes
  // The command, copy destination, path and filter histories, read from "Rireki.Dat" at creation.
  HistoryLists Histories;
  TKVFLIST KVFLIST1;  // left
  TKVFLIST KVFLIST2;  // right
  int RightActive = 0;
  bool Resident = false;
  bool ResidentSaved = false;
  bool FirstShow = true;
  int StartStep = 0;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void OnDestroyed() override;

 private:
  // The title label "場所": navy on the active pane, grey on the other one while "GRAYDisp" is on.
  static constexpr COLORREF kTitleActive = RGB(0, 0, 128);
  static constexpr COLORREF kTitleInactive = RGB(128, 128, 128);
  COLORREF InactiveTitleColor() const { return settings_.info.gray_disp ? kTitleInactive : kTitleActive; }

  struct PaneAreas {
    PanelWindow drive_bar;
    PanelWindow header;
    PaneWindow list;
    PanelWindow status;
    explicit PaneAreas(TKVFLIST& pane) : list(pane) {}
  };

  // main_form.cpp: creation and first show
  void AdvanceStartStep();
  bool CreateMainWindow();
  void ApplyWindowPlacement();
  void ApplyPaneProperties();
  void RegisterOwnCommands();
  void RunFirstShow();
  void ChooseAndLoadStartFolders();
  void RunFirstActivation();
  // main_form_layout.cpp: areas, fonts, colours, layout
  bool CreateAreas();
  bool CreatePaneAreas(PaneAreas& areas, int side);
  void CreateFonts();
  void ApplyColors();
  void Relayout();
  LayoutInput CurrentLayoutInput() const;
  void BeginSplitterDrag(int value) { drag_start_ = value; }
  void DragPaneSplitter(int offset);
  void DragBottomSplitter(int offset);
  void DragAliasSplitter(int offset);
  int Dpi() const;
  // main_form_panes.cpp: pane events
  void OnPanePressed(int side);
  void OnPaneDoubleClicked(int side);
  void RegisterPaneViewCommands();
  void OnChangeFolda(TKVFLIST& sender) override;
  void OnMarkChange(TKVFLIST& sender) override;
  void OnSortChange(TKVFLIST& sender) override;
  PaneAreas& AreasOf(const TKVFLIST& pane) { return &pane == &KVFLIST1 ? left_ : right_; }
  // main_form_close.cpp: close sequence
  bool ExitMayClose();
  void SaveRegistryState();
  void CollectWindowState();
  void CloseForGood();
  void DeleteWorkFolders();
  void OnTimer(UINT_PTR id);

  MainFormServices services_;
  MainFormOptions options_;
  SettingsServices settings_services_;
  KarvoSettings settings_;
  CommandRouter commands_;

  PanelWindow tool_band_;  // CoolBar1: command tool bar, editor bar, viewer bar
  PanelWindow launcher_;   // AliasLanchPanel
  SplitterWindow alias_splitter_;
  PanelWindow drive_strip_;  // DriveCool
  PaneAreas left_;
  SplitterWindow pane_splitter_;  // Splitter1
  PaneAreas right_;
  SplitterWindow bottom_splitter_;  // Splitter2
  RirekiEdit rireki_edit_;          // the log pane
  PanelWindow copy_bar_;            // CopyBarPanel
  PanelWindow editor_status_;       // StatusBar1
  PanelWindow edit_panel_;          // EditPanel, over the panes
  PanelWindow view_box_;            // ViewBox, over the panes

  win::UniqueGdiObject list_font_;
  win::UniqueGdiObject path_font_;
  int list_font_height_ = 12;
  int path_font_height_ = 13;
  MainLayout layout_;

  bool editor_panel_visible_ = false;
  bool view_box_visible_ = false;
  bool editor_band_visible_ = false;
  bool copy_bar_shown_ = false;
  bool resident_exit_pending_ = false;  // the resident-exit command's close request is running
  bool closed_for_good_ = false;
  bool first_show_ran_ = false;
  int drag_start_ = 0;
};

}  // namespace karvo
