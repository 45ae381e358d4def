// The settings service: loads and saves Karvo's settings file, registry values and history file into the
// plain structures that their owners keep. Failures are never reported; missing or broken values give
// the defaults.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "karvo/settings/ftp_sites.h"
#include "karvo/settings/history_file.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/file_system.h"
#include "platform/secret.h"
#include "platform/settings/value_store.h"

namespace karvo {

// What the settings service works through; the program builds it with ProgramSettingsServices, tests
// with fakes.
struct SettingsServices {
  FileSystem& files;
  ValueStore& registry;  // the user's key, each section a subkey
  SecretProtector& secrets;
  std::string program_folder;  // work folders, "Rireki.Dat", the default editor
  std::string settings_path;   // the settings file
};

// The services over the program's own folder and settings file (AppLocations).
SettingsServices ProgramSettingsServices(FileSystem& files, ValueStore& registry, SecretProtector& secrets);

// Creates "Temp", "TempL", "TempR" and "Alias" in the program folder; failures are ignored.
void CreateWorkFolders(const SettingsServices& services);

// Start of the main window: the work folders, then the settings file (group 0) and every registry value.
// `settings` is reset to the defaults first.
void LoadSettings(const SettingsServices& services, KarvoSettings& settings);
// Group 5: the FTP sites and the "Ascii" list; passwords are decoded from their stored form.
void LoadSettings(const SettingsServices& services, FtpSettings& ftp);
// Group 6: "Rireki.Dat", moving the histories of the older layout into it when it does not exist yet.
void LoadSettings(const SettingsServices& services, HistoryLists& histories);

// Group 0: MASK, TOOLBAR, SET, COLOR, START and JUMP of the settings file. False when it was not written.
bool SaveSettings(const SettingsServices& services, const KarvoSettings& settings);
// Group 5: the FTP sites, passwords only in protected form.
bool SaveSettings(const SettingsServices& services, const FtpSettings& ftp);
// Group 6: "Rireki.Dat".
bool SaveSettings(const SettingsServices& services, const HistoryLists& histories);

// One value of the settings file that no group above holds (the find dialog's junk masks): read with a
// fallback when missing, and written at once.
std::string LoadSettingValue(const SettingsServices& services, std::string_view section, std::string_view key,
                             std::string_view fallback);
bool SaveSettingValue(const SettingsServices& services, std::string_view section, std::string_view key,
                      std::string_view value);

// Every registry value (a close request writes them before anything else).
bool SaveWindowState(const SettingsServices& services, const KarvoSettings& settings);

// The first show reads again: resident mode, column widths, last folders, folders-up, scroll bars,
// StartFlag and the per-extension colours.
void LoadFirstShowState(const SettingsServices& services, KarvoSettings& settings);

// On the first start ever (StartFlag bit 1 clear): resident mode off, Enter starts the viewer, a double
// click does not run, no external editor, and StartFlag increased by one. True when it applied.
bool ApplyFirstStartRule(KarvoSettings& settings);

// Changes to a folder and answers the resulting full path, or nothing when that failed.
using EnterFolderFunction = std::function<std::optional<std::string>(std::string_view folder)>;

// The start folder of one pane: the fixed start folder when not empty, else the last folder; a
// command-line argument that does not begin with "$" replaces it when the folder can be entered, and
// the last folder is used when it cannot.
std::string ChooseStartFolder(std::string_view fixed_folder, std::string_view last_folder,
                              std::optional<std::string_view> argument, const EnterFolderFunction& enter_folder);

}  // namespace karvo
