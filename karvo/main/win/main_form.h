// The main window of Karvo, TKVFORM (window class "TKVForm"): owns the two panes, the areas around them,
// the timers and the settings; routes commands through its CommandRouter and hands every other area to
// the role its owner fills (MainRoles). Subsystems see it as MainContext (the main window's own parts as
// MainAreas). It stays a thin owner: decisions live in karvo/main/*.h.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/alias/win/rireki_edit.h"
#include "karvo/common/command_router.h"
#include "karvo/common/win/picture_face_host.h"
#include "karvo/common/win/text_face_host.h"
#include "karvo/main/main_layout.h"
#include "karvo/main/win/main_areas.h"
#include "karvo/main/win/main_roles.h"
#include "karvo/main/win/panel_window.h"
#include "karvo/main/win/splitter_window.h"
#include "karvo/panes/kvflist.h"
#include "karvo/panes/win/pane_window.h"
#include "karvo/settings/colour_schemes.h"
#include "karvo/settings/settings_service.h"
#include "karvo/settings/win/settings_dialog.h"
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
  // Filled by the program (ProgramSubsystems) or the test before Create.
  MainRoles& roles;
};

struct MainFormOptions {
  std::vector<std::string> arguments;           // the start folders of the left and the right pane, as given
  bool quit_on_destroy = true;                  // the message loop ends when the window is gone
  std::function<void(int step)> on_start_step;  // the splash window's progress
  // Shows the tips dialog on `page` with its check box as given; answers the check box at the end.
  std::function<bool(HWND owner, int page, bool show_next_time)> show_tips;
  // The colour, file and folder dialogs that "環境設定" opens; the system's when empty.
  std::function<SettingsDialogChoosers()> settings_choosers;
};

