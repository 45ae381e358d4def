// TKVFORM: creation, first show, first activation and message routing (see main_form.h).
#include "karvo/main/win/main_form.h"

#include <algorithm>

#include "karvo/common/log_lines.h"
#include "karvo/main/lifecycle_rules.h"
#include "karvo/main/main_texts.h"
#include "karvo/main/win/program_version.h"
#include "platform/app_locations.h"
#include "platform/dpi_scale.h"
#include "platform/win/process_setup.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

// Posted from WM_ACTIVATE while FirstShow holds, so the tips dialog and the minimised start run
// from the queue after the activation has been handled, not inside it.
constexpr UINT kFirstActivationMessage = WM_APP + 1;
// CloseForGood unregisters hot key ids from 0 upward, so this id has to stay 0 to be released with
// the call-up keys.
constexpr int kCtrlAltFHotKey = 0;
// Pixels at 96 DPI: WM_GETMINMAXINFO scales both to the window's DPI, while ApplyWindowPlacement
// uses them unscaled as floors.
constexpr int kMinWidth = 320;  // at 96 DPI
constexpr int kMinHeight = 240;

// Both panes get the same services and the form's one network_status, which main_form.h declares
// before KVFLIST1 and KVFLIST2, so it is constructed before either pane.
PaneServices PaneServicesOf(const MainFormServices& s, NetworkStatus& status) {
  return PaneServices{s.folders, s.drives, s.network, s.prompter, s.clock, status};
}

// The root of the first fixed drive ("C:\" when none answers as fixed).
std::string FirstFixedDriveRoot(DriveService& drives) {
  // Letters are asked from A upward, so the lowest fixed drive wins: with A: removable and C: and
  // D: fixed, the answer is "C:\".
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (drives.TypeOf(letter) == DriveType::kFixed) return std::string{letter, ':', '\\'};
  }
  return "C:\\";
}

std::optional<std::string> CurrentFolder() {
  // The first call with no buffer answers the length including the terminator; the second answers
  // the length without it.
  std::wstring buffer(GetCurrentDirectoryW(0, nullptr), L'\0');
  const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
  // Zero is a failure; a length that no longer fits means the folder changed between the calls, so
  // nothing is answered rather than a cut path.
  if (length == 0 || length >= buffer.size()) return std::nullopt;
  buffer.resize(length);
  return win::Utf8(buffer);
}

// The input method is off whenever the window is activated: keys are commands here.
void SwitchInputMethodOff(HWND window) {
  using GetContext = HANDLE(WINAPI*)(HWND);
  using SetOpen = BOOL(WINAPI*)(HANDLE, BOOL);
  using Release = BOOL(WINAPI*)(HWND, HANDLE);
  // Loaded once per process and kept, from the system folder only; the three functions are looked
  // up again on every activation.
  static const HMODULE imm = LoadLibraryExW(L"imm32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!imm) return;
  const auto get = reinterpret_cast<GetContext>(reinterpret_cast<void*>(GetProcAddress(imm, "ImmGetContext")));
  const auto set = reinterpret_cast<SetOpen>(reinterpret_cast<void*>(GetProcAddress(imm, "ImmSetOpenStatus")));
  const auto release = reinterpret_cast<Release>(reinterpret_cast<void*>(GetProcAddress(imm, "ImmReleaseContext")));
  // Without imm32 or any one of its exports the input method is left as it is.
  if (!get || !set || !release) return;
  // A window with no input context is left alone, and a context is released only when one was
  // obtained.
  if (HANDLE context = get(window)) {
    set(context, FALSE);
    release(window, context);
  }
}

}  // namespace

TKVFORM::TKVFORM(MainFormServices services, MainFormOptions options)
    : KVFLIST1(PaneServicesOf(services, network_status), 1),
      KVFLIST2(PaneServicesOf(services, network_status), 2),
      services_(services),
      roles_(services.roles),
      options_(std::move(options)),
      settings_services_(ProgramSettingsServices(services.files, services.registry, services.secrets)),
      left_(KVFLIST1),
      right_(KVFLIST2) {
  // The form receives each pane's folder, mark, sort and section events through its private
  // PaneEvents base.
  KVFLIST1.SetEvents(this);
  KVFLIST2.SetEvents(this);
  // Commands that act on entries do nothing while the active pane has none, whatever invoked them.
  commands_.SetHasEntries([this] { return ActiveList().Count() > 0; });
}

// The panes are unhooked before Destroy, so nothing they raise while the window goes away calls
// back into this form.
TKVFORM::~TKVFORM() {
  KVFLIST1.SetEvents(nullptr);
  KVFLIST2.SetEvents(nullptr);
  Destroy();
}

