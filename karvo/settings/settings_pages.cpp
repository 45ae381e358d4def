// The settings dialog's pages, bindings and OK rules (see settings_pages.h).
#include "karvo/settings/settings_pages.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <type_traits>

#include "karvo/settings/settings_dialog_ids.h"
#include "platform/text/ascii_case.h"

namespace karvo {
namespace {

using P = SettingsPage;
using K = ControlKind;
// Short aliases keep each row of the binding table on one line.
constexpr SettingsStore kFile = SettingsStore::kFile;
constexpr SettingsStore kReg = SettingsStore::kRegistry;

// Each row ties a control id to a page, a store, and a section and key spelled as in the Fields
// lists, plus the control kind. Number rows add the accepted low and high values and the label
// used in the refusal text, and radio rows give a low and high value too. TakeDialogSettings walks
// these rows in order.
constexpr ControlBinding kBindings[] = {
    // "全体設定"
    {IDC_SG_RESIDENT, P::kGeneral, kReg, "INFO", "Parmanent", K::kCheck},
    {IDC_SG_EXIT_CHECK, P::kGeneral, kReg, "INFO", "ExitChk", K::kCheck},
    {IDC_SG_WIDE_ACTIVE, P::kGeneral, kReg, "INFO", "WBMODE", K::kCheck},
    {IDC_SG_SPLIT_STEP, P::kGeneral, kReg, "INFO", "SpRitu", K::kNumber, 0, 50, "境界線の移動率"},
    {IDC_SG_FILE_DISP, P::kGeneral, kReg, "INFO", "Filedisp", K::kCheck},
    {IDC_SG_COMMA, P::kGeneral, kReg, "INFO", "Camma", K::kCheck},
    {IDC_SG_SMALL_ICON, P::kGeneral, kReg, "INFO", "SmallICON", K::kCheck},
    {IDC_SG_GYOUKAN, P::kGeneral, kReg, "INFO", "GYOUKAN", K::kCheck},
    {IDC_SG_KF_MODE, P::kGeneral, kReg, "INFO", "KFMODE", K::kCheck},
    {IDC_SG_GRAY_DISP, P::kGeneral, kReg, "INFO", "GRAYDisp", K::kCheck},
    {IDC_SG_FOLDERS_UP, P::kGeneral, kReg, "INFO", "FOLDAUP", K::kCheck},
    {IDC_SG_SHELL_DELETE, P::kGeneral, kReg, "KEYINFO", "APIDEL", K::kCheck},
    {IDC_SG_FAT_MOVE, P::kGeneral, kFile, "SET", "FAT_MOVE", K::kCheck},
    {IDC_SG_NEXT_CURSOR, P::kGeneral, kReg, "KEYINFO", "NextCsl", K::kCheck},
    {IDC_SG_CLEAR_MARKS, P::kGeneral, kReg, "KEYINFO", "MarkDel", K::kCheck},
    {IDC_SG_ENTER_NEW_FOLDER, P::kGeneral, kReg, "KEYINFO", "FoldaMove", K::kCheck},
    {IDC_SG_DOUBLE_CLICK_RUNS, P::kGeneral, kReg, "KEYINFO", "Mouseexe", K::kCheck},
    {IDC_SG_ENTER_VIEWER, P::kGeneral, kReg, "KEYINFO", "VIEWERMD", K::kCheck},
    {IDC_SG_ENTER_DOWN, P::kGeneral, kReg, "KEYINFO", "RETCDOWN", K::kCheck},
    {IDC_SG_CONTEXT_MENU, P::kGeneral, kReg, "KEYINFO", "Context", K::kCheck},
    {IDC_SG_EDGE_UP, P::kGeneral, kReg, "KEYINFO", "OUTFOLDAUP", K::kCheck},
    {IDC_SG_TO_TREE, P::kGeneral, kFile, "SET", "ToTree", K::kCheck},
    {IDC_SG_WHEEL, P::kGeneral, kFile, "SET", "WHEEL", K::kCheck},
    {IDC_SG_COPY_BREAK, P::kGeneral, kFile, "SET", "COPYBREAK", K::kNumber, 1, 100, "コピーバッファ（空きメモリの％）"},
    {IDC_SG_BIG_FILE, P::kGeneral, kFile, "SET", "BigFile", K::kNumber, 1, 4096, "コピーバッファの上限（MB）"},
    {IDC_SG_CD_MODE, P::kGeneral, kFile, "SET", "CdMode", K::kCheck},
    {IDC_SG_KANREN, P::kGeneral, kReg, "INFO", "KANREN", K::kText},
    {IDC_SG_KANREN_REV, P::kGeneral, kReg, "INFO", "KANREN_REV", K::kCheck},
    {IDC_SG_VIEW_MODE, P::kGeneral, kReg, "INFO", "VIEWMODE", K::kText},
    {IDC_SG_NO_DROP, P::kGeneral, kReg, "INFO", "NODROP", K::kText},
    {IDC_SG_SPLIT_640K, P::kGeneral, kReg, "INFO", "SplitPos", K::kRadio, 0, 6},
    {IDC_SG_SPLIT_SIZE, P::kGeneral, kReg, "INFO", "SplitNum", K::kNumber, 1, 2097151, "ファイル分割サイズ（KB）"},
    // "ソート設定" (the sort key and direction choices are the dialog's own, see RememberedDirection)
    {IDC_SS_DEFAULT_SORT, P::kSort, kReg, "INFO", "DEFAULTSORT", K::kCheck},
    // "起動設定"
    {IDC_ST_TIPS, P::kStart, kReg, "INFO", "POINT", K::kCheck},
    {IDC_ST_CENTER, P::kStart, kFile, "START", "CENTER", K::kCheck},
    {IDC_ST_MINIMISED, P::kStart, kFile, "START", "MINI", K::kCheck},
    {IDC_ST_LEFT_FOLDER, P::kStart, kFile, "START", "LDIR", K::kText},
    {IDC_ST_RIGHT_FOLDER, P::kStart, kFile, "START", "RDIR", K::kText},
    // "表示設定"
    {IDC_SD_EDGE_UL + 0, P::kDisplay, kReg, "KEYINFO", "ULB", K::kCheck},
    {IDC_SD_EDGE_UL + 1, P::kDisplay, kReg, "KEYINFO", "UB", K::kCheck},
    {IDC_SD_EDGE_UL + 2, P::kDisplay, kReg, "KEYINFO", "URB", K::kCheck},
    {IDC_SD_EDGE_UL + 3, P::kDisplay, kReg, "KEYINFO", "LB", K::kCheck},
    {IDC_SD_EDGE_UL + 4, P::kDisplay, kReg, "KEYINFO", "RB", K::kCheck},
    {IDC_SD_EDGE_UL + 5, P::kDisplay, kReg, "KEYINFO", "DLB", K::kCheck},
    {IDC_SD_EDGE_UL + 6, P::kDisplay, kReg, "KEYINFO", "DB", K::kCheck},
    {IDC_SD_EDGE_UL + 7, P::kDisplay, kReg, "KEYINFO", "DRB", K::kCheck},
    {IDC_SD_EDGE_DELAY, P::kDisplay, kReg, "INFO", "DTIME", K::kNumber, 0, 60000, "画面端の待ち時間（ミリ秒）"},
    {IDC_SD_LIST_FONT, P::kDisplay, kReg, "INFO", "FONT_NAME", K::kFontName},
    {IDC_SD_LIST_FONT_SIZE, P::kDisplay, kReg, "INFO", "FONT_SIZE", K::kNumber, 4, 72, "ファイル内容の文字サイズ"},
    {IDC_SD_PATH_FONT, P::kDisplay, kReg, "INFO", "PathFont_Name", K::kFontName},
    {IDC_SD_PATH_FONT_SIZE, P::kDisplay, kReg, "INFO", "PathFONT_SIZE", K::kNumber, 4, 72,
     "現在のフォルダの文字サイズ"},
    {IDC_SD_SHOW_HIDDEN, P::kDisplay, kFile, "SET", "ShowHide", K::kCheck},
    {IDC_SD_SHOW_SYSTEM, P::kDisplay, kFile, "SET", "ShowSystem", K::kCheck},
    // "ドライブ設定" (the hidden drives are the dialog's own list, see HiddenDriveItems)
    {IDC_SV_PANE_BARS, P::kDrives, kFile, "SET", "DRIVETOOL", K::kRadio, 0, 2},
    // "色設定１"
    {IDC_SC_FILE, P::kColors, kFile, "COLOR", "ARC", K::kColor},
    {IDC_SC_WINDOW, P::kColors, kFile, "COLOR", "WND", K::kColor},
    {IDC_SC_CURSOR, P::kColors, kFile, "COLOR", "CSR", K::kColor},
    {IDC_SC_FOLDER, P::kColors, kFile, "COLOR", "DIR", K::kColor},
    {IDC_SC_SYSTEM, P::kColors, kFile, "COLOR", "SYS", K::kColor},
    {IDC_SC_HIDDEN, P::kColors, kFile, "COLOR", "HID", K::kColor},
    {IDC_SC_READ_ONLY, P::kColors, kFile, "COLOR", "READ", K::kColor},
    {IDC_SC_ARCHIVE, P::kColors, kFile, "COLOR", "LZH", K::kColor},
    {IDC_SC_ALIAS_TEXT, P::kColors, kFile, "COLOR", "Alias", K::kColor},
    {IDC_SC_ALIAS_BACK, P::kColors, kFile, "COLOR", "AliasBk", K::kColor},
    {IDC_SC_LOG_TEXT, P::kColors, kFile, "COLOR", "Cmd", K::kColor},
    {IDC_SC_LOG_BACK, P::kColors, kFile, "COLOR", "CmdBk", K::kColor},
    {IDC_SC_LOG_SUCCESS, P::kColors, kFile, "COLOR", "CScs", K::kColor},
    {IDC_SC_LOG_ERROR, P::kColors, kFile, "COLOR", "CErr", K::kColor},
    {IDC_SC_LOG_TITLE, P::kColors, kFile, "COLOR", "CTit", K::kColor},
    {IDC_SC_LOG_RECORDED, P::kColors, kFile, "COLOR", "CRec", K::kColor},
    {IDC_SC_REAL_REV, P::kColors, kFile, "COLOR", "RealRev", K::kCheck},
    // "色設定２" (the extension colours are the dialog's own list, see AddExtColor)
    {IDC_SX_COLOR_ONLY, P::kExtColors, kFile, "SET", "ExtColorOnly", K::kCheck},
    // "ﾌｨﾙﾀ設定"
    {IDC_SF_LIST1 + 0, P::kFilters, kFile, "MASK", "LIST1", K::kText},
    {IDC_SF_LIST1 + 1, P::kFilters, kFile, "MASK", "LIST2", K::kText},
    {IDC_SF_LIST1 + 2, P::kFilters, kFile, "MASK", "LIST3", K::kText},
    {IDC_SF_LIST1 + 3, P::kFilters, kFile, "MASK", "LIST4", K::kText},
    {IDC_SF_LIST1 + 4, P::kFilters, kFile, "MASK", "LIST5", K::kText},
    {IDC_SF_LIST1 + 5, P::kFilters, kFile, "MASK", "LIST6", K::kText},
    {IDC_SF_LIST1 + 6, P::kFilters, kFile, "MASK", "LIST7", K::kText},
    {IDC_SF_LIST1 + 7, P::kFilters, kFile, "MASK", "LIST8", K::kText},
    // "ﾂｰﾙ設定"
    {IDC_SO_EDITOR, P::kTools, kFile, "SET", "EDIT", K::kText},
    {IDC_SO_BINARY_EDITOR, P::kTools, kFile, "SET", "BEDIT", K::kText},
    {IDC_SO_PLUGINS, P::kTools, kFile, "SET", "SUSIE", K::kText},
    {IDC_SO_VIEWER, P::kTools, kFile, "SET", "VIEWER", K::kText},
};

// Looks `key` up in the key list of one structure when it holds `section`.
template <typename Settings>
void Lookup(Settings& s, std::string_view section, std::string_view key, StoredField& found) {
  // Returns at once when an earlier call already found a field, so the first structure that holds
  // the key wins. Section names compare without regard to ASCII case.
  if (!std::holds_alternative<std::monostate>(found) || !EqualsIgnoringAsciiCase(Settings::kSection, section)) return;
  // The trailing auto&&... takes the kNotWritten tag, so read-only keys such as PathFont_Name can
  // be bound as well.
  Settings::Fields(s, [&](const auto& name, auto& member, auto&&...) {
    // The same guard makes the first matching key win, again compared without ASCII case.
    if (!std::holds_alternative<std::monostate>(found) || !EqualsIgnoringAsciiCase(name, key)) return;
    using T = std::remove_reference_t<decltype(member)>;
    // Only these four member types fit StoredField; a member of any other type is passed over and
    // leaves found empty.
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
                  std::is_same_v<T, std::string>) {
      found = &member;
    }
  });
}

// The effect of a change of one bound key.
uint32_t EffectOfKey(std::string_view section, std::string_view key) {
  struct Rule {
    std::string_view section;
    std::string_view key;  // empty: every key of the section
    uint32_t effect;
  };
  // Rules are tried in order and the first match wins, so the section-wide COLOR rule must stay
  // after the specific COLOR keys. For example, CScs gives kEffectLogColors, while WND, having no
  // rule of its own, falls to kEffectPaneLook. Sections and keys compare exactly, with case.
  static constexpr Rule kRules[] = {
      {"INFO", "Parmanent", kEffectTrayIcon},
      {"INFO", "SpRitu", kEffectSplit},
      {"INFO", "Filedisp", kEffectPaneLook},
      {"INFO", "Camma", kEffectPaneLook},
      {"INFO", "SmallICON", kEffectPaneLook},
      {"INFO", "KFMODE", kEffectPaneLook},
      {"INFO", "GRAYDisp", kEffectPaneLook},
      {"INFO", "GYOUKAN", kEffectLineSpacing},
      {"INFO", "FOLDAUP", kEffectListing},
      {"INFO", "FONT_NAME", kEffectListFont},
      {"INFO", "FONT_SIZE", kEffectListFont},
      {"INFO", "PathFont_Name", kEffectPathFont},
      {"INFO", "PathFONT_SIZE", kEffectPathFont},
      {"INFO", "DTIME", kEffectEdgeTimer},
      {"SET", "ShowHide", kEffectListing},
      {"SET", "ShowSystem", kEffectListing},
      {"SET", "ExtColorOnly", kEffectPaneLook},
      {"SET", "WHEEL", kEffectPaneLook},
      {"SET", "SUSIE", kEffectPlugins},
      {"SET", "DRIVETOOL", kEffectDriveBars},
      {"COLOR", "Alias", kEffectLogColors},
      {"COLOR", "AliasBk", kEffectLogColors},
      {"COLOR", "Cmd", kEffectLogColors},
      {"COLOR", "CmdBk", kEffectLogColors},
      {"COLOR", "CScs", kEffectLogColors},
      {"COLOR", "CErr", kEffectLogColors},
      {"COLOR", "CTit", kEffectLogColors},
      {"COLOR", "CRec", kEffectLogColors},
      {"COLOR", "", kEffectPaneLook},
  };
  for (const Rule& rule : kRules) {
    if (rule.section == section && (rule.key.empty() || rule.key == key)) return rule.effect;
  }
  // Bound keys with no rule, such as INFO POINT, add no effect bit.
  return kEffectNone;
}

// Two fields are equal only when they hold the same pointer type and the values behind the
// pointers are equal. Two empty fields count as equal, so TakeDialogSettings skips a row that
// resolves to nothing.
bool SameValue(const StoredField& a, const StoredField& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](auto field) -> bool {
        using T = decltype(field);
        if constexpr (std::is_same_v<T, std::monostate>) {
          return true;
        } else {
          // Matching indices guarantee that b holds the same type T, so std::get cannot throw
          // here.
          return *field == *std::get<T>(b);
        }
      },
      a);
}

