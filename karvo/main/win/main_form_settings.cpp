// TKVFORM: the settings dialog "環境設定" and the colour schemes, and what they re-apply to the running
// window (see main_form.h).
#include "editor/file_types.h"
#include "karvo/common/log_lines.h"
#include "karvo/main/win/main_form.h"
#include "karvo/panes/pane_settings.h"
#include "karvo/settings/colour_schemes.h"
#include "karvo/settings/settings_pages.h"
#include "karvo/settings/win/settings_dialog.h"
#include "platform/app_locations.h"
#include "platform/settings/registry_store.h"
#include "platform/text/paths.h"

namespace karvo {

namespace {
// The &S marks the menu accelerator. The text is also the key under which the command is
// registered.
constexpr std::string_view kSettingsItem = "環境設定(&S)...";
// This file is looked up in the program folder. When it cannot be read, the built-in type names
// are used.
constexpr std::string_view kTypeFile = "KARVOPAD.typ";
}  // namespace

void TKVFORM::RegisterSettingsCommands() {
  commands_.RegisterItem(kSettingsItem, [this] { ShowSettingsDialog(); });
  // Caption 0 is the Windows scheme and caption 1 is the DOS scheme.
  commands_.RegisterItem(kSchemeCaptions[0], [this] { ApplyColorScheme(ColorScheme::kWindows); });
  commands_.RegisterItem(kSchemeCaptions[1], [this] { ApplyColorScheme(ColorScheme::kDos); });
}

void TKVFORM::ShowSettingsDialog() {
  // The current resident state is copied in so that the dialog starts from what is running.
  settings_.first_show.resident = Resident ? 1 : 0;
  SettingsDialog dialog(services_.prompter, settings_,
                        options_.settings_choosers ? options_.settings_choosers() : SystemSettingsChoosers());
  // Cancel changes nothing, in memory or on disk.
  if (dialog.Run(hwnd())) ApplyDialogSettings(dialog.edited());
  // The ready line is logged whether the dialog was accepted or cancelled.
  AppendLog(log_line::kReady);
}

void TKVFORM::ApplyDialogSettings(const KarvoSettings& edited) {
  // TakeDialogSettings answers a bit mask of effects, and each bit triggers only its own work. The
  // pane flags, the drive bar sync, the colours, both status areas and the save run every time.
  const uint32_t effects = TakeDialogSettings(settings_, edited);
  if (effects & kEffectDriveBars) {
    roles_.drive_bars->BuildDriveButtons();
    Relayout();
  }
  ApplyPaneFlags();
  if (effects & (kEffectListFont | kEffectPathFont)) {
    CreateFonts();
    Relayout();
  }
  if (effects & kEffectEdgeTimer) {
    // Stopping before starting restarts the edge timer with the new setting.
    StopTimer(MainTimer::ScreenEdge);
    StartTimer(MainTimer::ScreenEdge);
  }
  if (effects & kEffectSplit) SetSplit(SplitMove::kNone);
  if (effects & kEffectTrayIcon) SetResident(settings_.first_show.resident != 0);
  if (effects & kEffectPlugins) {
    const std::vector<std::string> picture_exts = roles_.picture_face->LoadImagePlugins(settings_.set.susie_folder);
    KVFLIST1.SetImageExtList(picture_exts);
    KVFLIST2.SetImageExtList(picture_exts);
  }
  roles_.drive_bars->SyncDriveBars();
  if (effects & kEffectListing) {
    KVFLIST1.SetDirUP(settings_.first_show.folders_up != 0);
    KVFLIST2.SetDirUP(settings_.first_show.folders_up != 0);
  }
  // The listing, line spacing and list font all change what the lists show. Refreshing with marks
  // kept preserves the user's selection.
  if (effects & (kEffectListing | kEffectLineSpacing | kEffectListFont)) {
    KVFLIST1.RefreshKeepMarks();
    KVFLIST2.RefreshKeepMarks();
  }
  ShowSettingColors();
  RefreshPaneStatus(KVFLIST1);
  RefreshPaneStatus(KVFLIST2);
  SaveSettings(settings_services_, settings_);
}

// The colours and drawing options of the settings on both panes, the launcher and the log pane.
void TKVFORM::ShowSettingColors() {
  const PaneDisplay display = PaneDisplayFromSettings(settings_);
  left_.list.ApplyDisplay(display);
  right_.list.ApplyDisplay(display);
  launcher_.SetBackground(settings_.colors.alias_back);
  roles_.launcher->ApplyLauncherColors();
  if (rireki_edit_.hwnd()) rireki_edit_.ApplyColors(settings_.colors);
}

void TKVFORM::ApplyColorScheme(ColorScheme scheme) {
  const std::string_view file_name = SchemeFileName(scheme);
  const std::string folder = settings_services_.program_folder;
  // Each problem found in the scheme file is logged as an error line, and the colours that were
  // read are applied anyway.
  for (const std::string& problem :
       ApplySchemeFile(file_name, services_.files.ReadFile(JoinPath(folder, file_name)), settings_.colors))
    AppendLog(log_line::Error(problem));
  ShowSettingColors();

  const std::optional<std::string> type_file = services_.files.ReadFile(JoinPath(folder, kTypeFile));
  const std::vector<std::string> types = type_file ? ReadTypeFile(*type_file) : BuiltInTypeNames();
  // When the editor's registry store cannot be opened, the file types are not recoloured. The text
  // face still reloads its types, and the settings are saved.
  if (const std::unique_ptr<ValueStore> store = OpenUserRegistryStore(Locations().editor_registry_root))
    RecolourFileTypes(scheme, types, *store);
  roles_.text_face->ReloadFileTypes();
  SaveSettings(settings_services_, settings_);
  AppendLog(log_line::kReady);
}

}  // namespace karvo
