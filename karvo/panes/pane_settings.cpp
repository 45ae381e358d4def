// The pane drawing options from the settings (see pane_settings.h).
#include "karvo/panes/pane_settings.h"

namespace karvo {

PaneDisplay PaneDisplayFromSettings(const KarvoSettings& settings) {
  PaneDisplay display;
  const ColorSettings& c = settings.colors;
  // Positional initialisation in PaneColors field order: window, cursor, folder, system, hidden,
  // read_only, file, archive_back. Reordering either side silently swaps colours.
  display.look.colors = {c.window, c.cursor, c.folder, c.system, c.hidden, c.read_only, c.file, c.archive_back};
  // Order is kept, which matters because ExtensionColor takes the first match.
  for (const ExtColor& e : settings.ext_colors.entries) display.look.ext_colors.push_back({e.extension, e.color});
  // Each integer setting counts as on when nonzero.
  display.look.kf_mode = settings.info.kf_mode != 0;
  display.look.real_rev = c.real_rev;
  display.look.gray_disp = settings.info.gray_disp != 0;
  display.look.ext_color_only = settings.set.ext_color_only;
  display.comma = settings.info.comma != 0;
  display.fit_columns = settings.info.file_disp != 0;
  display.fixed_icon = settings.info.small_icon != 0;
  display.bar_disp = settings.first_show.scroll_bars != 0;
  return display;
}

std::array<int, kColumnCount> ColumnWidthsFromSettings(const ColumnWidths& w) {
  // Listed in PaneColumn order (name 0 through attributes 5); ColumnWidthsForSettings below is the
  // reverse mapping.
  return {w.name, w.extension, w.size, w.date, w.time, w.attributes};
}

ColumnWidths ColumnWidthsForSettings(const std::array<int, kColumnCount>& w) {
  ColumnWidths widths;
  widths.name = w[0];
  widths.extension = w[1];
  widths.size = w[2];
  widths.date = w[3];
  widths.time = w[4];
  widths.attributes = w[5];
  return widths;
}

}  // namespace karvo
