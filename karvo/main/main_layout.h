// Where every area of the main window goes: the arithmetic of the layout, free of any window code, so
// that it can be checked for every size, DPI and combination of shown bars.
#pragma once

#include "platform/dpi_scale.h"

namespace karvo {

struct LayoutRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int right() const { return left + width; }
  int bottom() const { return top + height; }
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const LayoutRect&) const = default;
};

// Fixed sizes of the areas at 96 DPI.
struct LayoutMetrics {
  static constexpr int kToolBand = 28;
  static constexpr int kDriveStrip = 26;
  static constexpr int kPaneDriveBar = 24;
  static constexpr int kStatusLineExtra = 6;  // the status line is the title font's height plus this
  static constexpr int kEditorStatus = 20;
  static constexpr int kPaneSplitter = 3;
  static constexpr int kAliasSplitter = 3;
  static constexpr int kBottomSplitter = 9;
  static constexpr int kCopyBar = 320;
  static constexpr int kDefaultLauncher = 180;
  static constexpr int kDefaultLogHeight = 70;
  static constexpr int kHeaderExtra = 30;  // the header strip is the folder font's height plus this
};

// What the layout depends on. Sizes that come from the settings are at 96 DPI; `dpi` scales them all.
struct LayoutInput {
  int client_width = 0;
  int client_height = 0;
  int dpi = 96;
  bool tool_band = true;
  bool editor_band = false;  // the editor's and the picture viewer's bars share the top band
  bool launcher = false;
  int launcher_width = LayoutMetrics::kDefaultLauncher;
  bool common_drive_strip = false;  // one drive tool bar for both panes
  bool pane_drive_bars = true;      // a drive bar in each pane
  int header_font_height = 13;      // pixels, already at the window's DPI
  bool log_pane = true;
  int log_height = LayoutMetrics::kDefaultLogHeight;
  bool copy_bar = false;  // a copy is running
  bool editor_status = false;
  int split_percent = 50;
};

struct PaneLayout {
  LayoutRect panel;  // the whole pane
  LayoutRect drive_bar;
  LayoutRect header;
  LayoutRect list;
  LayoutRect status;
};

// Every area in client coordinates of the main window.
struct MainLayout {
  LayoutRect tool_band;
  LayoutRect launcher;
  LayoutRect alias_splitter;
  LayoutRect drive_strip;
  LayoutRect file_list_panel;  // both panes and the splitter between them; the editor and picture overlays too
  PaneLayout left;
  LayoutRect pane_splitter;
  PaneLayout right;
  LayoutRect bottom_splitter;
  LayoutRect copy_panel;  // log pane plus copy bar
  LayoutRect log;
  LayoutRect copy_bar;
  LayoutRect editor_status;
};

MainLayout ComputeMainLayout(const LayoutInput& input);

}  // namespace karvo
