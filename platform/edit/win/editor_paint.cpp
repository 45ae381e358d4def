// Painting of a view: ruler, line numbers, coloured text, selection, drawn hits, marks and the caret. The
// page is drawn into an off-screen bitmap, then copied, so scrolling does not flicker. Characters are placed in
// fixed cells (one per single byte, two per double-byte character) whatever the font's own widths.
#include <algorithm>
#include <vector>

#include "platform/edit/sjis_chars.h"
#include "platform/edit/win/editor.h"
#include "platform/edit/win/editor_pane.h"
#include "platform/win/handles.h"

namespace karvo::edit {
namespace {

// Draws one view's page into an off-screen bitmap and copies it to the window with a single
// BitBlt. Paint clears the page, fills the gutter and draws the ruler, then calls PaintRow for
// each screen row from top_row_ down. PaintRow cuts the visible bytes of a row into pieces at
// highlight span, selection and drawn-hit edges, merges neighbouring pieces of equal style, and
// hands each run to PaintText. PaintText turns the Shift-JIS bytes into UTF-16 glyphs through
// AppendGlyphs, giving each glyph an advance of one cell per byte. The painted_ record of font and
// colours is reset from the DC at the start of each Paint, so UseFont, UseFore and UseBack skip
// only calls that would change nothing.
constexpr UINT kShiftJis = 932;

// kNoColor means the setting has no colour of its own, so the caller's fallback is used; in this
// file the fallback is always the view background.
COLORREF Color(uint32_t value, uint32_t fallback) { return value == kNoColor ? fallback : value; }

// The characters of `bytes` as UTF-16 with the pixel advance of each, tabs expanded from `column`.
struct Glyphs {
  // One UTF-16 unit per shown character; a tab becomes as many spaces as the columns it spans.
  std::wstring text;
  // The pixel advance of each unit of text, handed to ExtTextOutW so glyphs sit on the fixed cell
  // grid.
  std::vector<INT> dx;
};

// Double-byte characters converted once each and remembered: painting converts many per row.
wchar_t DoubleByteGlyph(uint16_t code) {
  // One entry per two-byte code, kept for the life of the process and shared by all panes; 0 marks
  // a code not converted yet.
  static std::vector<wchar_t> table(65536, 0);
  wchar_t& glyph = table[code];
  // A code that fails to convert, or converts to 0, is stored as '?', so each code is converted at
  // most once.
  if (glyph == 0) {
    // The lead byte is the high half of the code and the trail byte the low half.
    const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    wchar_t converted = 0;
    glyph = MultiByteToWideChar(kShiftJis, MB_ERR_INVALID_CHARS, pair, 2, &converted, 1) == 1 && converted ? converted
                                                                                                           : L'?';
  }
  return glyph;
}

// Appends the glyphs for bytes and advances column by the display columns they use, so consecutive
// calls on pieces of one row keep tab stops aligned to the row.
void AppendGlyphs(std::string_view bytes, size_t& column, size_t tab_width, int cell, Glyphs& out) {
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const size_t n = CharLength(bytes, i);
    if (b == '\t' && tab_width > 0) {
      // A tab fills up to the next multiple of tab_width: with tab_width 4 and column 6, 4 - 6 % 4
      // = 2 spaces, leaving column at 8.
      const size_t spaces = tab_width - column % tab_width;
      out.text.append(spaces, L' ');
      out.dx.insert(out.dx.end(), spaces, cell);
      column += spaces;
      ++i;
      continue;
    }
    // Any byte not handled below shows as '?' but still takes its cells, so the columns stay in
    // step with the bytes.
    wchar_t ch = L'?';
    if (n == 2) {
      // A two-byte character is looked up in the shared table rather than converted on each paint.
      ch = DoubleByteGlyph(static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(bytes[i + 1])));
    } else if (b >= 0x20 && b < 0x7F) {
      ch = static_cast<wchar_t>(b);
    } else if (b >= 0xA1 && b <= 0xDF) {
      ch = static_cast<wchar_t>(0xFF61 + (b - 0xA1));  // half-width katakana
    } else if (b == 0x1A) {
      ch = L'\u00AC';  // the old end-of-file byte: a mark of its own, the text goes on after it
    }
    out.text.push_back(ch);
    // The advance is n cells, so a double-byte glyph spans two columns whatever width the font
    // gives it.
    out.dx.push_back(cell * static_cast<int>(n));
    column += n;
    i += n;
  }
}

