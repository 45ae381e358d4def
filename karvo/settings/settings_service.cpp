// Loading and saving of the settings file and the registry values (see settings_service.h).
#include "karvo/settings/settings_service.h"

#include <algorithm>
#include <array>

#include "platform/app_locations.h"
#include "platform/text/paths.h"

namespace karvo {
namespace {

// Reads each field of a group; the value a field holds is its default.
class FieldReader {
 public:
  // Each overload passes the field's present value as the fallback, so a key missing from the
  // store leaves whatever default was put in the field before reading.
  FieldReader(ValueStore& store, std::string_view section) : store_(store), section_(section) {}

  void operator()(std::string_view key, std::string& value) { value = store_.ReadString(section_, key, value); }
  void operator()(std::string_view key, int32_t& value) { value = store_.ReadInt(section_, key, value); }
  void operator()(std::string_view key, bool& value) { value = store_.ReadBool(section_, key, value); }
  void operator()(std::string_view key, ColorRef& value) {
    // Colours are stored as 32-bit integers, so the value is cast through int32_t going in and
    // back to ColorRef coming out.
    value = static_cast<ColorRef>(store_.ReadInt(section_, key, static_cast<int32_t>(value)));
  }
  // A field tagged NotWritten is still read: the tag is dropped and the untagged overload for its
  // type does the work.
  template <typename T>
  void operator()(std::string_view key, T& value, NotWritten) {
    (*this)(key, value);
  }

 private:
  ValueStore& store_;
  std::string_view section_;
};

// Writes each field of a group in its stored form.
class FieldWriter {
 public:
  FieldWriter(ValueStore& store, std::string_view section) : store_(store), section_(section) {}

  void operator()(std::string_view key, const std::string& value) { store_.Write(section_, key, value); }
  void operator()(std::string_view key, int32_t value) { store_.WriteInt(section_, key, value); }
  void operator()(std::string_view key, bool value) { store_.WriteBool(section_, key, value); }
  void operator()(std::string_view key, ColorRef value) { store_.WriteInt(section_, key, value); }
  // Tagged fields are skipped on save, so the store keeps whatever it already held under that key.
  template <typename T>
  void operator()(std::string_view, const T&, NotWritten) {}

