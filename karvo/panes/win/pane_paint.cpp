// The pane window's painting: rows, cursor, glyphs, shell icons and column texts (see pane_window.h).
#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "karvo/panes/win/pane_window.h"
#include "platform/dos_time.h"
#include "platform/text/paths.h"
#include "platform/win/locale_formats.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// Text centred in the line area by DrawNoDisk, in place of any rows, while the pane reports no
// disk.
constexpr wchar_t kNoDiskText[] = L"NO!DISK!!";
constexpr size_t kFormattedTextLimit = 4096;  // cached date and time texts before the caches restart

// Paints the rectangle in one colour: ExtTextOutW with ETO_OPAQUE and no text fills the rect with
// the background colour, and the DC's background colour stays set to `color` afterwards.
void Fill(HDC dc, const RECT& rect, PaneColor color) {
  SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// Draws one column's text for a row, clipped to the column's span after the horizontal scroll
// `shift` is subtracted. Right-aligned columns anchor at span.right so their texts line up at the
// right edge. Empty text or an empty span draws nothing.
void DrawTextIn(HDC dc, const std::wstring& text, const ColumnSpan& span, int shift, int top, int height, int offset) {
  if (text.empty() || span.empty()) return;
  const RECT clip{span.clip_left - shift, top, span.clip_right - shift, top + height};
  // A span scrolled wholly off the left edge is skipped; for example, clip_right 80 with shift 100
  // gives -20 and nothing is drawn.
  if (clip.right <= 0) return;
  SetTextAlign(dc, span.right_aligned ? TA_RIGHT | TA_TOP : TA_LEFT | TA_TOP);
  const int x = (span.right_aligned ? span.right : span.left) - shift;
  // `offset` moves the text down inside the line, while the clip still covers the whole line
  // height.
  ExtTextOutW(dc, x, top + offset, ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

}  // namespace

// A negative page count from the pane counts as zero, so the range checks and loops below see at
// least an empty page.
int PaneWindow::LinesShown() const { return std::max(0, pane_.LinesPerPage()); }

// The caller must release the DC on lines_.hwnd(); the result is null while the lines child does
// not exist.
HDC PaneWindow::LineDc() const { return lines_.hwnd() ? GetDC(lines_.hwnd()) : nullptr; }

// Shell icons are looked up only for plain folder listings; archive and FTP listings, and the
// fixed-icon setting, always use glyphs.
bool PaneWindow::ShellIconsWanted() const { return !display_.fixed_icon && !pane_.ArcMode && !pane_.FtpMode; }

// Asks for a repaint of the whole lines child without erasing, since PaintLines covers every
// pixel, and moves the vertical thumb to TopLine.
void PaneWindow::Paint() {
  if (!lines_.hwnd()) return;
  InvalidateRect(lines_.hwnd(), nullptr, FALSE);
  if (vbar_) SetScrollPos(vbar_, SB_CTL, pane_.TopLine, TRUE);
}

// The generation is bumped first: WM_APP messages posted for an earlier paint carry the old number
// and HandleMessage ignores them. The queue is dropped so that only rows drawn by this paint queue
// lookups.
void PaneWindow::PaintLines(HDC dc, int width, int height) {
  ++paint_generation_;
  icon_jobs_.Drop();
  const bool special = pane_.ArcMode || pane_.FtpMode;
  const PaneColor back = BackColor(display_.look, special);
  // No folder loaded yet: only the background is painted.
  if (pane_.Directory().empty()) {
    Fill(dc, RECT{0, 0, width, height}, back);
    return;
  }
  if (pane_.NoDisk) {
    DrawNoDisk(dc, width, height);
    return;
  }
  const int line = std::max(1, pane_.LineHeight);
  // Last visible index; for example TopLine 40, 20 lines shown and 50 entries give min(60, 50) - 1
  // = 49. An empty list puts `last` below TopLine and the loop draws nothing.
  const int last = std::min(pane_.TopLine + LinesShown(), pane_.Count()) - 1;
  // The stock GUI font stands in when none was handed over; the previous font is put back before
  // returning.
  const HGDIOBJ old_font = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  for (int index = pane_.TopLine; index <= last; ++index) DrawRow(dc, index, true, false, index == pane_.Cursor);
  // Pixels below the last drawn row get the background; 10 rows of 18 pixels give drawn_to 180.
  const int drawn_to = std::max(0, last - pane_.TopLine + 1) * line;
  if (drawn_to < height) Fill(dc, RECT{0, drawn_to, width, height}, back);
  // In underline mode (kf_mode off) the cursor line is drawn after all rows so no row fill covers
  // it.
  if (!display_.look.kf_mode && pane_.Count() > 0) DrawUnderline(dc, pane_.Cursor, true);
  SelectObject(dc, old_font);
  // Icon lookups run one per posted message, so painting never waits for shell calls; none start
  // while the scroll thumb is being dragged.
  if (ShellIconsWanted() && !icon_jobs_.Empty() && !thumb_tracking_ && hwnd())
    PostMessageW(hwnd(), WM_APP, paint_generation_, 0);
}

// Fills the whole line area and centres the no-disk text in a colour that depends on whether the
// pane is active.
void PaneWindow::DrawNoDisk(HDC dc, int width, int height) {
  const bool special = pane_.ArcMode || pane_.FtpMode;
  RECT area{0, 0, width, height};
  Fill(dc, area, BackColor(display_.look, special));
  const HGDIOBJ old_font = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  SetTextColor(dc, NoDiskColor(display_.look, pane_.Active, special));
  DrawTextW(dc, kNoDiskText, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old_font);
}

// Gathers the row's state (active pane, marked, cursor, highlight, archive or FTP background) and
// lets StyleRow choose colours and flags.
RowStyle PaneWindow::StyleOf(int index, bool highlight, bool is_cursor) const {
  RowState state;
  state.active = pane_.Active;
  state.marked = pane_.Marked(index);
  state.cursor = is_cursor;
  state.highlight = highlight;
  state.special_back = pane_.ArcMode || pane_.FtpMode;
  return StyleRow(pane_.Item(index), state, display_.look);
}

// Draws one visible row: background, the icon cell when `icons` is set, then the column texts.
// Indexes outside the list or off the page are ignored, so callers may pass any index.
void PaneWindow::DrawRow(HDC dc, int index, bool icons, bool highlight, bool is_cursor) {
  const int row = index - pane_.TopLine;
  if (index < 0 || index >= pane_.Count() || row < 0 || row >= LinesShown()) return;
  const int line = pane_.LineHeight;
  const int top = row * line;
  const RECT area = LineAreaRect();
  // The fill reaches at least the visible width and at least the total column width, so a
  // horizontally scrolled row leaves no unpainted gap.
  const int width = std::max(area.right - area.left, static_cast<LONG>(columns_.Total()));
  const RowStyle style = StyleOf(index, highlight, is_cursor);
  // Full-width styles fill the whole line; otherwise the fill starts after the icon cell, which
  // DrawIconCell paints, and stops one pixel above the row's bottom.
  if (style.full_width) {
    Fill(dc, RECT{0, top, width, top + line}, style.fill);
  } else {
    // The underline cursor's pixel row keeps the background.
    Fill(dc, RECT{columns_.IconCell() - h_, top, width, top + line - 1}, style.fill);
    Fill(dc, RECT{-h_, top + line - 1, width, top + line}, style.back);
  }
  if (icons) DrawIconCell(dc, index, style, top, true);
  DrawColumns(dc, index, style, top);
}

// Paints the icon cell with its picture centred: a cached shell icon when there is one, otherwise
// the type glyph, then the mark glyph on top for marked rows. A cache miss queues a lookup only
// when `queue_job` is set; RunNextIconJob passes false so redrawing a row does not queue it again.
void PaneWindow::DrawIconCell(HDC dc, int index, const RowStyle& style, int top, bool queue_job) {
  const int line = pane_.LineHeight;
  const RECT cell{-h_, top, columns_.IconCell() - h_, top + (style.full_width ? line : line - 1)};
  Fill(dc, cell, style.full_width ? style.fill : style.back);
  const int size = Scaled(kGlyphSize);
  // Centring example: a 24-pixel icon cell and size 16 give x = 4 - h_, so the cell scrolls with
  // the columns.
  const int x = (columns_.IconCell() - size) / 2 - h_;
  const int y = top + std::max(0, (line - size) / 2);
  const FileInfo& entry = pane_.Item(index);
  // Grey variants sit kGreyGlyphOffset cells further along the glyph strip.
  const int glyph = GlyphIndex(entry, pane_.ImageExts, archive_test_) + (style.gray_glyphs ? kGreyGlyphOffset : 0);
  bool drawn = false;
  if (!entry.IsFolder() && ShellIconsWanted()) {
    if (const std::optional<int> image = icon_cache_.Find(entry.Name(), entry.Ext())) {
      // The cache kind for the extension decides which strip the stored index belongs to: per-file
      // icons in file_icons_, per-extension ones in extension_icons_.
      const bool own = IconCache::KindOf(entry.Ext()) == IconCacheKind::File;
      (own ? file_icons_ : extension_icons_).Draw(dc, *image, x, y, Scaled(kGlyphSize));
      drawn = true;
    } else if (queue_job) {
      // The job keeps the row index and name so that RunNextIconJob can check the row still shows
      // the same entry when the job runs.
      icon_jobs_.Queue({std::string(entry.Name()), std::string(entry.Ext()), index});
    }
  }
  if (!drawn) DrawGlyph(dc, glyph, x, y);
  if (style.mark_glyph) DrawGlyph(dc, kMarkGlyph, x, y);
}

void PaneWindow::DrawGlyph(HDC dc, int glyph, int x, int y) { glyphs_.Draw(dc, glyph, x, y, Scaled(kGlyphSize)); }

// Formatted dates are cached by the high 16 bits of the DOS time, the date part, so entries of the
// same day share one text. Once the cache holds kFormattedTextLimit texts it is cleared whole
// before the next insert.
const std::wstring& PaneWindow::DateText(int32_t time) {
  const int date = static_cast<int>(static_cast<uint32_t>(time) >> 16);
  auto found = date_texts_.find(date);
  if (found != date_texts_.end()) return found->second;
  if (date_texts_.size() >= kFormattedTextLimit) date_texts_.clear();
  return date_texts_.emplace(date, win::Wide(win::SystemShortDate(UnpackDosTime(time)))).first->second;
}

// Same scheme as DateText for the low 16 bits, the time of day, in a separate cache.
const std::wstring& PaneWindow::TimeText(int32_t time) {
  const int clock = static_cast<int>(static_cast<uint32_t>(time) & 0xFFFF);
  auto found = time_texts_.find(clock);
  if (found != time_texts_.end()) return found->second;
  if (time_texts_.size() >= kFormattedTextLimit) time_texts_.clear();
  return time_texts_.emplace(clock, win::Wide(win::SystemTime(UnpackDosTime(time)))).first->second;
}

// Only columns wider than zero are formatted and drawn. The extension gets its own colour, after
// which the main text colour is restored for the columns that follow.
void PaneWindow::DrawColumns(HDC dc, int index, const RowStyle& style, int top) {
  FileInfo& entry = pane_.MutableItem(index);
  const int line = pane_.LineHeight;
  const int offset = pane_.TextOffset();
  SetTextColor(dc, style.text);
  DrawTextIn(dc, win::Wide(entry.Body()), columns_.Span(kNameColumn), h_, top, line, offset);
  if (columns_.Width(kExtColumn) > 0) {
    SetTextColor(dc, style.ext_text);
    DrawTextIn(dc, win::Wide(ExtText(entry)), columns_.Span(kExtColumn), h_, top, line, offset);
    SetTextColor(dc, style.text);
  }
  if (columns_.Width(kSizeColumn) > 0)
    DrawTextIn(dc, win::Wide(SizeText(entry, display_.comma, number_style_)), columns_.Span(kSizeColumn), h_, top, line,
               offset);
  if (columns_.Width(kDateColumn) > 0 || columns_.Width(kTimeColumn) > 0) {
    // The time is read once and shared by the date and time columns.
    const int32_t time = ShownTime(entry);
    if (columns_.Width(kDateColumn) > 0)
      DrawTextIn(dc, DateText(time), columns_.Span(kDateColumn), h_, top, line, offset);
    if (columns_.Width(kTimeColumn) > 0)
      DrawTextIn(dc, TimeText(time), columns_.Span(kTimeColumn), h_, top, line, offset);
  }
  if (columns_.Width(kAttrColumn) > 0)
    DrawTextIn(dc, win::Wide(AttrText(entry.Attr)), columns_.Span(kAttrColumn), h_, top, line, offset);
}

// Paints the one-pixel cursor line at the bottom of row `index`, in the cursor colour or, to erase
// it, the background. Only the active pane shows it and rows off the page are ignored. Example:
// TopLine 10, index 12 and LineHeight 18 give bottom = 3 * 18 - 1 = 53.
void PaneWindow::DrawUnderline(HDC dc, int index, bool on) {
  if (!pane_.Active || index < pane_.TopLine || index >= pane_.TopLine + LinesShown()) return;
  const int bottom = (index - pane_.TopLine + 1) * pane_.LineHeight - 1;
  const RECT area = LineAreaRect();
  const bool special = pane_.ArcMode || pane_.FtpMode;
  Fill(dc, RECT{0, bottom, area.right - area.left, bottom + 1},
       on ? display_.look.colors.cursor : BackColor(display_.look, special));
}

// Redraws one row straight to the screen outside WM_PAINT, restores the underline if the row is
// the cursor, and posts a job message if the redraw queued lookups. Nothing happens while there is
// no disk or no folder.
void PaneWindow::DrawLine(int index, bool icons, bool highlight) {
  if (pane_.NoDisk || pane_.Directory().empty()) return;
  HDC dc = LineDc();
  if (!dc) return;
  const HGDIOBJ old_font = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  DrawRow(dc, index, icons, highlight, index == pane_.Cursor);
  if (!display_.look.kf_mode && index == pane_.Cursor) DrawUnderline(dc, index, true);
  SelectObject(dc, old_font);
  ReleaseDC(lines_.hwnd(), dc);
  if (ShellIconsWanted() && !icon_jobs_.Empty()) PostMessageW(hwnd(), WM_APP, paint_generation_, 0);
}

// Turns the cursor at `index` on or off: in underline mode only the bottom pixel line changes; in
// kf_mode the whole row is redrawn in cursor style, highlighted only in the active pane.
void PaneWindow::DrawCursor(int index, bool on) {
  if (pane_.NoDisk || pane_.Directory().empty() || index < 0 || index >= pane_.Count()) return;
  if (!display_.look.kf_mode) {
    HDC dc = LineDc();
    if (!dc) return;
    DrawUnderline(dc, index, on);
    ReleaseDC(lines_.hwnd(), dc);
    return;
  }
  HDC dc = LineDc();
  if (!dc) return;
  const HGDIOBJ old_font = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  DrawRow(dc, index, true, on && pane_.Active, on);
  SelectObject(dc, old_font);
  ReleaseDC(lines_.hwnd(), dc);
}

// Runs one queued icon lookup per WM_APP message and posts again while jobs remain, so the message
// loop keeps running between lookups. A job is skipped when its row left the page, the list
// shrank, the row now shows another name or the icon is already cached.
void PaneWindow::RunNextIconJob() {
  if (thumb_tracking_ || !ShellIconsWanted()) return;
  const std::optional<IconJob> job = icon_jobs_.Next();
  if (!job) return;
  if (job->row >= pane_.TopLine && job->row < pane_.TopLine + LinesShown() && job->row < pane_.Count() &&
      pane_.Item(job->row).Name() == job->name && !icon_cache_.Find(job->name, job->ext)) {
    SHFILEINFOW info{};
    const std::wstring path = win::WidePath(JoinPath(pane_.Directory(), job->name));
    // The icon handle returned by SHGetFileInfoW belongs to the caller; it is destroyed once
    // copied into a strip or drawn.
    if (SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON) && info.hIcon) {
      // With no place in the cache the icon is drawn once directly and not kept.
      const std::optional<IconCacheKind> place = icon_cache_.PlaceFor(job->ext);
      if (place) {
        ImageStrip& strip = *place == IconCacheKind::File ? file_icons_ : extension_icons_;
        // AddIcon returns -1 when the strip cannot take the icon; nothing is stored and the branch
        // below draws it directly.
        const int image = strip.AddIcon(info.hIcon);
        if (image >= 0) icon_cache_.Store(job->name, job->ext, image);
      }
      HDC dc = LineDc();
      if (dc) {
        const int top = (job->row - pane_.TopLine) * pane_.LineHeight;
        const RowStyle style = StyleOf(job->row, false, job->row == pane_.Cursor);
        // Found only if storing succeeded; the row is then drawn from the strip like any cached
        // row, with queue_job false so no job is added.
        if (icon_cache_.Find(job->name, job->ext)) {
          DrawIconCell(dc, job->row, style, top, false);
        } else {
          // Beyond the extension cache: drawn without being kept.
          const int line = pane_.LineHeight;
          Fill(dc, RECT{-h_, top, columns_.IconCell() - h_, top + (style.full_width ? line : line - 1)},
               style.full_width ? style.fill : style.back);
          const int size = Scaled(kGlyphSize);
          const int x = (columns_.IconCell() - size) / 2 - h_;
          const int y = top + std::max(0, (line - size) / 2);
          // Stretched to the scaled glyph size so that uncached icons match cached ones.
          DrawIconEx(dc, x, y, info.hIcon, size, size, 0, nullptr, DI_NORMAL);
          if (style.mark_glyph) DrawGlyph(dc, kMarkGlyph, x, y);
        }
        ReleaseDC(lines_.hwnd(), dc);
      }
      DestroyIcon(info.hIcon);
    }
  }
  if (!icon_jobs_.Empty()) PostMessageW(hwnd(), WM_APP, paint_generation_, 0);
}

// Moves the visible rows one line by blitting (upwards for direction +1) rather than repainting
// them all, then paints only the uncovered row and its neighbour. The caller must already have
// changed TopLine, as OnVerticalScroll does.
void PaneWindow::ScrollOneLine(int direction) {
  if (!lines_.hwnd()) return;
  const int line = pane_.LineHeight;
  // Only the band of whole rows scrolls; the leftover strip below stays put. Twenty lines of 18
  // pixels scroll a 360-pixel band.
  RECT rows{0, 0, 0, LinesShown() * line};
  RECT area{};
  GetClientRect(lines_.hwnd(), &area);
  rows.right = area.right;
  ScrollWindowEx(lines_.hwnd(), 0, -direction * line, &rows, &rows, nullptr, nullptr, 0);
  HDC dc = LineDc();
  if (dc) {
    PaintExposedRow(dc, direction);
    ReleaseDC(lines_.hwnd(), dc);
  }
  if (vbar_) SetScrollPos(vbar_, SB_CTL, pane_.TopLine, TRUE);
  if (ShellIconsWanted() && !icon_jobs_.Empty()) PostMessageW(hwnd(), WM_APP, paint_generation_, 0);
}

void PaneWindow::PaintExposedRow(HDC dc, int direction) {
  const HGDIOBJ old_font = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  // The row that came into view: the bottom one after a step down, the top one after a step up.
  const int exposed = direction > 0 ? pane_.TopLine + LinesShown() - 1 : pane_.TopLine;
  // The neighbour too: its mark may have changed with the step (drag-marking upward).
  const int neighbour = direction > 0 ? exposed - 1 : exposed + 1;
  for (int index : {exposed, neighbour}) {
    if (index < pane_.Count()) DrawRow(dc, index, true, false, index == pane_.Cursor);
  }
  // Redrawn in case the cursor is one of the repainted rows, whose fill covers its underline.
  if (!display_.look.kf_mode) DrawUnderline(dc, pane_.Cursor, true);
  SelectObject(dc, old_font);
}

}  // namespace karvo