struct Segment {
  size_t begin, end;
  TextStyle style;
};

}  // namespace

// Selects font into dc only when it differs from the one recorded in painted_, then records it;
// UseFore and UseBack do the same for the text and background colours.
void EditorPane::UseFont(HDC dc, HFONT font) {
  if (font != painted_.font) SelectObject(dc, painted_.font = font);
}
void EditorPane::UseFore(HDC dc, COLORREF color) {
  if (color != painted_.fore) SetTextColor(dc, painted_.fore = color);
}
void EditorPane::UseBack(HDC dc, COLORREF color) {
  if (color != painted_.back) SetBkColor(dc, painted_.back = color);
}

// Draws text from display column column, clipped between the text area's left edge and right, and
// leaves column advanced past it; back fills the cells behind the glyphs.
void EditorPane::PaintText(HDC dc, std::string_view text, size_t& column, int y, int right, const TextStyle& style,
                           COLORREF back) {
  const TEditorProp& p = owner_.prop_;
  Glyphs glyphs;
  const size_t start_column = column;
  AppendGlyphs(text, column, static_cast<size_t>(std::max(p.tab_width, 1)), owner_.char_width_, glyphs);
  if (glyphs.text.empty()) return;
  const int cell = owner_.char_width_;
  // x lies left of TextLeft when the view is scrolled; the box clips such glyphs, and ETO_CLIPPED
  // cuts a character that straddles either edge.
  const int x = TextLeft() + (static_cast<int>(start_column) - static_cast<int>(left_column_)) * cell;
  RECT box{std::max(x, TextLeft()), y, std::min<int>(x + (static_cast<int>(column - start_column)) * cell, right),
           y + owner_.line_height_};
  // Nothing is drawn when the piece lies wholly left of the text area or beyond right.
  if (box.right <= box.left) return;
  // Selecting a font and setting colours are not free: only changes are passed on.
  HFONT font = static_cast<HFONT>(owner_.font_[(style.bold ? 1 : 0) | (style.underline ? 2 : 0)].get());
  // The font index above sets bit 0 for bold and bit 1 for underline, matching the order of font_;
  // bold and underlined together give 3.
  UseFont(dc, font);
  UseFore(dc, style.fore);
  UseBack(dc, back);
  ExtTextOutW(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &box, glyphs.text.data(), static_cast<UINT>(glyphs.text.size()),
              glyphs.dx.data());
}

// Fills this row's gutter cell and, on the first screen row of a file line, writes the 1-based
// line number right-aligned half a cell in from the gutter's edge.
void EditorPane::PaintLineNumber(HDC dc, const RowSpan& row, int y) {
  const TEditorProp& p = owner_.prop_;
  RECT gutter{0, y, GutterWidth(), y + owner_.line_height_};
  UseBack(dc, Color(p.line_number.back, p.background));
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &gutter, nullptr, 0, nullptr);
  // Rows that continue a wrapped line (begin above 0) get a blank gutter.
  if (row.begin != 0) return;
  const std::wstring number = std::to_wstring(row.line + 1);
  UseFont(dc, static_cast<HFONT>(owner_.font_[0].get()));
  UseFore(dc, p.line_number.fore);
  SetTextAlign(dc, TA_RIGHT);
  ExtTextOutW(dc, GutterWidth() - owner_.char_width_ / 2, y, 0, nullptr, number.c_str(),
              static_cast<UINT>(number.size()), nullptr);
  // Alignment goes back to the left, because the other text calls here place glyphs by their left
  // edge.
  SetTextAlign(dc, TA_LEFT);
}

