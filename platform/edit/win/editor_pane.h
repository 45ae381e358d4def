// One view window of the editing control: scroll position, painting, caret, keyboard, mouse and IME.
// The owning TEditor holds what the views share (text, colouring, settings, fonts).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/edit/edit_view.h"
#include "platform/edit/editor_prop.h"
#include "platform/win/window.h"

namespace karvo::edit {

class TEditor;

class EditorPane : public win::Window {
 public:
  EditorPane(TEditor& owner);
  ~EditorPane() override;
  bool Create(HWND parent);

  EditView& view() { return view_; }
  const EditView& view() const { return view_; }
  void ScrollCaretIntoView();
  void ScrollRows(long delta);
  void UpdateScrollBars();
  void ApplyScrollBarChoice();
  void UpdateCaret();
  void Repaint();
  void ProcessKey(UINT vk, UINT shift);
  void ProcessChar(wchar_t ch);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  LRESULT HandleMessageBatched(UINT message, WPARAM wparam, LPARAM lparam);
  void PlaceCaret();  // moves the caret to the view's caret now
  RECT CaretRect() const;
  bool CaretDrawn() const;  // whether the next paint shows the caret
  void InvalidateCaret();
  void RestartCaretBlink();
  // Geometry.
  int GutterWidth() const;
  int TopMargin() const;
  int TextLeft() const { return GutterWidth() + LeftMargin(); }
  int LeftMargin() const;
  // The client area without the scroll bars.
  RECT TextRect() const;
  void PlaceScrollBars();
  size_t VisibleRows() const;
  size_t VisibleColumns() const;
  size_t ColumnsWithin(int right) const;  // whole cells between the text's left edge and `right`
  bool PointToScreenCell(int x, int y, size_t* row, size_t* column) const;
  TextPos PosAtPoint(int x, int y) const;

  // Painting (editor_paint.cpp).
  void Paint(HDC dc, const RECT& area);
  void PaintRuler(HDC dc, int width);
  void PaintRow(HDC dc, size_t screen_row, int y, int width);
  // Draws `text` from screen column `column` and leaves `column` after it.
  void PaintText(HDC dc, std::string_view text, size_t& column, int y, int right, const TextStyle& style,
                 COLORREF back);
  void PaintLineNumber(HDC dc, const RowSpan& row, int y);

  // Input.
  void OnKeyDown(UINT vk);
  void OnChar(wchar_t ch);
  void InsertTyped(const std::wstring& text);
  void OnImeComposition(LPARAM lparam);
  void PlaceImeWindow();
  void OnMouseDown(int button, int x, int y, WPARAM keys);
  void OnMouseMove(int x, int y, WPARAM keys);
  void OnDoubleClick(int x, int y);
  void OnWheel(int delta);
  bool OnSetCursor();
  void Scroll(int bar, int request);
  void SetScrollBar(int bar, size_t max, size_t page, size_t pos);
  void ScrollTo(size_t top_row, size_t left_column);
  bool LinkAtPoint(int x, int y, std::string* link, bool* mail) const;

  TEditor& owner_;
  EditView view_;
  HWND vbar_ = nullptr;
  HWND hbar_ = nullptr;
  static constexpr UINT_PTR kScrollBarTimer = 1;
  static constexpr UINT_PTR kCaretBlinkTimer = 2;
  static constexpr UINT kScrollBarDelayMs = 100;
  bool vbar_dirty_ = false, hbar_dirty_ = false;  // set but not yet drawn again
  bool repaint_pending_ = false;                  // the whole view is invalidated and not yet painted
  // The paint's off-screen bitmap, kept while the size stays, and the memory context it is drawn through,
  // kept for the window's life: making a context asks the window system for the display each time.
  HBITMAP back_buffer_ = nullptr;
  HDC back_dc_ = nullptr;
  HGDIOBJ back_dc_bitmap_ = nullptr;  // the context's own bitmap, put back before it goes
  int back_width_ = 0, back_height_ = 0;
  size_t top_row_ = 0;
  size_t left_column_ = 0;
  size_t widest_columns_ = 256;
  bool dragging_ = false;
  bool drag_moved_ = false;
  // The font and colours selected into the paint's device context, so that only changes are passed on.
  struct DcState {
    HFONT font = nullptr;
    COLORREF fore = 0, back = 0;
  };
  void UseFont(HDC dc, HFONT font);
  void UseFore(HDC dc, COLORREF color);
  void UseBack(HDC dc, COLORREF color);
  DcState painted_;
  // The caret is drawn by the paint, inverted over the text. The system caret is made and moved too, so that
  // the input method and assistive tools find it, but never shown: showing it costs several round trips to
  // the window system on every paint under some systems.
  bool has_caret_ = false;
  bool caret_blink_on_ = true;
  bool composing_ = false;  // between WM_IME_STARTCOMPOSITION and WM_IME_ENDCOMPOSITION
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int caret_batch_ = 0;       // messages being handled (a message may send others)
  bool caret_dirty_ = false;  // the caret moved while a message was handled
  int caret_width_ = 0;
  int caret_height_ = 0;
  POINT caret_at_{-1, -1};  // where the caret was last put; a page down leaves it where it was
  wchar_t high_surrogate_ = 0;
  SCROLLINFO last_vertical_{};
  SCROLLINFO last_horizontal_{};
};

}  // namespace karvo::edit
