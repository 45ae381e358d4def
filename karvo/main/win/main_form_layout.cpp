// TKVFORM: its areas, fonts, colours and layout, the splitters and the faces (see main_form.h).
#include <algorithm>

#include "karvo/alias/external_tools.h"
#include "karvo/main/main_texts.h"
#include "karvo/main/pane_split.h"
#include "karvo/main/win/main_form.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

// Passing the height negated makes GDI match the character height rather than the cell height, in
// pixels. The charset is always Shift-JIS, and only the pitch varies. The caller owns the returned
// HFONT; CreateFonts hands it to a smart holder.
HFONT CreateUiFont(std::string_view face, int height_px, bool fixed_pitch = false) {
  return CreateFontW(-height_px, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, (fixed_pitch ? FIXED_PITCH : DEFAULT_PITCH) | FF_DONTCARE,
                     win::Wide(face).c_str());
}

// The points are clamped to 1..200 before scaling, so a zero or absurd setting still gives a
// usable font. For example, 9 pt at 96 dpi gives MulDiv(9, 96, 72) = 12 px, and 0 pt at 144 dpi is
// first raised to 1 pt, giving 2 px.
int PointsToPixels(int points, int dpi) { return MulDiv(std::clamp(points, 1, 200), dpi, 72); }

// An empty rectangle hides the window instead of sizing it to nothing, so a later non-empty
// rectangle brings it back. SW_SHOWNA and SWP_NOACTIVATE keep the keyboard focus where it is.
void Place(HWND window, const LayoutRect& rect) {
  if (!window) return;
  if (rect.empty()) {
    ShowWindow(window, SW_HIDE);
    return;
  }
  SetWindowPos(window, nullptr, rect.left, rect.top, rect.width, rect.height, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window, SW_SHOWNA);
}

}  // namespace

int TKVFORM::Dpi() const { return WindowDpi(hwnd()); }

bool TKVFORM::CreateAreas() {
  const HWND form = hwnd();
  // The && chain stops at the first area that fails and the method returns false. Areas made
  // before that point stay created.
  bool created = tool_band_.Create(form, "CoolBar1") && launcher_.Create(form, "AliasLanchPanel") &&
                 alias_splitter_.Create(form, SplitterWindow::Direction::Vertical) &&
                 drive_strip_.Create(form, "DriveCool") && CreatePaneAreas(left_, PaneSide::kLeft) &&
                 pane_splitter_.Create(form, SplitterWindow::Direction::Vertical) &&
                 CreatePaneAreas(right_, PaneSide::kRight) &&
                 bottom_splitter_.Create(form, SplitterWindow::Direction::Horizontal) &&
                 copy_bar_.Create(form, "CopyBarPanel") && editor_status_.Create(form, "StatusBar1") &&
                 edit_panel_.Create(form, "EditPanel") && view_box_.Create(form, "ViewBox");
  if (!created) return false;
  // The log pane starts with zero size; Relayout gives it its place. Relayout does nothing until
  // this window exists, so no layout can run before this step.
  if (!rireki_edit_.Create(form, 0, 0, 0, 0)) return false;
  // After the log pane: the launcher reports a broken list there.
  if (const HWND launcher = roles_.launcher->CreateLauncherWindow(launcher_.hwnd())) launcher_.SetContent(launcher);
  // After the log pane scrolls, the keys go back to the active pane.
  rireki_edit_.return_focus = [this] {
    // With the text face shown, the focus goes to the edit panel's first child, the window handed
    // in through SetTextContent. Otherwise it goes to the active pane's list.
    SetFocus(editor_panel_visible_ ? GetWindow(edit_panel_.hwnd(), GW_CHILD) : AreasOf(ActiveList()).list.hwnd());
  };
  // The faces and the editor status start hidden. Relayout shows them only while their visibility
  // flags are set.
  ShowWindow(edit_panel_.hwnd(), SW_HIDE);
  ShowWindow(view_box_.hwnd(), SW_HIDE);
  ShowWindow(editor_status_.hwnd(), SW_HIDE);

  // Each begin callback passes the size that its drag handler later moves by the drag offset: the
  // left pane's width, the bottom panel's height and the launcher's width.
  pane_splitter_.SetOnBegin([this] { BeginSplitterDrag(layout_.left.panel.width); });
  pane_splitter_.SetOnDrag([this](int offset) { DragPaneSplitter(offset); });
  bottom_splitter_.SetOnBegin([this] { BeginSplitterDrag(layout_.copy_panel.height); });
  bottom_splitter_.SetOnDrag([this](int offset) { DragBottomSplitter(offset); });
  alias_splitter_.SetOnBegin([this] { BeginSplitterDrag(layout_.launcher.width); });
  alias_splitter_.SetOnDrag([this](int offset) { DragAliasSplitter(offset); });
  // Fonts and colours are applied to the pane lists, so they come only after every area exists.
  CreateFonts();
  ApplyColors();
  return true;
}

