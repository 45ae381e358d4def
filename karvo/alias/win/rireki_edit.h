// The log pane `RirekiEdit`: a read-only editing control in the bottom panel in which every operation
// writes its lines. Keys typed into it are swallowed and a click shows the end of the log; after each
// scroll the keys go back to the main window.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "karvo/common/log_pane.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/edit/win/editor.h"

namespace karvo {

class RirekiEdit final : public LogPane {
 public:
  RirekiEdit();
  RirekiEdit(const RirekiEdit&) = delete;
  RirekiEdit& operator=(const RirekiEdit&) = delete;
  ~RirekiEdit() override;

  bool Create(HWND parent, int x, int y, int width, int height, int id = 0);
  void Move(int x, int y, int width, int height) { editor_.Move(x, y, width, height); }
  HWND hwnd() const { return editor_.hwnd(); }
  edit::TEditor& editor() { return editor_; }

  // At start-up and after the settings dialog closes with OK.
  void ApplyColors(const ColorSettings& colors);

  // Texts are UTF-8.
  void LogAdd(std::string_view text) override;
  // One change of the text for all of them: the control lays itself out once.
  void LogAddLines(const std::vector<std::string>& lines) override;
  void LogReplaceLast(std::string_view text) override;
  std::string LastLine() override;
  std::string Line(size_t index);
  size_t LineCount();
  void LogScrollEnd() override;

  // Gives the keys back to the main window; by default the focus goes to the top-level window.
  std::function<void()> return_focus;

 private:
  static constexpr UINT_PTR kClickSubclass = 1;
  static LRESULT CALLBACK ViewProc(HWND view, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR data);
  void ReturnFocus();

  edit::TEditor editor_;
};

}  // namespace karvo