// Draws one screen row at pixel row y, up to pixel width, and records in widest_columns_ how far
// the row reached, for the horizontal scroll range.
void EditorPane::PaintRow(HDC dc, size_t screen_row, int y, int width) {
  const TEditorProp& p = owner_.prop_;
  const int cell = owner_.char_width_;
  const size_t tab = static_cast<size_t>(std::max(p.tab_width, 1));
  const RowSpan row = view_.rows().Row(screen_row);
  const std::string_view line = owner_.document_.Line(row.line);
  if (p.line_numbers) PaintLineNumber(dc, row, y);
  // Only the visible part of the row is laid out, so a line of any length paints in the same time.
  const std::string_view shown = line.substr(row.begin, row.end - row.begin);
  // first and last are byte offsets within the row; last lies one column past the last whole
  // visible column, so a partly shown cell at the right edge is drawn too.
  const size_t first = ByteAtColumn(shown, left_column_, tab);
  size_t last = ByteAtColumn(shown, left_column_ + ColumnsWithin(width) + 1, tab);
  if (last < shown.size()) last = NextCharStart(shown, last);
  const size_t visible_begin = row.begin + first, visible_end = row.begin + last;
  // Cut the row at span, selection and hit edges; later rules win (selection over hit over colour).
  const auto selected = view_.SelectedBytes(row.line);
  std::optional<std::pair<size_t, size_t>> hit;
  // A hit that spans several lines covers this line from from.col on its first line, up to to.col
  // on its last, and the whole of any line in between.
  if (const auto& h = owner_.drawn_hit_; h && h->from.row <= row.line && row.line <= h->to.row)
    hit = std::pair{h->from.row == row.line ? h->from.col : size_t{0}, h->to.row == row.line ? h->to.col : line.size()};
  // cuts always hold the visible edges; add_cut keeps only edges that lie strictly inside them.
  std::vector<size_t> cuts{visible_begin, visible_end};
  auto add_cut = [&](size_t at) {
    if (at > visible_begin && at < visible_end) cuts.push_back(at);
  };
  // Colouring a line of megabytes on every paint would stall scrolling: such lines are drawn plain.
  constexpr size_t kLongestColouredLine = 1u << 20;
  const std::vector<Span> spans =
      line.size() <= kLongestColouredLine ? owner_.highlighter_.Spans(row.line) : std::vector<Span>{};
  for (const Span& s : spans) add_cut(s.begin), add_cut(s.end);
  if (selected) add_cut(selected->first), add_cut(selected->second);
  if (hit) add_cut(hit->first), add_cut(hit->second);
  // Once sorted and without duplicates, each neighbouring pair of cuts bounds one piece.
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  size_t span_index = 0;
  // Drawing starts at the display column of the first visible byte, so tabs before it still count.
  size_t column = DisplayColumn(shown, first, tab);
  // Neighbouring pieces that look the same are drawn by one call: a call costs more than its characters.
  size_t run_begin = visible_begin;
  TextStyle run_style;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    const size_t a = cuts[k], b = cuts[k + 1];
    while (span_index < spans.size() && spans[span_index].end <= a) ++span_index;
    // A piece takes the style of the span covering its start, or the plain single-byte colour when
    // no span does.
    TextStyle style = span_index < spans.size() && spans[span_index].begin <= a ? StyleOf(spans[span_index], p)
                                                                                : TextStyle{p.single_byte.fore};
    if (hit && a >= hit->first && b <= hit->second) style.fore = p.hit.fore, style.back = p.hit.back;
    if (selected && a >= selected->first && b <= selected->second)
      style.fore = p.selection.fore, style.back = p.selection.back;
    // The run so far is drawn only when the style changes; at k = 0 there is no run yet, so the
    // first piece only starts one.
    if (k > 0 && !(style == run_style)) {
      PaintText(dc, line.substr(run_begin, a - run_begin), column, y, width, run_style,
                Color(run_style.back, p.background));
      run_begin = a;
    }
    run_style = style;
  }
  // The last run has no later change to flush it, so it is drawn here.
  if (visible_end > run_begin)
    PaintText(dc, line.substr(run_begin, visible_end - run_begin), column, y, width, run_style,
              Color(run_style.back, p.background));
  // Eight columns of slack keep the horizontal range a little wider than the widest row drawn.
  widest_columns_ = std::max(widest_columns_, column + 8);
  if (visible_end != row.end) return;  // the row's end lies off to the right
  const int end_x = TextLeft() + (static_cast<int>(column) - static_cast<int>(left_column_)) * cell;
  // Only the last screen row of a line that has another line after it ends in a line break.
  const bool has_break = row.last_of_line && row.line + 1 < owner_.document_.LineCount();
  // A selection that runs on past the line end shows one cell for the line break.
  if (has_break && selected && view_.selection_mode() == SelectionMode::kNormal &&
      view_.SelectionEnd().row > row.line) {
    // The break cell is clipped at TextLeft so it never paints over the gutter.
    RECT r{std::max(end_x, TextLeft()), y, std::max(end_x + cell, TextLeft()), y + owner_.line_height_};
    UseBack(dc, p.selection.back);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  }
  // At most one mark is drawn: the line-end arrow, otherwise the wrap mark on a row cut by
  // wrapping, otherwise the end-of-file mark on the final row.
  const wchar_t* mark = nullptr;
  if (has_break && p.mark_line_end)
    mark = L"\x2193";
  else if (!row.last_of_line && p.mark_wrap)
    mark = L"<";
  else if (row.last_of_line && row.line + 1 == owner_.document_.LineCount() && p.mark_end_of_file)
    mark = L"[EOF]";
  // A mark is drawn only when its start falls inside the text area.
  if (mark && end_x >= TextLeft() && end_x < width) {
    UseFont(dc, static_cast<HFONT>(owner_.font_[0].get()));
    UseFore(dc, p.marks.fore);
    // Transparent drawing leaves the background behind the mark; the mode goes back to opaque for
    // the text calls.
    SetBkMode(dc, TRANSPARENT);
    ExtTextOutW(dc, end_x, y, 0, nullptr, mark, static_cast<UINT>(wcslen(mark)), nullptr);
    SetBkMode(dc, OPAQUE);
  }
}