// Copies the value behind the pointer. When the kinds differ, or both fields are empty, to is left
// unchanged.
void CopyValue(const StoredField& from, const StoredField& to) {
  if (from.index() != to.index()) return;
  std::visit(
      [&](auto field) {
        using T = decltype(field);
        if constexpr (!std::is_same_v<T, std::monostate>) *std::get<T>(to) = *field;
      },
      from);
}

}  // namespace

// One caption per page, kSettingsPageCount in all; the comments in kBindings use the same captions
// to mark each page's rows.
const std::array<std::string_view, kSettingsPageCount>& SettingsPageCaptions() {
  static constexpr std::array<std::string_view, kSettingsPageCount> kCaptions = {
      "全体設定", "ソート設定", "起動設定", "表示設定", "ドライブ設定", "色設定１", "色設定２", "ﾌｨﾙﾀ設定", "ﾂｰﾙ設定",
  };
  return kCaptions;
}

std::span<const ControlBinding> SettingsBindings() { return kBindings; }

// Linear search that returns the first row with the id, or nullptr for a control that is not in
// the table.
const ControlBinding* FindBinding(int id) {
  for (const ControlBinding& binding : kBindings) {
    if (binding.id == id) return &binding;
  }
  return nullptr;
}

// The store picks which structures are searched, so a section name only counts within the chosen
// store.
StoredField FindStoredField(KarvoSettings& settings, SettingsStore store, std::string_view section,
                            std::string_view key) {
  StoredField found;
  if (store == SettingsStore::kFile) {
    Lookup(settings.mask, section, key, found);
    Lookup(settings.set, section, key, found);
    Lookup(settings.colors, section, key, found);
    Lookup(settings.start, section, key, found);
  } else {
    // info is searched before first_show, and both use section INFO. Parmanent and FOLDAUP are
    // listed only by FirstShowState, so they resolve there.
    Lookup(settings.info, section, key, found);
    Lookup(settings.first_show, section, key, found);
    Lookup(settings.key_info, section, key, found);
    Lookup(settings.graph, section, key, found);
    Lookup(settings.drive, section, key, found);
  }
  return found;
}

