// The colour schemes (see colour_schemes.h).
#include "karvo/settings/colour_schemes.h"

#include "platform/settings/ini_document.h"

namespace karvo {
namespace {

// The section of the scheme file that the file-list colours are read from.
constexpr std::string_view kSection = "COLOR";
// The value name under each file type's name in the editor store.
constexpr std::string_view kPropertyValue = "property";

constexpr ColorRef kBlack = 0, kWhite = 16777215, kNavy = 8388608, kBlue = 16711680, kGreen = 32768, kLime = 65280,
                   kYellow = 65535, kOlive = 32896, kTeal = 8421376, kPurple = 8388736, kAqua = 16776960;

// The defaults of a scheme file, the same for both schemes.
ColorSettings SchemeDefaults(ColorSettings colors) {
  // The caller's settings come in by value, so every member other than these keeps its value.
  colors.real_rev = true;
  colors.window = kWhite;
  colors.cursor = kBlue;
  colors.folder = kNavy;
  colors.system = 255;
  colors.hidden = kPurple;
  colors.read_only = kBlue;
  colors.file = kBlack;
  colors.archive_back = kAqua;
  return colors;
}

// Member order is the order of the aggregate initialisers below; reordering members would give the
// colours to other members.
struct EditorScheme {
  ColorRef background;
  edit::ColorPair single_byte, comment, double_byte, hit, number, mail, reserved, selection, string, symbol, url;
  ColorRef bracket;
};

constexpr ColorRef kNone = edit::kNoColor;

constexpr EditorScheme kWindowsEditor = {
    kWhite,           {kBlack, kNone}, {kNavy, kNone},  {kBlack, kNone},  {kWhite, kTeal},
    {kPurple, kNone}, {kBlue, kNone},  {kGreen, kNone}, {kWhite, kBlack}, {kPurple, kNone},
    {kOlive, kNone},  {kBlue, kNone},  kNavy,
};
constexpr EditorScheme kDosEditor = {
    kNavy,          {kWhite, kNone}, {kYellow, kNone}, {kWhite, kNone}, {kWhite, kTeal},  {kAqua, kNone},
    {kAqua, kNone}, {kLime, kNone},  {kNavy, kWhite},  {kAqua, kNone},  {kYellow, kNone}, {kAqua, kNone},
    kYellow,
};

}  // namespace

std::string_view SchemeFileName(ColorScheme scheme) {
  return scheme == ColorScheme::kDos ? "Color_Dos.ini" : "Color_Def.ini";
}

std::vector<std::string> ApplySchemeFile(std::string_view file_name, const std::optional<std::string>& bytes,
                                         ColorSettings& colors) {
  // Defaults come first, so a missing file, a missing key or a bad value each leave the default in
  // place.
  colors = SchemeDefaults(colors);
  std::vector<std::string> problems;
  const std::string name(file_name);
  // Without the file only this one line is reported and the defaults stand.
  if (!bytes) {
    problems.push_back("色の設定ファイル " + name + " がありません。既定の色を使います");
    return problems;
  }
  const IniDocument document = IniDocument::Parse(*bytes);
  // Fields visits every member with its key; only "RealRev" and the eight file-list colours are
  // taken from the file, and every other member is left as it is.
  ColorSettings::Fields(colors, [&](std::string_view key, auto& member, auto&&...) {
    if (key != "RealRev" && key != "WND" && key != "CSR" && key != "DIR" && key != "SYS" && key != "HID" &&
        key != "READ" && key != "ARC" && key != "LZH")
      return;
    const std::optional<std::string> text = document.Get(kSection, key);
    // An absent key keeps the default and adds no line.
    if (!text) return;
    const std::optional<int32_t> value = ParseStoredInt(*text);
    if (!value) {
      problems.push_back(name + " の " + std::string(key) + " の値 \"" + *text +
                         "\" は数ではありません。既定の色を使います");
      return;
    }
    using T = std::remove_reference_t<decltype(member)>;
    // "RealRev" is stored as a number: any nonzero value, such as "2", means true.
    if constexpr (std::is_same_v<T, bool>) {
      member = *value != 0;
    } else {
      member = static_cast<ColorRef>(*value);
    }
  });
  return problems;
}

void ApplySchemeEditorColors(ColorScheme scheme, edit::TEditorProp& prop) {
  // Any scheme other than kDos gets the Windows editor colours.
  const EditorScheme& s = scheme == ColorScheme::kDos ? kDosEditor : kWindowsEditor;
  prop.background = s.background;
  prop.single_byte = s.single_byte;
  prop.comment = s.comment;
  prop.double_byte = s.double_byte;
  prop.hit = s.hit;
  prop.number = s.number;
  prop.mail = s.mail;
  prop.reserved = s.reserved;
  prop.selection = s.selection;
  prop.string = s.string;
  prop.symbol = s.symbol;
  prop.url = s.url;
  // Every bracket rule gets the one bracket colour; the number of rules does not change.
  for (edit::BracketItem& bracket : prop.brackets) bracket.color = s.bracket;
}

void RecolourFileTypes(ColorScheme scheme, const std::vector<std::string>& type_names, ValueStore& editor_store) {
  for (const std::string& name : type_names) {
    // A fresh holder each time: no type keeps the words or brackets of the one before.
    edit::TEditorProp prop;
    prop.Load(editor_store, name, kPropertyValue);
    ApplySchemeEditorColors(scheme, prop);
    prop.Save(editor_store, name, kPropertyValue);
  }
  // A single Commit after all types, so the store is written once for the whole run.
  editor_store.Commit();
}

}  // namespace karvo