// Clamped, so calls beyond the last step report 15 again; the splash callback is optional.
void TKVFORM::AdvanceStartStep() {
  StartStep = std::min(StartStep + 1, kLastStartStep);
  if (options_.on_start_step) options_.on_start_step(StartStep);
}

bool TKVFORM::Create() {
  // A missing role stops creation before any step, with one message naming them all, e.g. "KARVO:
  // areas not wired: keys, shell".
  if (const std::vector<std::string_view> missing = roles_.Missing(); !missing.empty()) {
    std::string names;
    for (std::string_view name : missing) names += std::string(names.empty() ? "" : ", ") + std::string(name);
    services_.prompter.Inform("KARVO: areas not wired: " + names);
    return false;
  }
  // Reset and advanced at once, so the splash's first report is step 1.
  StartStep = 0;
  AdvanceStartStep();
  roles_.file_operations->ResetState();
  CreateWorkFolders(settings_services_);
  AdvanceStartStep();
  roles_.aliases->LoadAliases();
  AdvanceStartStep();
  // Settings are read before CreateMainWindow, which takes the form's width and height from them,
  // and before ApplyPaneProperties, which reads the sort values.
  LoadSettings(settings_services_, settings_);
  LoadSettings(settings_services_, histories_);
  AdvanceStartStep();
  ApplyPaneProperties();
  AdvanceStartStep();
  // Everything after this needs the window handle: the menus, placement, drive buttons, drop
  // targets and hot key.
  if (!CreateMainWindow()) return false;
  roles_.tool_bar->AttachMenus();
  AdvanceStartStep();
  ApplyWindowPlacement();
  AdvanceStartStep();

  roles_.drive_bars->BuildDriveButtons();
  AdvanceStartStep();
  // The left pane starts active: the right pane is told it is inactive and its title label gets
  // the inactive colour, grey only while gray_disp is on.
  RightActive = 0;
  KVFLIST2.SetActive(false);
  right_.header.SetLabelColor(InactiveTitleColor());
  AdvanceStartStep();
  roles_.shell->InstallDropTargets(hwnd());
  AdvanceStartStep();
  RegisterHotKey(hwnd(), kCtrlAltFHotKey, MOD_CONTROL | MOD_ALT, 'F');  // taken by another program: no hot key
  AdvanceStartStep();
  roles_.tool_bar->SetHelpFile(ProgramFile("KARVO.CHM"));
  AdvanceStartStep();
  roles_.text_face->PrepareEditor();
  RegisterOwnCommands();
  // Both timers repeat from here until CloseForGood stops them; StartTimer picks their intervals.
  StartTimer(MainTimer::ScreenEdge);
  StartTimer(MainTimer::Copy);
  // The steps above reach 12; setting 14 makes the next call report kLastStartStep, 15, whatever
  // count was reached.
  StartStep = kLastStartStep - 1;
  AdvanceStartStep();
  return true;
}

bool TKVFORM::CreateMainWindow() {
  // The stored size is used unscaled and the position is left to Windows; ApplyWindowPlacement
  // replaces both once the window exists.
  CreateParams params;
  params.class_name = kClassName;
  params.caption = std::string(main_texts::kAppTitle);
  params.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  params.x = CW_USEDEFAULT;
  params.y = CW_USEDEFAULT;
  params.width = settings_.info.form_width;
  params.height = settings_.info.form_height;
  // The executable's "MAINICON" resource, or the system's application icon when that is missing.
  params.icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
  if (!params.icon) params.icon = LoadIconW(nullptr, IDI_APPLICATION);
  if (!Window::Create(params)) return false;
  if (!CreateAreas()) return false;
  Relayout();
  return true;
}