// Draws the column ruler along the top of the page: a band, a baseline, a tick for each visible
// column and a label every ten columns, then a small bar above the caret's column.
void EditorPane::PaintRuler(HDC dc, int width) {
  const TEditorProp& p = owner_.prop_;
  const int height = owner_.line_height_, cell = owner_.char_width_;
  RECT band{0, 0, width, height};
  UseBack(dc, Color(p.ruler.back, p.background));
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &band, nullptr, 0, nullptr);
  // The old pen is selected back before the function returns.
  win::UniqueGdiObject pen(CreatePen(PS_SOLID, 1, p.ruler.fore));
  HGDIOBJ old_pen = SelectObject(dc, pen.get());
  MoveToEx(dc, 0, height - 1, nullptr);
  LineTo(dc, width, height - 1);
  UseFont(dc, static_cast<HFONT>(owner_.font_[0].get()));
  UseFore(dc, p.ruler.fore);
  SetBkMode(dc, TRANSPARENT);
  for (size_t c = left_column_;; ++c) {
    const int x = TextLeft() + static_cast<int>(c - left_column_) * cell;
    if (x > width) break;
    // The tick is half the band's height on every tenth column, a third on every fifth and a sixth
    // otherwise: with a 16-pixel band that gives 8, 5 and 2 pixels.
    const int tick = c % 10 == 0 ? height / 2 : c % 5 == 0 ? height / 3 : height / 6;
    MoveToEx(dc, x, height - 1, nullptr);
    LineTo(dc, x, height - 1 - tick);
    // Column 0 gets no label.
    if (c % 10 == 0 && c > 0) {
      const std::wstring label = std::to_wstring(c);
      ExtTextOutW(dc, x + 2, 0, 0, nullptr, label.c_str(), static_cast<UINT>(label.size()), nullptr);
    }
  }
  // The caret's column on the ruler.
  const int caret_x = TextLeft() + (static_cast<int>(view_.CaretColumn()) - static_cast<int>(left_column_)) * cell;
  RECT mark{caret_x, 0, caret_x + cell, 3};
  UseBack(dc, p.ruler.fore);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &mark, nullptr, 0, nullptr);
  SetBkMode(dc, OPAQUE);
  SelectObject(dc, old_pen);
}

