// How a pane draws one row (see row_style.h).
#include "karvo/panes/row_style.h"

#include <algorithm>
#include <array>

#include "platform/directory.h"
#include "platform/text/ascii_case.h"

namespace karvo {
namespace {

template <size_t N>
bool ExtIn(std::string_view ext, const std::array<std::string_view, N>& list) {
  // Membership test with ASCII case ignored, so "zip" matches "ZIP".
  return std::any_of(list.begin(), list.end(), [ext](std::string_view e) { return EqualsIgnoringAsciiCase(ext, e); });
}

// Text on a highlight keeps its contrast: the highlight replaces the background by XOR.
PaneColor OnHighlight(PaneColor text, const PaneColors& colors) {
  // With the default colours, white text gives 0xFFFFFF ^ 0x00FFFF ^ 0x800000 = 0x7F0000. The mask
  // keeps the result within 24 bits.
  return (text ^ colors.cursor ^ colors.window) & kWhite;
}

}  // namespace

PaneColor KindColor(const FileInfo& entry, const PaneColors& colors) {
  PaneColor color = colors.file;
  // Later tests overwrite earlier ones, so system beats hidden, hidden beats read-only, and
  // read-only beats folder. A hidden system folder therefore gets the system colour.
  if (entry.Attr & kAttrFolder) color = colors.folder;
  if (entry.Attr & kAttrReadOnly) color = colors.read_only;
  if (entry.Attr & kAttrHidden) color = colors.hidden;
  if (entry.Attr & kAttrSystem) color = colors.system;
  return color;
}

std::optional<PaneColor> ExtensionColor(const FileInfo& entry, const std::vector<ExtColorEntry>& list) {
  for (const ExtColorEntry& e : list) {
    // The first matching entry wins.
    if (EqualsIgnoringAsciiCase(entry.Ext(), e.extension)) return e.color;
  }
  return std::nullopt;
}

PaneColor BackColor(const PaneLook& look, bool special_back) {
  return special_back ? look.colors.archive_back : look.colors.window;
}

RowStyle StyleRow(const FileInfo& entry, const RowState& state, const PaneLook& look) {
  const PaneColors& colors = look.colors;
  RowStyle style;
  style.back = BackColor(look, state.special_back);
  style.full_width = look.kf_mode;
  style.gray_glyphs = !state.active && look.gray_disp;
  style.mark_glyph = look.kf_mode && state.marked;

  PaneColor text = KindColor(entry, colors);
  PaneColor ext_text = text;
  // An extension colour always goes to the extension column, and to the rest of the row unless
  // ext_color_only is set.
  if (const std::optional<PaneColor> by_ext = ExtensionColor(entry, look.ext_colors)) {
    ext_text = *by_ext;
    if (!look.ext_color_only) text = *by_ext;
  }

  // Highlighted means a marked row in underline style, the cursor row in bar style, or a row with
  // the highlight flag.
  const bool highlighted = (state.marked && !look.kf_mode) || (state.cursor && look.kf_mode) || state.highlight;
  style.fill = style.back;
  if (highlighted && state.active) {
    // With real_rev, the fill takes the extension colour and the text takes the window colour.
    // Otherwise the fill is the cursor colour and the text is XOR-adjusted.
    style.fill = look.real_rev ? ext_text : colors.cursor;
    if (look.real_rev) {
      text = ext_text = colors.window;
    } else {
      text = OnHighlight(text, colors);
      ext_text = OnHighlight(ext_text, colors);
    }
  } else if (highlighted && !look.kf_mode) {
    // A marked row of the inactive pane in underline style; the inactive bar style shows no cursor.
    style.fill = kGrey;
    text = ext_text = kWhite;
  } else if (style.gray_glyphs) {
    text = ext_text = kGrey;
  }
  style.text = text;
  style.ext_text = ext_text;
  return style;
}

PaneColor NoDiskColor(const PaneLook& look, bool active, bool special_back) {
  // With the default window 0x800000 in the active pane, the colour is 0x7FFFFF.
  return active ? (~BackColor(look, special_back)) & kWhite : kSilver;
}

int GlyphIndex(const FileInfo& entry, const std::vector<std::string>& image_exts, const ArchiveTest& is_archive) {
  static constexpr std::array<std::string_view, 2> kLibraries = {"DLL", "SYS"};
  static constexpr std::array<std::string_view, 8> kTexts = {"TXT", "DOC", "C", "CPP", "PAS", "WRI", "H", "ME"};
  static constexpr std::array<std::string_view, 3> kMusic = {"MID", "SNG", "RCP"};
  static constexpr std::array<std::string_view, 2> kPrograms = {"EXE", "COM"};
  static constexpr std::array<std::string_view, 2> kSounds = {"WAV", "MP3"};
  static constexpr std::array<std::string_view, 4> kVideos = {"AVI", "MPG", "MOV", "MPEG"};
  static constexpr std::array<std::string_view, 3> kDiskImages = {"FCD", "IMG", "ISO"};
  // Tests run in order and the first match wins. "BAK" is checked before the image list, and the
  // image list before the text list, so a listed "TXT" gets 4. Unmatched entries get 1.
  if (entry.IsFolder()) return 0;
  const std::string_view ext = entry.Ext();
  if (ExtIn(ext, kLibraries)) return 5;
  if (EqualsIgnoringAsciiCase(ext, "BAK")) return 2;
  if (!ext.empty() && std::any_of(image_exts.begin(), image_exts.end(),
                                  [ext](const std::string& e) { return EqualsIgnoringAsciiCase(ext, e); }))
    return 4;
  if (ExtIn(ext, kTexts)) return 8;
  if (ExtIn(ext, kMusic)) return 11;
  if (ExtIn(ext, kPrograms)) return 3;
  if (EqualsIgnoringAsciiCase(ext, "HLP")) return 6;
  if (EqualsIgnoringAsciiCase(ext, "INI")) return 7;
  if (EqualsIgnoringAsciiCase(ext, "BAT")) return 9;
  if (ExtIn(ext, kSounds)) return 10;
  // `is_archive` may be an empty function, so it is tested before the call.
  if (is_archive && is_archive(entry.Name())) return 12;
  if (ExtIn(ext, kVideos)) return 13;
  if (ExtIn(ext, kDiskImages)) return 14;
  return 1;
}

bool LooksLikeArchive(std::string_view name) {
  static constexpr std::array<std::string_view, 15> kArchives = {"LZH", "LZS", "ZIP", "CAB", "ARJ", "TAR", "TGZ", "GZ",
                                                                 "TAZ", "BZ2", "RAR", "BGA", "GZA", "YZ1", "7Z"};
  // Takes the text after the last dot, so "a.tar.gz" tests "gz" and matches. A name with no dot,
  // or one ending in a dot, never matches.
  const size_t dot = name.rfind('.');
  return dot != std::string_view::npos && ExtIn(name.substr(dot + 1), kArchives);
}

}  // namespace karvo