// Position and size from the settings, never larger than the work area; a stored position that no
// monitor shows any more, or a centred start, puts the window in the middle of the work area.
void TKVFORM::ApplyWindowPlacement() {
  const InfoSettings& info = settings_.info;
  // The bounds hold whatever the settings file held before any monitor is asked.
  int width = std::clamp(info.form_width, kMinWidth, 16000);
  int height = std::clamp(info.form_height, kMinHeight, 16000);
  // A FORM_WIDTH value in the registry means the size was saved from a real window, so it is not
  // scaled again.
  if (!services_.registry.Read("INFO", "FORM_WIDTH")) {  // never sized by the user: the default at the screen's DPI
    width = ScaleToDpi(width, WindowDpi(nullptr));
    height = ScaleToDpi(height, WindowDpi(nullptr));
  }
  RECT wanted{info.form_left, info.form_top, info.form_left + width, info.form_top + height};
  // Null when the stored rectangle lies on no monitor; the primary monitor's work area is then
  // used and the window is centred.
  const HMONITOR shown_on = MonitorFromRect(&wanted, MONITOR_DEFAULTTONULL);
  MONITORINFO monitor{sizeof monitor};
  GetMonitorInfoW(shown_on ? shown_on : MonitorFromRect(&wanted, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  // Capped to the work area but never below the minimum, so on a work area narrower than 320 the
  // window is still 320 wide.
  width = std::max(std::min<int>(width, work.right - work.left), kMinWidth);
  height = std::max(std::min<int>(height, work.bottom - work.top), kMinHeight);
  if (info.CentreOnScreen() || settings_.start.center || !shown_on) {
    // Centring, e.g. a work area from 0 to 1920 and a width of 800: left = 0 + (1920 − 800) / 2 =
    // 560.
    wanted.left = work.left + (work.right - work.left - width) / 2;
    wanted.top = work.top + (work.bottom - work.top - height) / 2;
  }
  SetWindowPos(hwnd(), nullptr, wanted.left, wanted.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The pane properties of the settings file and the registry (Part of the panes' own model).
void TKVFORM::ApplyPaneProperties() {
  ApplyPaneFlags();
  // Stored sort values outside 0..4 are pulled in: 7 becomes 4, −1 becomes 0; any nonzero
  // direction becomes ascending (1).
  const auto sort_of = [](int32_t stored) { return static_cast<FSortFlag>(std::clamp(stored, 0, 4)); };
  KVFLIST1.FSort = sort_of(settings_.info.left_sort);
  KVFLIST2.FSort = sort_of(settings_.info.right_sort);
  KVFLIST1.SortAsc = settings_.info.left_sort_direction ? 1 : 0;
  KVFLIST2.SortAsc = settings_.info.right_sort_direction ? 1 : 0;
}

// The settings both panes share, at start and after the settings dialog.
void TKVFORM::ApplyPaneFlags() {
  for (TKVFLIST* pane : {&KVFLIST1, &KVFLIST2}) {
    pane->SetShowHide(settings_.set.show_hide);
    pane->SetShowSystem(settings_.set.show_system);
    // Any nonzero gyoukan turns the line spacing on.
    pane->GyoSpace = settings_.info.gyoukan != 0;
    pane->SetCsrScroll(settings_.set.wheel_moves_cursor);
  }
}

void TKVFORM::RegisterOwnCommands() {
  // Exit and exit-resident both pass ExitMayClose before any close request; resident on and off
  // only switch the mode and its tray icon.
  commands_.Register(command::kExit, [this] { ExitProgram(); });
  commands_.Register(command::kMinimise, [this] { ShowWindow(hwnd(), SW_MINIMIZE); });
  commands_.Register(command::kCallUp, [this] { CallUp(); });
  commands_.Register(command::kShutDown, [this] { ShutDownWindows(); });
  commands_.Register(command::kExitResident, [this] { ExitResident(); });
  commands_.Register(command::kResident, [this] { SetResident(true); });
  commands_.Register(command::kLeaveResident, [this] { SetResident(false); });
  commands_.RegisterItem(main_texts::kLogPaneToggle, [this] { ToggleLogPane(); });
  RegisterPaneViewCommands();
  RegisterSettingsCommands();
}

void TKVFORM::Show(int show_command) {
  // Runs once, before ShowWindow, so the panes are already loaded when the window first appears.
  if (FirstShow && !first_show_ran_) RunFirstShow();
  ShowWindow(hwnd(), show_command);
  UpdateWindow(hwnd());
}

void TKVFORM::RunFirstShow() {
  // Set first, so a Show reached from inside these steps does not run them again.
  first_show_ran_ = true;
  AppendLog(log_line::Banner(ProgramFileVersion()));
  AppendLog(log_line::kReady);
  ShowCopyBar(false);
  Relayout();

  // The picture extensions reach both panes before the start folders are loaded, so the first
  // listings already know them.
  const std::vector<std::string> picture_exts = roles_.picture_face->LoadImagePlugins(settings_.set.susie_folder);
  KVFLIST1.SetImageExtList(picture_exts);
  KVFLIST2.SetImageExtList(picture_exts);
  roles_.tool_bar->BuildToolBar();
  if (roles_.keys->LoadKeyTable()) settings_.set.edit = DefaultEditorPath(settings_services_.program_folder);

  // The resident flag, folders-up order and last folders come from this first-show state, read
  // here rather than in Create.
  LoadFirstShowState(settings_services_, settings_);
  Resident = settings_.first_show.resident != 0;
  roles_.resident->SetTrayIcon(Resident);
  KVFLIST1.SetDirUP(settings_.first_show.folders_up != 0);
  KVFLIST2.SetDirUP(settings_.first_show.folders_up != 0);
  KVFLIST1.Initialising = false;
  KVFLIST2.Initialising = false;
  ApplyColors();
  ChooseAndLoadStartFolders();
  RefreshPaneStatus(KVFLIST1);
  RefreshPaneStatus(KVFLIST2);
  roles_.tool_bar->RefreshToggleChecks();
  SetSplit(SplitMove::kNone);
}

void TKVFORM::ChooseAndLoadStartFolders() {
  // Enters the folder and reads back what the process then reports, so the answer is the folder
  // Windows holds after the change, or nothing when either step fails.
  const EnterFolderFunction enter = [this](std::string_view folder) -> std::optional<std::string> {
    if (!services_.folders.SetCurrentFolder(folder)) return std::nullopt;
    return CurrentFolder();
  };
  // Each side weighs its start setting, its last folder and its own argument (index 0 left, 1
  // right); the rule is ChooseStartFolder's.
  StartFolders folders{
      ChooseStartFolder(settings_.start.left_folder, settings_.first_show.left_folder,
                        PaneArgument(options_.arguments, 0), enter),
      ChooseStartFolder(settings_.start.right_folder, settings_.first_show.right_folder,
                        PaneArgument(options_.arguments, 1), enter),
  };

  roles_.drive_bars->RecordDriveButtonRoots();
  // Folders that do not pass IsFolder are replaced as FallBackStartFolders decides, with the first
  // fixed drive's root as the last resort.
  folders = FallBackStartFolders(std::move(folders), FirstFixedDriveRoot(services_.drives),
                                 [this](std::string_view folder) { return services_.folders.IsFolder(folder); });

  roles_.drive_bars->SyncDriveBars();
  ActivatePane(ActiveSide());
  SetSplit(SplitMove::kNone);

  // The first-start rule may change the stored resident flag, so Resident is read again when it
  // applies.
  if (ApplyFirstStartRule(settings_)) Resident = settings_.first_show.resident != 0;

  roles_.drive_bars->RecordDriveLastFolder(folders.left);
  roles_.drive_bars->RecordDriveLastFolder(folders.right);
  // The left pane is set and loaded completely before the right one starts.
  KVFLIST1.SetDirectory(folders.left);
  KVFLIST1.LoadDirectory();
  KVFLIST2.SetDirectory(folders.right);
  KVFLIST2.LoadDirectory();
}

void TKVFORM::RunFirstActivation() {
  // Several activations before the posted message is handled post several messages; FirstShow
  // being cleared makes the later ones return here.
  if (!FirstShow) return;
  // Tips only when the setting is on and a callback was given; its answer, the dialog's check box,
  // becomes the new setting.
  if (settings_.info.show_tips && options_.show_tips) settings_.info.show_tips = options_.show_tips(hwnd(), 0, true);
  if (settings_.start.minimised) {
    ShowWindow(hwnd(), SW_MINIMIZE);
    // A resident start ends hidden after being minimised.
    if (Resident) ShowWindow(hwnd(), SW_HIDE);
  }
  FirstShow = false;
}

LRESULT TKVFORM::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // The viewer's own menu first (it replaces the main menu while it shows).
      if (roles_.text_face->MenuCommand(LOWORD(wparam))) return 0;
      // A command the text face does not take goes on to the tool bar like menu and context-menu
      // messages; what neither takes reaches Window::HandleMessage.
      [[fallthrough]];
    case WM_INITMENUPOPUP:
    case WM_CONTEXTMENU:
      if (roles_.tool_bar->OnFormMessage(message, wparam, lparam)) return 0;
      break;
    case WM_SIZE:
      Relayout();
      // During the first show RunFirstShow places the split itself.
      if (!FirstShow) SetSplit(SplitMove::kNone);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) {
        SwitchInputMethodOff(hwnd());
        // Posted rather than called, so the tips dialog is not opened inside WM_ACTIVATE.
        if (FirstShow) PostMessageW(hwnd(), kFirstActivationMessage, 0, 0);
        // The text face's window passes the focus on to its editor.
        SetFocus(editor_panel_visible_ ? GetWindow(edit_panel_.hwnd(), GW_CHILD) : AreasOf(ActiveList()).list.hwnd());
      }
      return 0;
    case kFirstActivationMessage: RunFirstActivation(); return 0;
    // Every case returns 0, so the default handler never destroys the window; only RequestClose's
    // path ends in Destroy.
    case WM_CLOSE:
      // The close box during a copy cancels the copy, as the exit commands do: the job's loop still runs.
      if (copy_bar_shown_) {
        roles_.file_operations->RequestCopyCancel();
        return 0;
      }
      // While the tree chooses a copy's destination, the copy command waits inside it: no close.
      if (roles_.navigation->TreeSelectionActive()) return 0;
      RequestClose();
      return 0;
    case WM_ENDSESSION:
      // A nonzero wparam means the session really ends; after CloseForGood the settings were
      // already saved.
      if (wparam && !closed_for_good_) {  // Windows is ending: keep what the user set
        SaveRegistryState();
        SaveSettings(settings_services_, settings_);
      }
      return 0;
    case WM_HOTKEY: CallUp(); return 0;
    case WM_TIMER: OnTimer(wparam); return 0;
    case WM_DEVICECHANGE: roles_.drive_bars->OnDeviceChange(wparam); return TRUE;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      info->ptMinTrackSize = {ScaleToDpi(kMinWidth, Dpi()), ScaleToDpi(kMinHeight, Dpi())};
      return 0;
    }
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      // Fonts are made for the new DPI before the resize lays the areas out.
      CreateFonts();
      SetWindowPos(hwnd(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      // SetWindowPos sends WM_SIZE only when the size changes, so this covers a suggested
      // rectangle of the same size.
      Relayout();
      roles_.tool_bar->BuildToolBar();  // the glyphs of the new scale
      return 0;
    }
    default: break;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

void TKVFORM::OnDestroyed() {
  // Off in tests that keep their own message loop running.
  if (options_.quit_on_destroy) PostQuitMessage(0);
}

void TKVFORM::ShutDownWindows() {
  const PromptAnswer answer = services_.prompter.Ask(
      {std::string(main_texts::kConfirmShutdown), {}, PromptIcon::Information, PromptButtons::OkCancel});
  if (answer != PromptAnswer::Ok) return;
  // The shutdown right is off in a process's token until asked for.
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    // One privilege entry: PrivilegeCount is 1.
    TOKEN_PRIVILEGES privileges{1};
    if (LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) {
      privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
      // The previous state is not requested; the shutdown below is tried whether or not the
      // privilege was granted.
      AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    }
    CloseHandle(token);
  }
  ExitWindowsEx(EWX_SHUTDOWN, SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_FLAG_PLANNED);
}

void TKVFORM::CallUp() {
  // SW_SHOWNORMAL also shows a resident window that RequestClose hid.
  ShowWindow(hwnd(), IsIconic(hwnd()) ? SW_RESTORE : SW_SHOWNORMAL);
  SetForegroundWindow(hwnd());
}

void TKVFORM::StartTimer(MainTimer timer) {
  // Ids are the enum values, so starting a running timer again replaces it and restarts its count.
  UINT interval = 500;
  switch (timer) {
    case MainTimer::ScreenEdge:
      // A delay of 0 or less in the settings means 1000 ms.
      interval = settings_.info.edge_delay_ms > 0 ? static_cast<UINT>(settings_.info.edge_delay_ms) : 1000;
      break;
    case MainTimer::Copy:
    case MainTimer::Free: interval = 200; break;
    case MainTimer::UpdateLeft:
    case MainTimer::UpdateRight:
    case MainTimer::Alias: interval = 500; break;
  }
  SetTimer(hwnd(), static_cast<UINT_PTR>(timer), interval, nullptr);
}

void TKVFORM::StopTimer(MainTimer timer) { KillTimer(hwnd(), static_cast<UINT_PTR>(timer)); }

void TKVFORM::OnTimer(UINT_PTR id) {
  const auto timer = static_cast<MainTimer>(id);
  // Stopped before dispatch, so the handler may start the same timer again for one more tick.
  if (timer == MainTimer::UpdateLeft || timer == MainTimer::UpdateRight || timer == MainTimer::Free)
    StopTimer(timer);  // one-shot
  switch (timer) {
    case MainTimer::Copy: roles_.file_operations->OnCopyTimer(); break;
    case MainTimer::Free: roles_.navigation->OnFreeTimer(); break;
    case MainTimer::Alias: roles_.aliases->OnAliasTimer(); break;
    case MainTimer::ScreenEdge:
    case MainTimer::UpdateLeft:
    case MainTimer::UpdateRight: roles_.resident->OnTimer(timer); break;
  }
}

}  // namespace karvo
