// The settings dialog's model: every control bound to the key it edits, the number limits, the
// dialog's own lists and what OK takes and re-applies.
#include "karvo/settings/settings_pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "karvo/settings/settings_dialog_ids.h"

namespace karvo {
namespace {

// Check boxes take bool or int32_t members, numbers and radio groups take int32_t, text and font
// names take strings, and colours take uint32_t; any other kind fits nothing.
bool KindFits(ControlKind kind, const StoredField& field) {
  switch (kind) {
    case ControlKind::kCheck: return std::holds_alternative<bool*>(field) || std::holds_alternative<int32_t*>(field);
    case ControlKind::kNumber:
    case ControlKind::kRadio: return std::holds_alternative<int32_t*>(field);
    case ControlKind::kText:
    case ControlKind::kFontName: return std::holds_alternative<std::string*>(field);
    case ControlKind::kColor: return std::holds_alternative<uint32_t*>(field);
  }
  return false;
}

// FieldOf must turn each binding into a member pointer; a monostate means the section and key name
// nothing stored.
TEST(SettingsBindingsTest, EveryControlEditsAStoredKeyOfItsKindAndNoKeyOrIdTwice) {
  KarvoSettings settings;
  std::set<int> ids;
  std::set<std::string> keys;
  for (const ControlBinding& binding : SettingsBindings()) {
    SCOPED_TRACE(std::string(binding.section) + "/" + std::string(binding.key));
    const StoredField field = FieldOf(settings, binding);
    EXPECT_FALSE(std::holds_alternative<std::monostate>(field)) << "no stored key behind the control";
    EXPECT_TRUE(KindFits(binding.kind, field));
    // A set's insert reports false in .second for an element already present, which is how a
    // repeated ID or section/key pair is caught.
    EXPECT_TRUE(ids.insert(binding.id).second) << "ID " << binding.id << " twice";
    EXPECT_TRUE(keys.insert(std::string(binding.section) + "/" + std::string(binding.key)).second);
    EXPECT_GE(binding.id, 5000);
    EXPECT_LE(binding.id, 5399);
    if (binding.kind == ControlKind::kNumber) {
      // A number field needs a nonempty range and a label, since NumberRefusal names the field in
      // its message.
      EXPECT_LT(binding.low, binding.high);
      EXPECT_FALSE(binding.label.empty()) << "a refused number names its field";
    }
  }
}

// Every value the dialog shows, as the settings file and the registry name it.
TEST(SettingsBindingsTest, EveryValueOfThePagesHasItsControl) {
  // Each pair is spelled as it is stored, because the lookup below compares the section and key
  // with == and needs an exact match, letter case included.
  const std::vector<std::pair<std::string, std::string>> shown = {
      {"INFO", "Parmanent"},     {"INFO", "ExitChk"},     {"INFO", "WBMODE"},      {"INFO", "SpRitu"},
      {"INFO", "Filedisp"},      {"INFO", "Camma"},       {"INFO", "SmallICON"},   {"INFO", "GYOUKAN"},
      {"INFO", "KFMODE"},        {"INFO", "GRAYDisp"},    {"INFO", "FOLDAUP"},     {"KEYINFO", "APIDEL"},
      {"SET", "FAT_MOVE"},       {"KEYINFO", "NextCsl"},  {"KEYINFO", "MarkDel"},  {"KEYINFO", "FoldaMove"},
      {"KEYINFO", "Mouseexe"},   {"KEYINFO", "VIEWERMD"}, {"KEYINFO", "RETCDOWN"}, {"KEYINFO", "Context"},
      {"KEYINFO", "OUTFOLDAUP"}, {"SET", "ToTree"},       {"SET", "WHEEL"},        {"SET", "COPYBREAK"},
      {"SET", "BigFile"},        {"SET", "CdMode"},       {"INFO", "KANREN"},      {"INFO", "KANREN_REV"},
      {"INFO", "VIEWMODE"},      {"INFO", "NODROP"},      {"INFO", "SplitPos"},    {"INFO", "SplitNum"},
      {"INFO", "DEFAULTSORT"},   {"INFO", "POINT"},       {"START", "CENTER"},     {"START", "MINI"},
      {"START", "LDIR"},         {"START", "RDIR"},       {"KEYINFO", "ULB"},      {"KEYINFO", "UB"},
      {"KEYINFO", "URB"},        {"KEYINFO", "LB"},       {"KEYINFO", "RB"},       {"KEYINFO", "DLB"},
      {"KEYINFO", "DB"},         {"KEYINFO", "DRB"},      {"INFO", "DTIME"},       {"INFO", "FONT_NAME"},
      {"INFO", "FONT_SIZE"},     {"SET", "ShowHide"},     {"SET", "ShowSystem"},   {"SET", "DRIVETOOL"},
      {"COLOR", "RealRev"},      {"COLOR", "WND"},        {"COLOR", "CSR"},        {"COLOR", "DIR"},
      {"COLOR", "SYS"},          {"COLOR", "HID"},        {"COLOR", "READ"},       {"COLOR", "ARC"},
      {"COLOR", "LZH"},          {"COLOR", "Alias"},      {"COLOR", "AliasBk"},    {"COLOR", "Cmd"},
      {"COLOR", "CmdBk"},        {"COLOR", "CScs"},       {"COLOR", "CErr"},       {"COLOR", "CTit"},
      {"COLOR", "CRec"},         {"SET", "ExtColorOnly"}, {"MASK", "LIST1"},       {"MASK", "LIST8"},
      {"SET", "EDIT"},           {"SET", "BEDIT"},        {"SET", "SUSIE"},        {"SET", "VIEWER"},
  };
  for (const auto& [section, key] : shown) {
    bool found = false;
    // For each pair, every binding is scanned, and found stays true once any one of them matches.
    for (const ControlBinding& binding : SettingsBindings()) found |= binding.section == section && binding.key == key;
    EXPECT_TRUE(found) << section << "/" << key << " has no control";
  }
}

// The control writes the very member that the settings service stores under its key.
TEST(SettingsBindingsTest, AControlWritesTheMemberItsKeyIsStoredFrom) {
  struct Case {
    int id;
    std::function<int64_t(const KarvoSettings&)> member;
  };
  // Each case pairs a control ID with a getter for the member it must write; IDC_SD_EDGE_UL + 6 is
  // expected to reach screen_edges[6], so the edge controls' IDs must run in the same order as
  // that array.
  const Case cases[] = {
      {IDC_SG_RESIDENT, [](const KarvoSettings& s) { return s.first_show.resident; }},
      {IDC_SG_SPLIT_STEP, [](const KarvoSettings& s) { return s.info.split_step; }},
      {IDC_SG_SHELL_DELETE, [](const KarvoSettings& s) { return s.key_info.shell_delete; }},
      {IDC_SG_SPLIT_640K, [](const KarvoSettings& s) { return s.info.split_pos; }},
      {IDC_SD_EDGE_UL + 6, [](const KarvoSettings& s) { return s.key_info.screen_edges[6]; }},
      {IDC_SD_EDGE_DELAY, [](const KarvoSettings& s) { return s.info.edge_delay_ms; }},
      {IDC_SC_ARCHIVE, [](const KarvoSettings& s) { return s.colors.archive_back; }},
      {IDC_SC_LOG_RECORDED, [](const KarvoSettings& s) { return s.colors.log_recorded; }},
      {IDC_SV_PANE_BARS, [](const KarvoSettings& s) { return s.set.drive_tool; }},
      {IDC_SG_FOLDERS_UP, [](const KarvoSettings& s) { return s.first_show.folders_up; }},
  };
  for (const Case& c : cases) {
    KarvoSettings settings;
    const ControlBinding* binding = FindBinding(c.id);
    ASSERT_NE(binding, nullptr) << c.id;
    // Writing 1 and then 0 shows the binding reaches this exact member: a member that happened to
    // hold one of the values already would pass only one of the two checks.
    SetNumber(FieldOf(settings, *binding), 1);
    EXPECT_EQ(c.member(settings), 1) << binding->key;
    SetNumber(FieldOf(settings, *binding), 0);
    EXPECT_EQ(c.member(settings), 0) << binding->key;
  }
  KarvoSettings settings;
  // IDC_SF_LIST1 + 2 is the third filter-list control and must write mask.lists[2].
  SetText(FieldOf(settings, *FindBinding(IDC_SF_LIST1 + 2)), "*.PNG");
  EXPECT_EQ(settings.mask.lists[2], "*.PNG");
  // The font name is a string field, so SetText is used and the full-width text is kept as given.
  SetText(FieldOf(settings, *FindBinding(IDC_SD_PATH_FONT)), "ＭＳ ゴシック");
  EXPECT_EQ(settings.info.path_font_name, "ＭＳ ゴシック");
}

TEST(SettingsNumbersTest, OnlyWholeNumbersWithinTheLimitsAreTaken) {
  struct Case {
    std::string_view text;
    std::optional<int32_t> value;
  };
  // With limits 0 and 50, surrounding spaces and a leading plus are accepted and both limits are
  // inclusive; an exponent, hex, full-width digits, empty text and a value too large for int32_t
  // are all refused.
  const Case cases[] = {
      {"25", 25},
      {" 7 ", 7},
      {"+5", 5},
      {"0", 0},
      {"50", 50},
      {"51", std::nullopt},
      {"-1", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"1e1", std::nullopt},
      {"0x10", std::nullopt},
      {"99999999999", std::nullopt},
      {"２５", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumberField(c.text, 0, 50), c.value) << c.text;
  // The refusal text embeds the binding's label and its limits, 0 and 50 for the split step.
  EXPECT_EQ(NumberRefusal(*FindBinding(IDC_SG_SPLIT_STEP)),
            "「境界線の移動率」には 0 から 50 までの数を入力して下さい。");
}

TEST(SettingsListsTest, HiddenDrivesExtensionColoursAndSplitSizes) {
  // Items are split on semicolons and empty items are dropped, so "D:;;E:" gives two items, while
  // writing back ends each item with a semicolon.
  EXPECT_EQ(HiddenDriveItems("D:;E:;"), (std::vector<std::string>{"D:", "E:"}));
  EXPECT_EQ(HiddenDriveItems("D:;;E:"), (std::vector<std::string>{"D:", "E:"}));
  EXPECT_TRUE(HiddenDriveItems("").empty());
  EXPECT_EQ(HiddenDrivesValue({"D:", "E:"}), "D:;E:;");
  EXPECT_EQ(HiddenDrivesValue({}), "");
  std::string many;
  for (int i = 0; i < 300; ++i) many += "X:;";
  // 300 items are cut to kMaxHiddenDrives.
  EXPECT_EQ(HiddenDriveItems(many).size(), kMaxHiddenDrives);

  ExtColorList list;
  // An empty extension is refused; a repeated one is accepted and stored again with colour 0.
  EXPECT_FALSE(AddExtColor(list, ""));
  EXPECT_TRUE(AddExtColor(list, "txt"));
  EXPECT_TRUE(AddExtColor(list, "txt"));  // kept twice, as typed
  EXPECT_EQ(list.entries, (std::vector<ExtColor>{{"txt", 0}, {"txt", 0}}));

  // The split size choices are in kilobytes; only the first and sixth are pinned here.
  EXPECT_EQ(kSplitSizeChoicesKb[0], 634);
  EXPECT_EQ(kSplitSizeChoicesKb[5], 716800);
  InfoSettings info;
  // Sort choice 3 maps to slot 4 of remembered_sort_directions, so the slot index is not the
  // choice number itself.
  RememberedDirection(info, 3) = 1;  // date
  EXPECT_EQ(info.remembered_sort_directions[4], 1);
}

TEST(SettingsOkTest, EachChangeTakesItsValueAndAnswersWhatToReapply) {
  struct Case {
    std::string_view name;
    std::function<void(KarvoSettings&)> change;
    uint32_t effects;
  };
  // Each case changes one field of a copy and gives the flags TakeDialogSettings must return;
  // changes to the editor, a sort default or a filter set ask for nothing to be re-applied.
  const Case cases[] = {
      {"nothing", [](KarvoSettings&) {}, kEffectNone},
      {"resident", [](KarvoSettings& s) { s.first_show.resident = 1; }, kEffectTrayIcon},
      {"split step", [](KarvoSettings& s) { s.info.split_step = 30; }, kEffectSplit},
      {"comma", [](KarvoSettings& s) { s.info.comma = 0; }, kEffectPaneLook},
      {"cursor style", [](KarvoSettings& s) { s.info.kf_mode = 0; }, kEffectPaneLook},
      {"line spacing", [](KarvoSettings& s) { s.info.gyoukan = 1; }, kEffectLineSpacing},
      {"hidden files", [](KarvoSettings& s) { s.set.show_hide = false; }, kEffectListing},
      {"folders first", [](KarvoSettings& s) { s.first_show.folders_up = 0; }, kEffectListing},
      {"list font", [](KarvoSettings& s) { s.info.font_size = 12; }, kEffectListFont},
      {"folder line font", [](KarvoSettings& s) { s.info.path_font_name = "x"; }, kEffectPathFont},
      {"edge delay", [](KarvoSettings& s) { s.info.edge_delay_ms = 900; }, kEffectEdgeTimer},
      {"plug-in folder", [](KarvoSettings& s) { s.set.susie_folder = "C:\\spi\\"; }, kEffectPlugins},
      {"editor", [](KarvoSettings& s) { s.set.edit = "C:\\ed.exe"; }, kEffectNone},
      {"drive tool bar", [](KarvoSettings& s) { s.set.drive_tool = 1; }, kEffectDriveBars},
      {"hidden drives", [](KarvoSettings& s) { s.drive.hidden = "D:;"; }, kEffectDriveBars},
      {"window colour", [](KarvoSettings& s) { s.colors.window = 0; }, kEffectPaneLook},
      {"log background", [](KarvoSettings& s) { s.colors.log_back = 0; }, kEffectLogColors},
      {"extension colours",
       [](KarvoSettings& s) {
         s.ext_colors.entries.push_back({"txt", 255});
       },
       kEffectPaneLook},
      {"sort default", [](KarvoSettings& s) { s.info.remembered_sort_directions[2] = 1; }, kEffectNone},
      {"filter set", [](KarvoSettings& s) { s.mask.lists[7] = "*.LOG"; }, kEffectNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KarvoSettings current;
    // split_base starts at 30; when the split step changes, the expected split_base becomes 50,
    // and otherwise it keeps 30.
    current.info.split_base = 30;
    KarvoSettings edited = current;
    c.change(edited);
    EXPECT_EQ(TakeDialogSettings(current, edited), c.effects);
    KarvoSettings expected = edited;
    expected.info.split_base = (c.effects & kEffectSplit) ? 50 : 30;
    // Apart from split_base, current must equal the edited copy afterwards, so every changed
    // dialog field is copied across.
    EXPECT_EQ(current, expected);
  }
}

TEST(SettingsOkTest, ValuesTheDialogDoesNotEditStayAsTheProgramHasThem) {
  KarvoSettings current;
  KarvoSettings edited = current;
  // The width, sort and jump list are changed on current only, as the program would while the
  // dialog is open; the edited copy still holds the old values.
  current.info.form_width = 1200;  // the window was resized while the dialog was open
  current.info.left_sort = 3;
  current.jump.entries.push_back({"a", "C:\\"});
  edited.info.comma = 0;
  TakeDialogSettings(current, edited);
  EXPECT_EQ(current.info.form_width, 1200);
  EXPECT_EQ(current.info.left_sort, 3);
  EXPECT_EQ(current.jump.entries.size(), 1u);
  // The value the dialog edits is still taken over, while the three values it does not edit keep
  // what current had.
  EXPECT_EQ(current.info.comma, 0);
}

}  // namespace
}  // namespace karvo