// Any nonzero number counts as checked, so an int32_t field holding 2 shows as checked. A string
// field reads as 0, so it shows unchecked.
bool CheckOf(const StoredField& field) { return NumberOf(field) != 0; }

// Stores 1 or 0; for a bool field, SetNumber turns that into true or false.
void SetCheck(const StoredField& field, bool checked) { SetNumber(field, checked ? 1 : 0); }

// String and empty fields read as 0. A uint32_t colour widens to int64_t without turning negative,
// so 16777215 stays 16777215.
int64_t NumberOf(const StoredField& field) {
  if (auto* b = std::get_if<bool*>(&field)) return **b ? 1 : 0;
  if (auto* i = std::get_if<int32_t*>(&field)) return **i;
  if (auto* u = std::get_if<uint32_t*>(&field)) return **u;
  return 0;
}

// The value is cast to the field's type with no range check; a string or empty field is left
// unchanged.
void SetNumber(const StoredField& field, int64_t value) {
  if (auto* b = std::get_if<bool*>(&field)) **b = value != 0;
  if (auto* i = std::get_if<int32_t*>(&field)) **i = static_cast<int32_t>(value);
  if (auto* u = std::get_if<uint32_t*>(&field)) **u = static_cast<uint32_t>(value);
}

// Numbers come back as decimal text, so the colour 16777215 reads "16777215", and an empty field
// reads "0".
std::string TextOf(const StoredField& field) {
  if (auto* s = std::get_if<std::string*>(&field)) return **s;
  return std::to_string(NumberOf(field));
}

