// The settings dialog "環境設定" as data: its nine pages, every control bound to the stored key it edits
// (the value itself lives in KarvoSettings, found through that key), the limits of the number fields,
// the dialog's own lists (hidden drives, extension colours, the split sizes, the sort defaults) and the
// rules of what OK re-applies to the running program.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "karvo/settings/karvo_settings.h"

namespace karvo {

namespace settings_texts {
inline constexpr std::string_view kCaption = "環境設定";
inline constexpr std::string_view kNoExtension = "拡張子を入力して下さい。";
// A number field whose text is no whole number within its limits: the label, the lowest, the highest.
inline constexpr std::string_view kNumberOutOfRange = "「%s」には %d から %d までの数を入力して下さい。";
}  // namespace settings_texts

enum class SettingsPage : int {
  kGeneral,
  kSort,
  kStart,
  kDisplay,
  kDrives,
  kColors,
  kExtColors,
  kFilters,
  kTools,
};
inline constexpr int kSettingsPageCount = 9;

// The tab captions, in page order.
const std::array<std::string_view, kSettingsPageCount>& SettingsPageCaptions();

enum class SettingsStore { kFile, kRegistry };

enum class ControlKind {
  kCheck,     // a check box: a boolean, or an integer stored as 1 and 0
  kNumber,    // a whole number within [low, high]
  kText,      // a text as typed
  kRadio,     // `count` radio buttons from `id` on: the integer is the chosen button's position
  kColor,     // a colour button: the colour dialog sets the value
  kFontName,  // a font list
};

struct ControlBinding {
  int id;
  SettingsPage page;
  SettingsStore store;
  std::string_view section;
  std::string_view key;
  ControlKind kind;
  int low = 0;                  // kNumber: the lowest value
  int high = 0;                 // kNumber: the highest value; kRadio: the number of buttons
  std::string_view label = {};  // kNumber: the field's name in the refusal message
};

// Every control of the dialog that edits one stored value, in page order.
std::span<const ControlBinding> SettingsBindings();
const ControlBinding* FindBinding(int id);

// The member of `settings` that a key is read into and written from, found through the same key lists
// that the settings service reads and writes (section and key without regard to case); empty when no
// structure of that store has the key.
using StoredField = std::variant<std::monostate, bool*, int32_t*, uint32_t*, std::string*>;
StoredField FindStoredField(KarvoSettings& settings, SettingsStore store, std::string_view section,
                            std::string_view key);
inline StoredField FieldOf(KarvoSettings& settings, const ControlBinding& binding) {
  return FindStoredField(settings, binding.store, binding.section, binding.key);
}

// What a control shows of its field, and what it puts back.
bool CheckOf(const StoredField& field);
void SetCheck(const StoredField& field, bool checked);
int64_t NumberOf(const StoredField& field);
void SetNumber(const StoredField& field, int64_t value);
std::string TextOf(const StoredField& field);
void SetText(const StoredField& field, std::string_view text);

// A number field's text: a whole number of decimal digits (with an optional sign) within the limits;
// nothing for anything else, which the dialog refuses.
std::optional<int32_t> ParseNumberField(std::string_view text, int low, int high);
// The message that refuses a number field's text.
std::string NumberRefusal(const ControlBinding& binding);

// ---- The dialog's own lists ------------------------------------------------------------------------

// "ファイル分割サイズ": the size in kilobytes that each of the six choices sets.
inline constexpr std::array<int32_t, 6> kSplitSizeChoicesKb = {634, 713, 1221, 1423, 665600, 716800};

// "非表示ドライブ": the items of DRIVE "HIDE" (at most 256), and the value rebuilt from the items.
inline constexpr size_t kMaxHiddenDrives = 256;
std::vector<std::string> HiddenDriveItems(std::string_view hidden);
std::string HiddenDrivesValue(const std::vector<std::string>& items);

// "<拡張子追加": appends the extension as typed, with colour 0; false for an empty text.
bool AddExtColor(ExtColorList& list, std::string_view extension);

// "ソート": the sort key choices (name, extension, size, date) and where each remembers its direction.
inline constexpr int kSortChoices = 4;
inline int32_t& RememberedDirection(InfoSettings& info, int choice) {
  return info.remembered_sort_directions[static_cast<size_t>(choice) + 1];
}

// ---- What OK takes and re-applies -------------------------------------------------------------------

// What the running program does after OK, each when its values changed.
enum SettingsEffect : uint32_t {
  kEffectNone = 0,
  kEffectTrayIcon = 1u << 0,      // resident mode: the tray icon registered or removed
  kEffectSplit = 1u << 1,         // the boundary back to the middle
  kEffectPaneLook = 1u << 2,      // the panes' colours, cursor style, numbers, icons, widths: repainted
  kEffectListing = 1u << 3,       // hidden and system files, folders first: both panes listed again
  kEffectListFont = 1u << 4,      // the file lists' font
  kEffectPathFont = 1u << 5,      // the folder line's font and the header heights
  kEffectEdgeTimer = 1u << 6,     // the screen-edge timer's interval
  kEffectPlugins = 1u << 7,       // the picture plug-ins loaded again from their folder
  kEffectDriveBars = 1u << 8,     // the drive bars: common or per pane, hidden drives
  kEffectLogColors = 1u << 9,     // the log pane and the alias launcher
  kEffectLineSpacing = 1u << 10,  // the file lists' line spacing
};

// Takes what the dialog edited into the program's settings: every bound value, the remembered sort
// directions, the hidden drives, the extension colours and the folder line's font; nothing else of
// `current` changes. A changed "境界線の移動率" puts the boundary back to 50. Answers the effects.
uint32_t TakeDialogSettings(KarvoSettings& current, const KarvoSettings& edited);

}  // namespace karvo