// Draws the page into back_dc_ and copies it to target; the update rectangle is not used, because
// the whole text area is drawn each time.
void EditorPane::Paint(HDC target, const RECT&) {
  // The corner between the two scroll bars.
  RECT full;
  GetClientRect(hwnd(), &full);
  const RECT client = TextRect();
  // The corner square exists only when both bars take space; it is filled straight onto the
  // target, since the back buffer covers only the text area.
  if (client.right < full.right && client.bottom < full.bottom) {
    RECT corner{client.right, client.bottom, full.right, full.bottom};
    FillRect(target, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
  // At least 1 by 1, so a collapsed view still gets a valid bitmap.
  const int width = std::max<int>(client.right, 1), height = std::max<int>(client.bottom, 1);
  if (!back_dc_) {
    back_dc_ = CreateCompatibleDC(target);
    if (!back_dc_) return;
  }
  HDC dc = back_dc_;
  // The bitmap is kept between paints and made again only when the text area changes size.
  if (!back_buffer_ || back_width_ != width || back_height_ != height) {
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    if (!bitmap) return;
    HGDIOBJ was = SelectObject(dc, bitmap);
    // The DC's first bitmap is kept so the destructor can select it back before deleting the DC.
    if (!back_dc_bitmap_) back_dc_bitmap_ = was;
    if (back_buffer_) DeleteObject(back_buffer_);
    back_buffer_ = bitmap;
    back_width_ = width;
    back_height_ = height;
  }
  HGDIOBJ old_font = SelectObject(dc, owner_.font_[0].get());
  // painted_ starts from the DC's actual state, so the change checks in UseFont, UseFore and
  // UseBack hold for this paint.
  painted_ = {static_cast<HFONT>(owner_.font_[0].get()), GetTextColor(dc), GetBkColor(dc)};
  const TEditorProp& p = owner_.prop_;
  UseBack(dc, p.background);
  RECT all{0, 0, width, height};
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
  if (p.line_numbers) {
    RECT gutter{0, 0, GutterWidth(), height};
    UseBack(dc, Color(p.line_number.back, p.background));
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &gutter, nullptr, 0, nullptr);
  }
  if (p.ruler_visible) PaintRuler(dc, width);
  const size_t rows = view_.rows().RowCount();
  // Rows are drawn from top_row_ until either the bottom of the page or the last row is reached.
  for (size_t r = top_row_, y = static_cast<size_t>(TopMargin()); r < rows && y < static_cast<size_t>(height);
       ++r, y += static_cast<size_t>(owner_.line_height_))
    PaintRow(dc, r, static_cast<int>(y), width);
  // The caret is painted into the page by inverting its rectangle, and only while CaretDrawn
  // holds, for example during the on phase of a blink.
  if (CaretDrawn()) {
    const RECT caret = CaretRect();
    PatBlt(dc, caret.left, caret.top, caret.right - caret.left, caret.bottom - caret.top, DSTINVERT);
  }
  BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  // The font that was selected before this paint is put back into the DC.
  SelectObject(dc, old_font);
}

}  // namespace karvo::edit