// Only string fields take text; numeric and empty fields ignore it.
void SetText(const StoredField& field, std::string_view text) {
  if (auto* s = std::get_if<std::string*>(&field)) **s = std::string(text);
}

// Takes decimal text with surrounding spaces or tabs and at most one leading '+'. With the range 0
// to 50, " +25 " gives 25, while "25x", "" and "60" give nullopt. Parsing into int64_t lets values
// beyond int32_t fail the range test instead of wrapping.
std::optional<int32_t> ParseNumberField(std::string_view text, int low, int high) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars does not accept '+', so a single one is dropped here; a '-' is left for
  // from_chars to parse.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole trimmed text must be consumed; an empty text is refused even though from_chars
  // reports its own error for it.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string NumberRefusal(const ControlBinding& binding) {
  // The formatted message is cut to 255 bytes plus the terminator.
  char text[256];
  // The label is copied into a std::string because c_str() is zero-terminated, which a string_view
  // need not be.
  const std::string label(binding.label);
  std::snprintf(text, sizeof text, settings_texts::kNumberOutOfRange.data(), label.c_str(), binding.low, binding.high);
  return text;
}

// Splits on ';', drops empty pieces, and stops after kMaxHiddenDrives items: "D:;E:;" gives {"D:",
// "E:"}, and ";;D:" gives {"D:"}.
std::vector<std::string> HiddenDriveItems(std::string_view hidden) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start < hidden.size() && items.size() < kMaxHiddenDrives) {
    size_t end = hidden.find(';', start);
    if (end == std::string_view::npos) end = hidden.size();
    if (end > start) items.emplace_back(hidden.substr(start, end - start));
    // Steps past the ';'. When end equals hidden.size(), start moves beyond the text and the loop
    // ends.
    start = end + 1;
  }
  return items;
}