bool TKVFORM::CreatePaneAreas(PaneAreas& areas, PaneSide side) {
  const HWND form = hwnd();
  const bool left = side == PaneSide::kLeft;
  if (!areas.drive_bar.Create(form, left ? "LeftDrive" : "RightDrive") ||
      !areas.header.Create(form, left ? "Panel10" : "Panel11") || !areas.list.Create(form) ||
      !areas.status.Create(form, left ? "Panel8" : "Panel9"))
    return false;
  areas.header.SetLabel(std::string(main_texts::kPlaceLabel), kTitleActive);
  // The callbacks capture the side, not a pane reference, so each press resolves its pane when it
  // happens.
  for (PanelWindow* panel : {&areas.drive_bar, &areas.header, &areas.status})
    panel->SetOnPress([this, side] { OnPanePressed(side); });
  areas.list.SetOnPress([this, side] { OnPanePressed(side); });
  areas.list.SetOnDoubleClick([this, side] { OnPaneDoubleClicked(side); });
  // A wheel scroll can move the cursor, so the status boxes and caption are refreshed.
  areas.list.SetOnWheelCursor([this, side] { RefreshPaneStatus(Pane(side)); });
  return true;
}

// This runs again whenever the font settings change; reset replaces the previous fonts. The header
// font height is kept because CurrentLayoutInput feeds it to the layout.
void TKVFORM::CreateFonts() {
  const int dpi = Dpi();
  const InfoSettings& info = settings_.info;
  list_font_height_ = PointsToPixels(info.font_size, dpi);
  path_font_height_ = PointsToPixels(info.path_font_size, dpi);
  list_font_.reset(CreateUiFont(info.font_name, list_font_height_));
  path_font_.reset(CreateUiFont(info.path_font_name, path_font_height_));
  for (PaneAreas* areas : {&left_, &right_}) {
    areas->list.SetFont(static_cast<HFONT>(list_font_.get()), list_font_height_);
    areas->header.SetFont(static_cast<HFONT>(path_font_.get()));
  }
}

void TKVFORM::ApplyColors() {
  const ColorSettings& c = settings_.colors;
  left_.list.ApplySettings(settings_, settings_.left_columns);
  right_.list.ApplySettings(settings_, settings_.right_columns);
  launcher_.SetBackground(c.alias_back);
  if (rireki_edit_.hwnd()) rireki_edit_.ApplyColors(c);
}