class TKVFORM final : public win::Window,
                      public MainAreas,
                      public TextFaceHost,
                      public PictureFaceHost,
                      private PaneEvents {
 public:
  static constexpr wchar_t kClassName[] = L"TKVForm";
  static constexpr int kLastStartStep = 15;

  TKVFORM(MainFormServices services, MainFormOptions options);
  ~TKVFORM() override;

  // The creation steps: work folders, aliases, settings, the window with all its areas, drive buttons,
  // the left pane active, drop targets, the Ctrl+Alt+F hot key, help file and editor. Stays hidden.
  // False when Windows refused the window or a role is not wired (a program fault, shown once).
  bool Create();
  // Shows the window; the first time runs the first-show steps before it appears.
  void Show(int show_command);

  // --- MainContext ---
  HWND OwnerWindow() const override { return hwnd(); }
  TKVFLIST& ActiveList() override { return RightActive ? KVFLIST2 : KVFLIST1; }
  TKVFLIST& OppositeList() override { return RightActive ? KVFLIST1 : KVFLIST2; }
  TKVFLIST& Pane(PaneSide side) override { return side == PaneSide::kRight ? KVFLIST2 : KVFLIST1; }
  PaneSide ActiveSide() const override { return RightActive ? PaneSide::kRight : PaneSide::kLeft; }
  void ActivatePane(PaneSide side) override;
  // The status refresh of a pane (its owner's) followed by the caption.
  void RefreshPaneStatus(TKVFLIST& pane) override;
  // The log pane itself, for writers that finish or replace the last line.
  RirekiEdit& Log() override { return rireki_edit_; }
  // Appends one log line and shows the end of the log.
  void AppendLog(std::string_view line) override;
  KarvoSettings& Settings() override { return settings_; }
  const SettingsServices& SettingsAccess() const override { return settings_services_; }
  HistoryLists& Histories() override { return histories_; }
  bool InvokeCommand(std::string_view name) override { return commands_.Invoke(name); }
  HWND CopyBarWindow() override { return copy_bar_.hwnd(); }
  void SetCopyBarContent(HWND content) override { copy_bar_.SetContent(content); }
  bool RecordAliasCommand(std::string_view command) override { return roles_.aliases->RecordAliasCommand(command); }

  // --- MainAreas ---
  CommandRouter& Commands() override { return commands_; }
  PanelWindow& DriveStripPanel() override { return drive_strip_; }
  PanelWindow& DriveBarPanel(const TKVFLIST& pane) override { return AreasOf(pane).drive_bar; }
  PanelWindow& HeaderPanel(const TKVFLIST& pane) override { return AreasOf(pane).header; }
  PanelWindow& StatusPanel(const TKVFLIST& pane) override { return AreasOf(pane).status; }
  PanelWindow& ToolBandPanel() override { return tool_band_; }
  PaneWindow& ListWindow(const TKVFLIST& pane) override { return AreasOf(pane).list; }
  void RelayoutAreas() override { Relayout(); }
  bool ResidentMode() const override { return Resident; }
  bool EditorPanelVisible() const override { return editor_panel_visible_; }
  bool CopyBarShown() const override { return copy_bar_shown_; }
  void ShowFilerView() override;
  void SetSplit(SplitMove move) override;
  void WideActiveAdjust() override;
  bool LeaveArchive() override;

  // --- TextFaceHost ---
  HWND TextArea() override { return edit_panel_.hwnd(); }
  HWND TextStatusArea() override { return editor_status_.hwnd(); }
  void SetTextContent(HWND area_content, HWND status_content) override;
  void ShowTextFace() override;
  void ShowFilerFace() override { ShowFilerView(); }
  bool ShowPictureFile(const std::string& path, std::string_view name) override;

  // --- PictureFaceHost ---
  HWND PictureArea() override { return view_box_.hwnd(); }
  void SetPictureContent(HWND content) override { view_box_.SetContent(content); }
  void ShowPictureFace() override;

  // --- Panes and faces ---
  int LeftPaneWidth() const;
  void UpdateCaption();
  void SetEditorPanelVisible(bool visible);
  void ShowCopyBar(bool shown) override;
  std::string LogText();
  // "状況表示": the bottom panel (log pane) shown at its stored height or collapsed.
  void ToggleLogPane();
  const MainLayout& Layout() const { return layout_; }

  // --- Settings (main_form_settings.cpp) ---
  // "環境設定": the dialog; OK takes its values, re-applies them and writes group 0.
  void ShowSettingsDialog();
  void ApplyDialogSettings(const KarvoSettings& edited);
  // "色" → "Windows", "ＤＯＳ": the scheme file's list colours, the editor colours of every file type.
  void ApplyColorScheme(ColorScheme scheme);

  // --- Timers, life ---
  void ExitProgram();
  void ExitResident();
  // Resident mode on or off, with the tray icon that goes with it.
  void SetResident(bool on);
  // A close request, as the close box, Alt+F4 and the exit commands make it.
  void RequestClose();
  // Shows the window in its normal state and brings it to the front (hot keys, a second start).
  void CallUp();
  // "シャットダウン": asks, then shuts Windows down.
  void ShutDownWindows();
  void StartTimer(MainTimer timer);
  void StopTimer(MainTimer timer);
  // Key preview for the message loop: true when the message was handled.
  bool PreviewMessage(MSG& message) override { return roles_.keys->PreviewMessage(message); }

  NetworkStatus network_status;  // shared by both panes
  TKVFLIST KVFLIST1;             // left
  TKVFLIST KVFLIST2;             // right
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
  void ApplyPaneFlags();
  void RegisterOwnCommands();
  void RegisterSettingsCommands();
  void ShowSettingColors();
  void RunFirstShow();
  void ChooseAndLoadStartFolders();
  void RunFirstActivation();
  // main_form_layout.cpp: areas, fonts, colours, layout
  bool CreateAreas();
  bool CreatePaneAreas(PaneAreas& areas, PaneSide side);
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
  void OnPanePressed(PaneSide side);
  void OnPaneDoubleClicked(PaneSide side);
  void RegisterPaneViewCommands();
  void OnChangeFolda(TKVFLIST& sender) override;
  void OnMarkChange(TKVFLIST& sender) override;
  void OnSortChange(TKVFLIST& sender) override;
  void OnSectionChange(TKVFLIST& sender) override;
  PaneAreas& AreasOf(const TKVFLIST& pane) { return &pane == &KVFLIST1 ? left_ : right_; }
  const PaneAreas& AreasOf(const TKVFLIST& pane) const { return &pane == &KVFLIST1 ? left_ : right_; }
  // main_form_close.cpp: close sequence
  bool ExitMayClose();
  void SaveRegistryState();
  void CollectWindowState();
  void CloseForGood();
  void DeleteWorkFolders();
  void OnTimer(UINT_PTR id);

  MainFormServices services_;
  MainRoles& roles_;
  MainFormOptions options_;
  SettingsServices settings_services_;
  KarvoSettings settings_;
  CommandRouter commands_;
  // The command, copy destination, path and filter histories, read from "Rireki.Dat" at creation.
  HistoryLists histories_;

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