 private:
  ValueStore& store_;
  std::string_view section_;
};

// Each group's static Fields calls the visitor once per key with the matching member, so reading
// and writing walk the same key list and stay in step.
template <typename Group>
void ReadGroup(ValueStore& store, std::string_view section, Group& group) {
  Group::Fields(group, FieldReader(store, section));
}
// Uses the group's own kSection; the form above that takes a section serves groups kept under more
// than one section, as the left and right column widths.
template <typename Group>
void ReadGroup(ValueStore& store, Group& group) {
  ReadGroup(store, Group::kSection, group);
}
template <typename Group>
void WriteGroup(ValueStore& store, std::string_view section, const Group& group) {
  Group::Fields(group, FieldWriter(store, section));
}
template <typename Group>
void WriteGroup(ValueStore& store, const Group& group) {
  WriteGroup(store, Group::kSection, group);
}

// A stored list length: a negative or missing count is 0, a larger one than the list can hold is cut.
size_t ReadCount(ValueStore& store, std::string_view section, std::string_view key, size_t max_count) {
  // A missing key reads as 0. For example, -3 gives 0, and 500 with max_count 64 gives 64.
  const int32_t count = store.ReadInt(section, key, 0);
  return count <= 0 ? 0 : std::min(static_cast<size_t>(count), max_count);
}

void ReadToolBar(ValueStore& store, ToolBarSettings& tool_bar) {
  using T = ToolBarSettings;
  // A missing count reads as -1 and means no tool bar was ever stored, so the built-in one is
  // used; a stored 0 keeps an empty bar.
  if (store.ReadInt(T::kSection, T::kCountKey, -1) < 0) {
    tool_bar.tools = BuiltInToolBar();
    return;
  }
  // Tool keys are numbered from 1, and a missing tool entry reads as a separator.
  tool_bar.tools.resize(ReadCount(store, T::kSection, T::kCountKey, T::kMaxEntries));
  for (size_t i = 0; i < tool_bar.tools.size(); ++i)
    tool_bar.tools[i] = store.ReadString(T::kSection, IndexedKey(T::kToolKey, i + 1), kToolBarSeparator);
}

void WriteToolBar(ValueStore& store, const ToolBarSettings& tool_bar) {
  using T = ToolBarSettings;
  store.WriteInt(T::kSection, T::kCountKey, static_cast<int64_t>(tool_bar.tools.size()));
  for (size_t i = 0; i < tool_bar.tools.size(); ++i)
    store.Write(T::kSection, IndexedKey(T::kToolKey, i + 1), tool_bar.tools[i]);
}

void ReadJumpList(ValueStore& store, JumpList& jump) {
  using T = JumpList;
  // Jump list keys are numbered from 0, and WriteJumpList uses the same base.
  jump.entries.resize(ReadCount(store, T::kSection, T::kCountKey, T::kMaxEntries));
  for (size_t i = 0; i < jump.entries.size(); ++i) {
    jump.entries[i].name = store.ReadString(T::kSection, IndexedKey(T::kNameKey, i), "");
    jump.entries[i].path = store.ReadString(T::kSection, IndexedKey(T::kPathKey, i), "");
  }
}

void WriteJumpList(ValueStore& store, const JumpList& jump) {
  using T = JumpList;
  store.WriteInt(T::kSection, T::kCountKey, static_cast<int64_t>(jump.entries.size()));
  for (size_t i = 0; i < jump.entries.size(); ++i) {
    store.Write(T::kSection, IndexedKey(T::kNameKey, i), jump.entries[i].name);
    store.Write(T::kSection, IndexedKey(T::kPathKey, i), jump.entries[i].path);
  }
}

void ReadExtColors(ValueStore& store, ExtColorList& colors) {
  using T = ExtColorList;
  colors.entries.resize(ReadCount(store, T::kSection, T::kCountKey, T::kMaxEntries));
  for (size_t i = 0; i < colors.entries.size(); ++i) {
    colors.entries[i].extension = store.ReadString(T::kSection, IndexedKey(T::kExtensionKey, i), "");
    // A missing colour reads as 0.
    colors.entries[i].color = static_cast<ColorRef>(store.ReadInt(T::kSection, IndexedKey(T::kColorKey, i), 0));
  }
}

void WriteExtColors(ValueStore& store, const ExtColorList& colors) {
  using T = ExtColorList;
  store.WriteInt(T::kSection, T::kCountKey, static_cast<int64_t>(colors.entries.size()));
  for (size_t i = 0; i < colors.entries.size(); ++i) {
    store.Write(T::kSection, IndexedKey(T::kExtensionKey, i), colors.entries[i].extension);
    store.WriteInt(T::kSection, IndexedKey(T::kColorKey, i), colors.entries[i].color);
  }
}

void ReadInfo(ValueStore& registry, InfoSettings& info) {
  ReadGroup(registry, info);
  // A centred window does not use the stored top, so the member default replaces what was read.
  if (info.CentreOnScreen()) info.form_top = InfoSettings{}.form_top;  // not read for a centred window
}

// LoadSettings and LoadFirstShowState both use this, so the first show reads exactly the values
// that the start read.
void ReadFirstShowValues(ValueStore& registry, KarvoSettings& settings) {
  ReadGroup(registry, settings.first_show);
  ReadGroup(registry, ColumnWidths::kLeftSection, settings.left_columns);
  ReadGroup(registry, ColumnWidths::kRightSection, settings.right_columns);
  ReadExtColors(registry, settings.ext_colors);
}

}  // namespace

SettingsServices ProgramSettingsServices(FileSystem& files, ValueStore& registry, SecretProtector& secrets) {
  return SettingsServices{files, registry, secrets, Locations().program_folder, SettingsFilePath()};
}

void CreateWorkFolders(const SettingsServices& services) {
  // CreateFolder's result is not looked at, so an existing folder or a failure goes unreported.
  for (std::string_view name : {"Temp", "TempL", "TempR", "Alias"})
    services.files.CreateFolder(JoinPath(services.program_folder, name));
}

void LoadSettings(const SettingsServices& services, KarvoSettings& settings) {
  CreateWorkFolders(services);
  // The defaults must be in place before any read, because every reader uses the current value as
  // its fallback.
  settings = DefaultSettings(services.program_folder);

  IniFileStore ini(services.files, services.settings_path);
  ReadGroup(ini, settings.mask);
  ReadToolBar(ini, settings.tool_bar);
  ReadGroup(ini, settings.set);
  ReadGroup(ini, settings.colors);
  ReadJumpList(ini, settings.jump);
  ReadGroup(ini, settings.start);

  // Everything from here on comes from the registry store rather than the settings file.
  ValueStore& registry = services.registry;
  ReadInfo(registry, settings.info);
  ReadGroup(registry, settings.graph);
  ReadGroup(registry, settings.key_info);
  ReadGroup(registry, settings.drive);
  ReadFirstShowValues(registry, settings);
}

void LoadFirstShowState(const SettingsServices& services, KarvoSettings& settings) {
  // Reset to the members' own defaults, not to DefaultSettings, before the registry is read again.
  settings.first_show = {};
  settings.left_columns = {};
  settings.right_columns = {};
  settings.ext_colors = {};
  ReadFirstShowValues(services.registry, settings);
}

// Only the file groups are written; registry values go through SaveWindowState. Nothing reaches
// the file before Commit, whose result is answered.
bool SaveSettings(const SettingsServices& services, const KarvoSettings& settings) {
  IniFileStore ini(services.files, services.settings_path);
  WriteGroup(ini, settings.mask);
  WriteToolBar(ini, settings.tool_bar);
  WriteGroup(ini, settings.set);
  WriteGroup(ini, settings.colors);
  WriteGroup(ini, settings.start);
  WriteJumpList(ini, settings.jump);
  return ini.Commit();
}

std::string LoadSettingValue(const SettingsServices& services, std::string_view section, std::string_view key,
                             std::string_view fallback) {
  // A new store is opened over the file on each call, so the value is read from the file as it is
  // now.
  IniFileStore ini(services.files, services.settings_path);
  return ini.ReadString(section, key, fallback);
}

bool SaveSettingValue(const SettingsServices& services, std::string_view section, std::string_view key,
                      std::string_view value) {
  IniFileStore ini(services.files, services.settings_path);
  // Every call commits at once, so saving several values rewrites the file once per value.
  ini.Write(section, key, value);
  return ini.Commit();
}

bool SaveWindowState(const SettingsServices& services, const KarvoSettings& settings) {
  ValueStore& registry = services.registry;
  // All registry groups are written first and committed together at the end.
  WriteGroup(registry, settings.info);
  WriteGroup(registry, settings.first_show);
  WriteGroup(registry, settings.key_info);
  WriteGroup(registry, settings.graph);
  WriteGroup(registry, ColumnWidths::kLeftSection, settings.left_columns);
  WriteGroup(registry, ColumnWidths::kRightSection, settings.right_columns);
  WriteExtColors(registry, settings.ext_colors);
  WriteGroup(registry, settings.drive);
  return registry.Commit();
}

bool ApplyFirstStartRule(KarvoSettings& settings) {
  // Bit 0 set means the rule already ran. Adding 1 to a flag with bit 0 clear sets exactly that
  // bit (0 becomes 1, 2 becomes 3), so the rule runs once and the higher bits are kept.
  if (settings.first_show.start_flag & 1) return false;
  settings.first_show.resident = 0;
  settings.key_info.enter_starts_viewer = true;
  settings.key_info.double_click_runs = false;
  settings.set.edit.clear();
  settings.first_show.start_flag += 1;
  return true;
}

std::string ChooseStartFolder(std::string_view fixed_folder, std::string_view last_folder,
                              std::optional<std::string_view> argument, const EnterFolderFunction& enter_folder) {
  // An argument beginning with '$' is ignored, which leads to the fixed-or-last choice below.
  if (argument && !argument->starts_with('$')) {
    // Having no enter function counts as a failed entry. For example, with fixed "C:\A", last
    // "D:\B" and argument "E:\C" that cannot be entered, the answer is "D:\B", not the fixed
    // folder.
    std::optional<std::string> entered = enter_folder ? enter_folder(*argument) : std::nullopt;
    return entered ? std::move(*entered) : std::string(last_folder);
  }
  return std::string(fixed_folder.empty() ? last_folder : fixed_folder);
}

}  // namespace karvo
