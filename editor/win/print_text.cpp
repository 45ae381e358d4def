// Printing an editor's text (see print_text.h).
#include "editor/win/print_text.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "editor/print_layout.h"
#include "platform/text/codepage.h"
#include "platform/win/wide.h"

namespace karvo {

bool PrintEditorText(HWND owner, edit::TEditor& editor, const std::string& title_text, const std::string& file_path,
                     const PrintSettings& settings) {
  // PD_RETURNDC makes the dialog hand back a device context for the chosen printer; page ranges
  // and a selection are not offered.
  PRINTDLGW setup{};
  setup.lStructSize = sizeof setup;
  setup.hwndOwner = owner;
  setup.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE;
  if (!PrintDlgW(&setup) || !setup.hDC) return false;
  HDC dc = setup.hDC;
  const int dpi_y = GetDeviceCaps(dc, LOGPIXELSY), dpi_x = GetDeviceCaps(dc, LOGPIXELSX);
  const std::wstring face = win::Wide(editor.ViewSettings().font_name);
  // A negative height asks for that character height in device units: 10 points at 600 dpi gives
  // -MulDiv(10, 600, 72) = -83.
  HFONT font =
      CreateFontW(-MulDiv(settings.font_points, dpi_y, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, face.c_str());
  HGDIOBJ old_font = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int line = metrics.tmHeight + metrics.tmExternalLeading;
  // Kept at least 1 so the column count below never divides by zero.
  const int cell = std::max<int>(metrics.tmAveCharWidth, 1);
  // Margins convert from points to device pixels on each axis; 36 points at 600 dpi are 300
  // pixels, taken from both sides.
  const int left = MulDiv(settings.margin_points, dpi_x, 72), top = MulDiv(settings.margin_points, dpi_y, 72);
  const int width = GetDeviceCaps(dc, HORZRES) - 2 * left, height = GetDeviceCaps(dc, VERTRES) - 2 * top;
  std::vector<std::string> lines;
  for (size_t i = 0; i < editor.LineCount(); ++i) lines.push_back(editor.Lines().Get(i));
  // Columns come from the average character width and are at least 2; four rows per page are kept
  // back for the header at the top, the gap after it and the footer at the bottom, leaving at
  // least one text row.
  const auto pages = LayoutPages(lines, static_cast<size_t>(std::max(width / cell, 2)),
                                 static_cast<size_t>(std::max(height / line - 4, 1)));
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const PrintStamp stamp{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
  // Centres a line between the margins; text wider than the area starts at the left margin.
  auto centred = [&](const std::string& text, int y) {
    const std::wstring wide = win::Wide(text);
    SIZE extent{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
    TextOutW(dc, left + std::max<int>((width - extent.cx) / 2, 0), y, wide.c_str(), static_cast<int>(wide.size()));
  };
  const std::wstring title = win::Wide(title_text);
  DOCINFOW document{sizeof document};
  document.lpszDocName = title.c_str();
  bool printed = StartDocW(dc, &document) > 0;
  // A failed StartPage or EndPage ends the loop, and the job is then aborted instead of ended.
  for (size_t p = 0; printed && p < pages.size(); ++p) {
    printed = StartPage(dc) > 0;
    if (!printed) break;
    const int number = static_cast<int>(p + 1);
    centred(ExpandPrintField(settings.header, number, file_path, stamp), top);
    int y = top + 2 * line;
    for (const std::string& row : pages[p]) {
      // Layout rows are Shift-JIS bytes; they pass through UTF-8 to reach the wide-character
      // output.
      const std::wstring text = win::Wide(SjisToUtf8(row));
      TextOutW(dc, left, y, text.c_str(), static_cast<int>(text.size()));
      y += line;
    }
    centred(ExpandPrintField(settings.footer, number, file_path, stamp), top + height - line);
    printed = EndPage(dc) > 0;
  }
  if (printed) {
    EndDoc(dc);
  } else {
    AbortDoc(dc);
  }
  SelectObject(dc, old_font);
  DeleteObject(font);
  DeleteDC(dc);
  // The print dialog allocates these device blocks for the caller, who must free them.
  if (setup.hDevMode) GlobalFree(setup.hDevMode);
  if (setup.hDevNames) GlobalFree(setup.hDevNames);
  return printed;
}

}  // namespace karvo
