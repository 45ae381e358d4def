// Two file panes side by side over real folders, for screenshots of the pane drawing under Wine.
// Arguments: LEFT RIGHT folders, then any of "--underline" (underline cursor style), "--right-active",
// "--archive" (the right pane lists entries as an archive would), "--nodisk" (the right pane shows a
// drive that does not answer), "--form-colours" (the form's navy and yellow instead of the settings'
// defaults), "--marks" (a few entries marked in both panes), "--fixed" (the built-in glyphs only).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "karvo/panes/kvflist.h"
#include "karvo/panes/win/pane_window.h"
#include "platform/dos_time.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"

namespace {

using namespace karvo;

// Answers Ok to every question, so neither pane waits on a dialog while the demo runs.
class NoPrompts final : public Prompter {
 public:
  PromptAnswer Ask(const Prompt&) override { return PromptAnswer::Ok; }
};

// Filled by wWinMain from the command line. Any argument that is not a flag is taken as a folder.
struct Options {
  std::string left;
  std::string right;
  bool underline = false;
  bool right_active = false;
  bool archive = false;
  bool nodisk = false;
  bool form_colours = false;
  bool marks = false;
  bool fixed = false;
};

class DemoWindow final : public win::Window {
 public:
  explicit DemoWindow(const Options& options) : options_(options) {}

  bool Open() {
    CreateParams params;
    params.class_name = L"KarvoPaneDemo";
    params.caption = "KarvoPaneDemo";
    params.x = 10;
    params.y = 10;
    // The screen's vertical DPI scales the window and font. At 144 dpi the window becomes
    // MulDiv(860,144,96)=1290 by MulDiv(380,144,96)=570 pixels.
    const HDC screen = GetDC(nullptr);
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    params.width = MulDiv(860, dpi_, 96);
    params.height = MulDiv(380, dpi_, 96);
    params.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE;
    if (!Create(params)) return false;
    // A negative height asks for a character height of 9 points, which is 12 pixels at 96 dpi. The
    // same pixel value is passed to SetFont below.
    font_ = CreateFontW(-MulDiv(9, dpi_, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"ＭＳ Ｐゴシック");
    PaneDisplay display;
    // With --form-colours the default-constructed PaneDisplay is kept. Otherwise it comes from the
    // default settings.
    if (!options_.form_colours) display = PaneDisplayFromSettings(DefaultSettings(""));
    // --underline turns kf_mode off.
    display.look.kf_mode = !options_.underline;
    display.fixed_icon = options_.fixed;
    display.look.ext_colors = {{"txt", 0x008000}};
    // Both sides get the same setup. Initialising is cleared on each pane before its view is
    // created.
    for (int side = 0; side < 2; ++side) {
      TKVFLIST& pane = side == 0 ? left_ : right_;
      PaneWindow& view = side == 0 ? left_view_ : right_view_;
      pane.Initialising = false;
      view.Create(hwnd());
      view.SetFont(font_, MulDiv(9, dpi_, 72));
      view.ApplyDisplay(display);
    }
    // Layout runs once both views exist, and the panes are filled only after they have their size.
    Layout();
    Fill(left_, options_.left, false, false);
    Fill(right_, options_.right, options_.archive, options_.nodisk);
    // Exactly one pane is active: the right one only with --right-active.
    left_.SetActive(!options_.right_active);
    right_.SetActive(options_.right_active);
    return true;
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      // Handled here without the base class and answered with 0.
      case WM_SIZE: Layout(); return 0;
      case WM_DESTROY: PostQuitMessage(0); return 0;
      default: return Window::HandleMessage(message, wparam, lparam);
    }
  }

 private:
  // Splits the client width with a 4-pixel gap in the middle. For a width of 861, half is 430: the
  // left view is 428 wide at 0 and the right is 429 wide at 432. The hwnd checks cover a WM_SIZE
  // that arrives before the views are created.
  void Layout() {
    RECT client{};
    GetClientRect(hwnd(), &client);
    const int half = client.right / 2;
    if (left_view_.hwnd()) SetWindowPos(left_view_.hwnd(), nullptr, 0, 0, half - 2, client.bottom, SWP_NOZORDER);
    if (right_view_.hwnd())
      SetWindowPos(right_view_.hwnd(), nullptr, half + 2, 0, client.right - half - 2, client.bottom, SWP_NOZORDER);
  }

  void Fill(TKVFLIST& pane, const std::string& folder, bool archive, bool nodisk) {
    if (nodisk) {
      pane.SetDirectory("A:\\");
      pane.LoadDirectory();
      return;
    }
    if (archive) {
      // One DOS time stamp serves every entry except old.bak, which gets 0.
      const int32_t time = PackDosTime({2024, 3, 15, 9, 41, 30});
      pane.SetDirectory(folder);
      // ArcMode is set before the fixed entry list is installed and read.
      pane.ArcMode = true;
      pane.SetEntries(
          {FileInfo("..", 0, kAttrFolder, time), FileInfo("docs", 0, kAttrFolder, time),
           FileInfo("はじめに.txt", 2048, kAttrArchive, time), FileInfo("setup.exe", 345678, kAttrArchive, time),
           FileInfo("画像.jpg", 98765, kAttrArchive | kAttrReadOnly, time), FileInfo("old.bak", 0, kAttrArchive, 0)});
      pane.ReadDirectory();
      pane.Redraw();
    } else {
      pane.SetDirectory(folder);
      pane.LoadDirectory();
    }
    // Marking requires more than four entries so that indexes 3 and 4 exist. CountMarks runs after
    // the marks are set, and the pane is redrawn last.
    if (options_.marks && pane.Count() > 4) {
      pane.SetMark(3, true);
      pane.SetMark(4, true);
      pane.MoveCursor(2);
      pane.CountMarks();
      pane.Redraw();
    }
  }

  Options options_;
  // Stays 96 until Open reads the screen.
  int dpi_ = 96;
  HFONT font_ = nullptr;
  // Members are constructed in declaration order, so prompter_ and status_ exist before the panes
  // that take them, and the panes exist before the views built on them.
  NoPrompts prompter_;
  NetworkStatus status_;
  TKVFLIST left_{{SystemFolders(), SystemDrives(), SystemNetwork(), prompter_, SystemClock(), status_}, 1};
  TKVFLIST right_{{SystemFolders(), SystemDrives(), SystemNetwork(), prompter_, SystemClock(), status_}, 2};
  PaneWindow left_view_{left_};
  PaneWindow right_view_{right_};
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Called before any window so that GetDeviceCaps in Open reports the real DPI.
  SetProcessDPIAware();
  Options options;
  std::vector<std::string> folders;
  for (int i = 1; i < __argc; ++i) {
    const std::string arg = win::Utf8(__wargv[i]);
    if (arg == "--underline")
      options.underline = true;
    else if (arg == "--right-active")
      options.right_active = true;
    else if (arg == "--archive")
      options.archive = true;
    else if (arg == "--nodisk")
      options.nodisk = true;
    else if (arg == "--form-colours")
      options.form_colours = true;
    else if (arg == "--marks")
      options.marks = true;
    else if (arg == "--fixed")
      options.fixed = true;
    else
      folders.push_back(arg);
  }
  options.left = folders.size() > 0 ? folders[0] : "C:\\";
  options.right = folders.size() > 1 ? folders[1] : options.left;
  auto window = std::make_unique<DemoWindow>(options);
  if (!window->Open()) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
