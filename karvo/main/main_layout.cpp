// The main window's layout arithmetic (see main_layout.h).
#include "karvo/main/main_layout.h"

#include <algorithm>

#include "karvo/main/pane_split.h"

namespace karvo {
namespace {

// Cuts a band of up to `size` pixels off one side of `space`; the band never exceeds what is left.
LayoutRect TakeTop(LayoutRect& space, int size) {
  // A negative request becomes 0 and one taller than the space is cut to its height: a band of 28
  // in 10 pixels is 10 high and leaves 0.
  size = std::clamp(size, 0, std::max(space.height, 0));
  LayoutRect band{space.left, space.top, space.width, size};
  space.top += size;
  space.height -= size;
  return band;
}

LayoutRect TakeBottom(LayoutRect& space, int size) {
  // `space` shrinks first, so the band starts at the new bottom edge of what is left.
  size = std::clamp(size, 0, std::max(space.height, 0));
  space.height -= size;
  return {space.left, space.top + space.height, space.width, size};
}

LayoutRect TakeLeft(LayoutRect& space, int size) {
  size = std::clamp(size, 0, std::max(space.width, 0));
  LayoutRect band{space.left, space.top, size, space.height};
  space.left += size;
  space.width -= size;
  return band;
}

// The drive bar and header are cut from the top before the status line from the bottom. In a short
// pane the list shrinks to nothing first, then the status line, then the header.
PaneLayout LayOutPane(LayoutRect panel, const LayoutInput& in) {
  PaneLayout pane;
  pane.panel = panel;
  LayoutRect space = panel;
  pane.drive_bar = TakeTop(space, in.pane_drive_bars ? ScaleToDpi(LayoutMetrics::kPaneDriveBar, in.dpi) : 0);
  pane.header = TakeTop(space, in.header_font_height + ScaleToDpi(LayoutMetrics::kHeaderExtra, in.dpi));
  pane.status = TakeBottom(space, in.header_font_height + ScaleToDpi(LayoutMetrics::kStatusLineExtra, in.dpi));
  pane.list = space;
  return pane;
}

}  // namespace

MainLayout ComputeMainLayout(const LayoutInput& in) {
  MainLayout out;
  const auto scale = [&](int size96) { return ScaleToDpi(size96, in.dpi); };
  LayoutRect space{0, 0, std::max(in.client_width, 0), std::max(in.client_height, 0)};

  // The editor's and viewer's bars use the tool band's height, so either flag keeps the band.
  const bool top_band = in.tool_band || in.editor_band;
  out.tool_band = TakeTop(space, top_band ? scale(LayoutMetrics::kToolBand) : 0);
  // Cut before the log, so the editor status sits at the very bottom, below the copy panel.
  out.editor_status = TakeBottom(space, in.editor_status ? scale(LayoutMetrics::kEditorStatus) : 0);

  const int log_height = in.log_pane ? scale(std::max(in.log_height, 0)) : 0;
  out.copy_panel = TakeBottom(space, log_height);
  // The splitter lies just above the copy panel and gets height only when the panel has some.
  out.bottom_splitter = TakeBottom(space, out.copy_panel.empty() ? 0 : scale(LayoutMetrics::kBottomSplitter));
  LayoutRect bottom = out.copy_panel;
  LayoutRect copy_bar_space = bottom;
  const int copy_bar_width = in.copy_bar ? scale(LayoutMetrics::kCopyBar) : 0;
  // The log takes the panel's width less the copy bar's, from the left, and the copy bar gets the
  // rest. With scaled widths 800 and 320 the log is 480; a panel narrower than the copy bar goes
  // wholly to the bar.
  out.log = TakeLeft(copy_bar_space, std::max(bottom.width - copy_bar_width, 0));
  out.copy_bar = copy_bar_space;
  // Without a copy bar it becomes a zero-width rectangle at the panel's right edge, so its
  // position is still defined.
  if (out.copy_bar.width == 0) out.copy_bar = {bottom.right(), bottom.top, 0, bottom.height};

  // The launcher and its splitter are cut from the left of what the bands and bottom panel left,
  // and the common drive strip then spans only the pane area.
  out.launcher = TakeLeft(space, in.launcher ? scale(std::max(in.launcher_width, 0)) : 0);
  out.alias_splitter = TakeLeft(space, in.launcher ? scale(LayoutMetrics::kAliasSplitter) : 0);
  out.drive_strip = TakeTop(space, in.common_drive_strip ? scale(LayoutMetrics::kDriveStrip) : 0);

  out.file_list_panel = space;
  // The splitter never exceeds the width left, so `both_panes` is never negative. With 803 pixels,
  // a 3-pixel splitter and 50 %, the left pane is 400, the splitter 3 and the right pane 400.
  const int splitter = std::min(scale(LayoutMetrics::kPaneSplitter), space.width);
  const int both_panes = space.width - splitter;
  LayoutRect panes = space;
  const LayoutRect left = TakeLeft(panes, LeftPaneWidth(both_panes, in.split_percent));
  out.pane_splitter = TakeLeft(panes, splitter);
  out.left = LayOutPane(left, in);
  out.right = LayOutPane(panes, in);
  return out;
}

}  // namespace karvo