// The client rectangle's origin is 0,0, so right and bottom are the width and height.
LayoutInput TKVFORM::CurrentLayoutInput() const {
  RECT client{};
  GetClientRect(hwnd(), &client);
  const InfoSettings& info = settings_.info;
  const bool drive_bars = info.drive_bar != 0;
  LayoutInput in;
  in.client_width = client.right;
  in.client_height = client.bottom;
  in.dpi = Dpi();
  // While the text or picture face is shown, the tool band and the launcher are switched off in
  // the input.
  const bool face = editor_panel_visible_ || view_box_visible_;
  in.tool_band = info.tool_bar != 0 && !face;
  in.editor_band = editor_band_visible_;
  // The text and picture faces cover the launcher too; it comes back with the filer.
  in.launcher = info.launcher_view && roles_.launcher->LauncherHasContent() && !face;
  in.launcher_width = info.launcher_width;
  // A drive_tool value of 1 gives one shared drive strip; any other value gives a bar per pane.
  // Both are off when drive_bar is 0.
  in.common_drive_strip = drive_bars && settings_.set.drive_tool == 1;
  in.pane_drive_bars = drive_bars && settings_.set.drive_tool != 1;
  in.header_font_height = path_font_height_;
  // A running copy shows the bottom panel.
  in.log_pane = (info.command_bar && !face) || copy_bar_shown_;
  in.log_height = info.command_bar_size;
  in.copy_bar = copy_bar_shown_;
  in.editor_status = editor_panel_visible_;
  in.split_percent = info.split_base;
  return in;
}

// The pane areas, the drive strip and the pane splitter get an empty rectangle whenever a face is
// shown. The face takes the file list panel's rectangle instead.
void TKVFORM::Relayout() {
  if (!hwnd() || !rireki_edit_.hwnd()) return;
  layout_ = ComputeMainLayout(CurrentLayoutInput());
  const bool panes_shown = !editor_panel_visible_ && !view_box_visible_;
  const LayoutRect none{};
  Place(tool_band_.hwnd(), layout_.tool_band);
  Place(launcher_.hwnd(), layout_.launcher);
  Place(alias_splitter_.hwnd(), layout_.alias_splitter);
  Place(drive_strip_.hwnd(), panes_shown ? layout_.drive_strip : none);
  for (auto [areas, pane] : {std::pair{&left_, &layout_.left}, std::pair{&right_, &layout_.right}}) {
    Place(areas->drive_bar.hwnd(), panes_shown ? pane->drive_bar : none);
    Place(areas->header.hwnd(), panes_shown ? pane->header : none);
    Place(areas->list.hwnd(), panes_shown ? pane->list : none);
    Place(areas->status.hwnd(), panes_shown ? pane->status : none);
  }
  Place(pane_splitter_.hwnd(), panes_shown ? layout_.pane_splitter : none);
  Place(bottom_splitter_.hwnd(), layout_.bottom_splitter);
  Place(rireki_edit_.hwnd(), layout_.log);
  Place(copy_bar_.hwnd(), layout_.copy_bar);
  Place(editor_status_.hwnd(), layout_.editor_status);
  Place(edit_panel_.hwnd(), editor_panel_visible_ ? layout_.file_list_panel : none);
  Place(view_box_.hwnd(), view_box_visible_ ? layout_.file_list_panel : none);
}

int TKVFORM::LeftPaneWidth() const { return layout_.left.panel.width; }

void TKVFORM::SetSplit(SplitMove move) {
  // Callers that change split_base directly pass kNone, so the value still goes through
  // StepSplitPercent and the window is relaid out.
  settings_.info.split_base =
      StepSplitPercent(settings_.info.split_base, settings_.info.split_step, static_cast<int>(move));
  Relayout();
}

void TKVFORM::WideActiveAdjust() {
  // The right pane is re-activated first, so the width is computed for the side that is active
  // after the call.
  if (RightActive) ActivatePane(PaneSide::kRight);
  settings_.info.split_base = WideActivePercent(settings_.info.split_base, RightActive != 0);
  SetSplit(SplitMove::kNone);
}

void TKVFORM::DragPaneSplitter(int offset) {
  // Both widths come from the last layout. A zero total, such as when the panes have no width,
  // ignores the drag.
  const int both = layout_.left.panel.width + layout_.right.panel.width;
  if (both <= 0) return;
  // For example, with both = 800, a start of 400 and an offset of +100, left is 500 and split_base
  // becomes 500*100/800 = 62. The clamp to 1..99 keeps each pane visible.
  const int left = std::clamp(drag_start_ + offset, 1, std::max(both - 1, 1));
  settings_.info.split_base = std::clamp(left * 100 / both, 1, 99);
  Relayout();
}

