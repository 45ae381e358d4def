// The header strip of a pane: the title label ("DIR=" + folder + mask) in the panel's title colour and
// font, and below it the cursor-entry box (size, attributes, date, time) and the totals box ("FILE" and
// "MARK" rows). It covers its panel; presses go on to the panel, which activates the pane.
#pragma once

#include <string>

#include "karvo/main/pane_status.h"
#include "karvo/main/win/panel_window.h"
#include "platform/win/window.h"

namespace karvo {

class PaneHeaderWindow final : public win::Window {
 public:
  // A child of `panel`, which keeps the title's colour and font.
  bool Create(PanelWindow& panel);

  void SetTexts(const std::string& title, const CursorEntryTexts& cursor, const TotalsTexts& totals);
  // Repaints after the panel's title colour or font changed.
  void Refresh() { InvalidateRect(hwnd(), nullptr, FALSE); }

  const std::string& title() const { return title_; }
  const CursorEntryTexts& cursor() const { return cursor_; }
  const TotalsTexts& totals() const { return totals_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  int Scale(int size96) const;
  void Paint();
  int BoxFrame() const;
  int CursorBoxWidth(HDC dc) const;
  int TotalsBoxWidth(HDC dc) const;
  void PaintCursorBox(HDC dc, RECT box);
  void PaintTotalsBox(HDC dc, RECT box);

  PanelWindow* panel_ = nullptr;
  std::string title_;
  CursorEntryTexts cursor_;
  TotalsTexts totals_;
};

}  // namespace karvo
