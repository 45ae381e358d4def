// The pane drawing options as the settings give them: colours, cursor style, grey inactive pane,
// per-extension colours, thousands separators, fitted columns, fixed icons and the scroll bars.
#pragma once

#include <array>

#include "karvo/panes/pane_columns.h"
#include "karvo/panes/row_style.h"
#include "karvo/settings/karvo_settings.h"

namespace karvo {

struct PaneDisplay {
  PaneLook look;
  bool comma = true;         // "Camma"
  bool fit_columns = false;  // "Filedisp"
  bool fixed_icon = false;   // "SmallICON"
  bool bar_disp = true;      // "ScBar"
};

PaneDisplay PaneDisplayFromSettings(const KarvoSettings& settings);
std::array<int, kColumnCount> ColumnWidthsFromSettings(const ColumnWidths& widths);
ColumnWidths ColumnWidthsForSettings(const std::array<int, kColumnCount>& widths);

}  // namespace karvo