void TKVFORM::DragBottomSplitter(int offset) {
  // The room runs from the tool band's bottom to the bottom panel's bottom, less 60 scaled pixels
  // kept for the panes.
  const int available = layout_.copy_panel.bottom() - layout_.tool_band.bottom() - ScaleToDpi(60, Dpi());
  // The log pane is never lower than its minimum height.
  const int lowest = ScaleToDpi(kMinCommandBarHeight, Dpi());
  // The offset is subtracted because dragging up makes the log pane taller. For example, a start
  // of 120 and an offset of -30 gives 150, provided that value lies within the bounds.
  const int height = std::clamp(drag_start_ - offset, lowest, std::max(available, lowest));
  // The height is stored unscaled, so the setting reads the same at any DPI.
  settings_.info.command_bar_size = UnscaleFromDpi(height, Dpi());
  Relayout();
}

void TKVFORM::DragAliasSplitter(int offset) {
  // The width is at least 40 scaled pixels and at most half the file list panel's right edge. It
  // is stored unscaled.
  const int width =
      std::clamp(drag_start_ + offset, ScaleToDpi(40, Dpi()), std::max(layout_.file_list_panel.right() / 2, 40));
  settings_.info.launcher_width = UnscaleFromDpi(width, Dpi());
  Relayout();
}

void TKVFORM::ShowFilerView() {
  view_box_visible_ = false;
  editor_band_visible_ = false;
  editor_panel_visible_ = false;
  SetWindowTextW(hwnd(), win::Wide(main_texts::kAppTitle).c_str());
  roles_.text_face->ResetEditor();
  roles_.picture_face->ResetPicture();
  // The layout runs before SetFocus so that the list is shown when it takes the focus.
  Relayout();
  SetFocus(AreasOf(ActiveList()).list.hwnd());
}

void TKVFORM::SetTextContent(HWND area_content, HWND status_content) {
  edit_panel_.SetContent(area_content);
  editor_status_.SetContent(status_content);
}

void TKVFORM::ShowTextFace() {
  editor_panel_visible_ = true;
  editor_band_visible_ = false;  // the text face's bar is part of its own window
  Relayout();
}

// This answers false for names the picture face does not take and only loads the picture. Showing
// the face is left to ShowPictureFace.
bool TKVFORM::ShowPictureFile(const std::string& path, std::string_view name) {
  if (!roles_.picture_face->IsPictureFile(name)) return false;
  roles_.picture_face->ShowPicture(path, std::string(name));
  return true;
}

void TKVFORM::ShowPictureFace() {
  view_box_visible_ = true;
  editor_band_visible_ = false;
  editor_panel_visible_ = false;
  Relayout();
}

void TKVFORM::SetEditorPanelVisible(bool visible) {
  // Unlike ShowTextFace, this sets the editor band together with the panel.
  editor_panel_visible_ = visible;
  editor_band_visible_ = visible;
  Relayout();
}

void TKVFORM::ShowCopyBar(bool shown) {
  copy_bar_shown_ = shown;
  Relayout();
}

void TKVFORM::ToggleLogPane() {
  settings_.info.command_bar = !settings_.info.command_bar;
  // The copy bar flag is cleared so that a running copy does not keep a pane shown that the user
  // just hid.
  copy_bar_shown_ = false;
  Relayout();
  roles_.tool_bar->RefreshToggleChecks();
}

void TKVFORM::AppendLog(std::string_view line) {
  // Lines logged before the log pane exists, such as during CreateAreas, are dropped.
  if (!rireki_edit_.hwnd()) return;
  rireki_edit_.LogAdd(line);
  rireki_edit_.LogScrollEnd();
}

std::string TKVFORM::LogText() {
  std::string text;
  // Each line, the last included, ends in CRLF. An empty log gives an empty string.
  for (size_t i = 0; i < rireki_edit_.LineCount(); ++i) text += rireki_edit_.Line(i) + "\r\n";
  return text;
}

}  // namespace karvo
