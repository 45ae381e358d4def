// The window of one file pane: the column header with its six sections, both scroll bars and the line
// area, which it paints from the pane model (colours, glyphs, shell icons fetched after painting,
// one-line scrolls copied on screen) and where it turns the mouse into the model's gestures.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <functional>
#include <string>
#include <unordered_map>

#include "karvo/panes/icon_jobs.h"
#include "karvo/panes/kvflist.h"
#include "karvo/panes/pane_columns.h"
#include "karvo/panes/pane_mouse.h"
#include "karvo/panes/pane_settings.h"
#include "karvo/panes/win/image_strip.h"
#include "platform/win/handles.h"
#include "platform/win/window.h"

namespace karvo {

class PaneWindow final : public win::Window, public PaneView {
 public:
  static constexpr wchar_t kClassName[] = L"TKVFLIST";

  explicit PaneWindow(TKVFLIST& pane);
  ~PaneWindow() override;

  bool Create(HWND parent);
  TKVFLIST& Pane() { return pane_; }

  // --- Options ---
  void SetFont(HFONT font, int height_px);  // the list font, not owned
  HFONT Font() const { return font_; }
  // Colours, cursor style, grey inactive pane, separators, fitted columns, fixed icons, scroll bars and
  // the column widths (96-DPI pixels, as stored).
  void ApplySettings(const KarvoSettings& settings, const ColumnWidths& widths);
  void ApplyDisplay(const PaneDisplay& display);
  void SetColumnWidths(const std::array<int, kColumnCount>& widths96);
  // The column widths to store (96-DPI pixels).
  ColumnWidths StoredColumnWidths() const;
  const ColumnLayout& Columns() const { return columns_; }
  // Until the archive facade answers for the panes.
  void SetArchiveTest(ArchiveTest test);
  void SetOnPress(std::function<void()> on_press) { on_press_ = std::move(on_press); }
  void SetOnDoubleClick(std::function<void()> on_double_click) { on_double_click_ = std::move(on_double_click); }
  // The wheel moved the cursor (the wheel setting on): the status follows the new cursor entry.
  void SetOnWheelCursor(std::function<void()> on_wheel_cursor) { on_wheel_cursor_ = std::move(on_wheel_cursor); }
  // The mouse moved past the drag distance with the left button held since a press in the active pane
  // (not drag-marking): a drag of the pane's entries out of it. Runs until the drag ends.
  void SetOnDragOut(std::function<void()> on_drag_out) { on_drag_out_ = std::move(on_drag_out); }

  // --- Operations ---
  void SetBarDisp(bool shown);
  bool BarDisp() const { return display_.bar_disp; }
  // Total column width from the six sections; the horizontal range follows.
  void UpdateColumnWidth();
  // The horizontal scroll position moves by `pixels` (96-DPI pixels), within the range.
  void ScrollColumns(int pixels);
  int HorizontalScroll() const { return h_; }
  // The user finished dragging the boundary of `section` to `width` device pixels.
  void EndSectionDrag(int section, int width);
  // Scrolls the view by one line, copying the picture and drawing only the exposed row.
  void ScrollOneLine(int direction);
  // True while the mouse is over the pane (the wheel scrolls the pane under the mouse).
  bool Inner() const { return inner_; }
  HWND LineArea() const { return lines_.hwnd(); }
  HWND Header() const { return header_; }
  RECT LineAreaRect() const;

  // --- Painting into any device context (the window and the benchmark) ---
  void PaintLines(HDC dc, int width, int height);
  // After the picture in `dc` was moved one line (direction +1: the view went down), draws the row that
  // came into view.
  void PaintExposedRow(HDC dc, int direction);

  // PaneView
  void Paint() override;
  void DrawLine(int index, bool icons, bool highlight) override;
  void DrawCursor(int index, bool on) override;
  void ScrollRangeChanged(int max_top, int page) override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  // The line area: a borderless child that hands its paint and mouse messages to the pane window.
  class Lines final : public win::Window {
   public:
    explicit Lines(PaneWindow& owner) : owner_(owner) {}
    bool Create(HWND parent);

   protected:
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

   private:
    PaneWindow& owner_;
  };

  // pane_window.cpp: creation, layout, scroll bars, header
  bool CreateParts();
  void CreateHeaderFont();
  // Sizes, glyphs and fonts for the window's DPI (after a move to a monitor of another scale).
  void FollowDpi();
  void CreateHeaderItems();
  void Layout();
  int Scaled(int size96) const;
  void UpdateVerticalBar();
  void UpdateHorizontalBar();
  void OnVerticalScroll(int code);
  void OnHorizontalScroll(int code);
  void SetScroll(int h);
  LRESULT OnHeaderNotify(const NMHEADERW& notify);
  void InvertTrackLine(int x);
  void LoadGlyphs();
  void FitColumnsToEntries();
  // pane_paint.cpp: rows, icons, texts
  struct DrawContext;
  void DrawRow(HDC dc, int index, bool icons, bool highlight, bool is_cursor);
  void DrawIconCell(HDC dc, int index, const RowStyle& style, int top, bool queue_job);
  void DrawGlyph(HDC dc, int glyph, int x, int y);
  void DrawColumns(HDC dc, int index, const RowStyle& style, int top);
  void DrawUnderline(HDC dc, int index, bool on);
  void DrawNoDisk(HDC dc, int width, int height);
  RowStyle StyleOf(int index, bool highlight, bool is_cursor) const;
  bool ShellIconsWanted() const;
  void RunNextIconJob();
  const std::wstring& DateText(int32_t time);
  const std::wstring& TimeText(int32_t time);
  int LinesShown() const;
  HDC LineDc() const;
  // pane_window_mouse.cpp
  void OnLinesMouse(UINT message, WPARAM wparam, LPARAM lparam);
  void OnAutoScrollTimer();
  void StartDragOut();
  void TrackMouseLeave();
  static bool OnWheel(WPARAM wparam);

  TKVFLIST& pane_;
  PaneMouse mouse_;
  Lines lines_;
  HWND header_ = nullptr;
  HWND vbar_ = nullptr;
  HWND hbar_ = nullptr;
  win::UniqueGdiObject header_font_;
  HFONT font_ = nullptr;
  int dpi_ = 96;
  PaneDisplay display_;
  std::array<int, kColumnCount> widths96_ = kDefaultColumnWidths;
  ColumnLayout columns_;
  int h_ = 0;
  int track_x_ = -1;  // where the inverted line of a boundary drag is drawn, or -1
  bool inner_ = false;
  bool thumb_tracking_ = false;
  ArchiveTest archive_test_ = LooksLikeArchive;
  std::function<void()> on_press_;
  std::function<void()> on_double_click_;
  std::function<void()> on_wheel_cursor_;
  std::function<void()> on_drag_out_;
  bool button_down_ = false;  // the left button went down in the active pane and no drag started yet
  POINT down_at_{};           // where, in line-area pixels

  ImageStrip glyphs_;
  int glyph_size_ = 16;
  ImageStrip extension_icons_;
  ImageStrip file_icons_;
  IconCache icon_cache_;
  IconJobQueue icon_jobs_;
  unsigned paint_generation_ = 0;
  NumberStyle number_style_;
  std::unordered_map<int, std::wstring> date_texts_;
  std::unordered_map<int, std::wstring> time_texts_;
};

}  // namespace karvo
