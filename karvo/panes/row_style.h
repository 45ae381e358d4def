// How a pane draws one row: the colours by kind of entry and per extension, the two cursor styles,
// marked and highlighted rows, the inactive pane in grey, and which glyph an entry gets.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/panes/file_info.h"

namespace karvo {

// A colour in the COLORREF layout (0x00BBGGRR).
using PaneColor = uint32_t;
inline constexpr PaneColor kGrey = 0x808080;
inline constexpr PaneColor kSilver = 0xC0C0C0;
inline constexpr PaneColor kWhite = 0xFFFFFF;

struct PaneColors {
  PaneColor window = 0x800000;        // WndColor: navy
  PaneColor cursor = 0x00FFFF;        // CsrColor: yellow
  PaneColor folder = 0xFFFF00;        // DirColor: aqua
  PaneColor system = 0x0000FF;        // SysColor: red
  PaneColor hidden = 0xFF00FF;        // HidColor: fuchsia
  PaneColor read_only = 0x00FFFF;     // ReadColor: yellow
  PaneColor file = 0xFFFFFF;          // ArcColor: white
  PaneColor archive_back = 0x008000;  // LzhColor: green
};

struct ExtColorEntry {
  std::string extension;
  PaneColor color = 0;
};

// The drawing options of a pane.
struct PaneLook {
  PaneColors colors;
  std::vector<ExtColorEntry> ext_colors;
  bool kf_mode = true;  // bar cursor and mark glyph; off: underline cursor and highlighted marks
  bool real_rev = false;
  bool gray_disp = true;
  bool ext_color_only = false;
};

// What a row is at the moment it is drawn.
struct RowState {
  bool active = true;  // the pane is the active one
  bool marked = false;
  bool cursor = false;        // the row is the cursor row
  bool highlight = false;     // drawn with the highlight flag (the bar cursor)
  bool special_back = false;  // the pane lists an archive or an FTP folder
};

struct RowStyle {
  PaneColor back = 0;        // background of the line area
  PaneColor fill = 0;        // the row's fill
  bool full_width = true;    // bar style fills the whole row; underline style from the icon cell on
  PaneColor text = 0;        // name, size, date, time, attributes
  PaneColor ext_text = 0;    // extension column
  bool mark_glyph = false;   // glyph 30 over the icon
  bool gray_glyphs = false;  // glyphs of the grey set
};

// The text colour of an entry's kind: the file colour, then folder, read-only, hidden and system in
// turn, the last matching attribute winning.
PaneColor KindColor(const FileInfo& entry, const PaneColors& colors);
// The colour the extension list gives the entry's extension (ASCII case ignored), if any.
std::optional<PaneColor> ExtensionColor(const FileInfo& entry, const std::vector<ExtColorEntry>& list);
// The background of the line area: the archive colour for an archive or FTP listing.
PaneColor BackColor(const PaneLook& look, bool special_back);
RowStyle StyleRow(const FileInfo& entry, const RowState& state, const PaneLook& look);
// "NO!DISK!!": the background inverted in the active pane, silver in the other.
PaneColor NoDiskColor(const PaneLook& look, bool active, bool special_back);

// The glyphs: 0-14 the normal set, 15-29 the grey set, 30 the mark.
inline constexpr int kGreyGlyphOffset = 15;
inline constexpr int kMarkGlyph = 30;
inline constexpr int kGlyphCount = 31;
using ArchiveTest = std::function<bool(std::string_view name)>;
// The glyph of an entry in the normal set; the first matching kind wins.
int GlyphIndex(const FileInfo& entry, const std::vector<std::string>& image_exts, const ArchiveTest& is_archive);
// Until the archive facade answers: the extensions of the archive formats the panes know.
bool LooksLikeArchive(std::string_view name);

}  // namespace karvo