// Gives every item a trailing ';', matching what HiddenDriveItems splits: {"D:", "E:"} gives
// "D:;E:;", and an empty list gives an empty string.
std::string HiddenDrivesValue(const std::vector<std::string>& items) {
  std::string value;
  for (const std::string& item : items) value += item + ";";
  return value;
}

// Appends with colour 0 and performs no other checks; an extension that is already in the list is
// appended again.
bool AddExtColor(ExtColorList& list, std::string_view extension) {
  if (extension.empty()) return false;
  list.entries.push_back({std::string(extension), 0});
  return true;
}

// Copies only the bound values that differ from the dialog copy into current, and ORs each changed
// key's effect into the result. The lists the dialog edits itself are then copied as a whole.
uint32_t TakeDialogSettings(KarvoSettings& current, const KarvoSettings& edited) {
  // FieldOf takes a non-const KarvoSettings; values are only read through source, never written.
  auto& source = const_cast<KarvoSettings&>(edited);  // only read
  uint32_t effects = kEffectNone;
  for (const ControlBinding& binding : kBindings) {
    const StoredField from = FieldOf(source, binding);
    const StoredField to = FieldOf(current, binding);
    if (SameValue(from, to)) continue;
    CopyValue(from, to);
    effects |= EffectOfKey(binding.section, binding.key);
  }
  // A changed split step resets split_base to 50, its default.
  if (effects & kEffectSplit) current.info.split_base = 50;
  // The remembered sort directions are copied every time and add no effect.
  current.info.remembered_sort_directions = edited.info.remembered_sort_directions;
  // Compares before assigning, since after the copy the change could no longer be seen.
  if (current.drive.hidden != edited.drive.hidden) effects |= kEffectDriveBars;
  current.drive.hidden = edited.drive.hidden;
  // The whole extension colour list is compared, so a reordering alone also raises
  // kEffectPaneLook.
  if (current.ext_colors != edited.ext_colors) effects |= kEffectPaneLook;
  current.ext_colors = edited.ext_colors;
  return effects;
}

}  // namespace karvo
