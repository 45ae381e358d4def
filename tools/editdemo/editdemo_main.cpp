// A window with one editing control showing Japanese text, coloured brackets, reserved words, a URL,
// line numbers, the ruler and a box selection: for screenshots of the control under Wine. With
// "--split", two views and word wrap.
#include <windows.h>

#include "platform/edit/win/editor.h"
#include "platform/text/codepage.h"
#include "platform/win/window.h"

namespace {

using karvo::edit::TEditor;
using karvo::edit::TEditorProp;

// Each entry becomes one line of the control's text: Open converts it from UTF-8 to Shift-JIS and
// appends CRLF. Several lines contain the bracket pairs, reserved words, comment prefix, hex
// prefix and quotation that Settings declares, so those rules have text to colour.
constexpr const char* kSample[] = {
    "-* KARVO Ver 0.10.0 *-",
    "Ready.",
    "[:複写:] 報告書.txt ... [完了]",
    "[:削除:] C:\\作業\\古い表.csv ...[失敗]",
    "//* ファイルが見つかりません。 *//",
    "==*エイリアス記録開始*==",
    "",
    "begin  // 日本語のコメント",
    "  件数 := $1F + 12;  文字列 := 'こんにちは、世界';",
    "end;",
    "詳しくは http://www.example.jp/karvo/ をご覧ください。",
    "連絡先: support@example.jp　（全角スペースと半角ｶﾀｶﾅ）",
    "\t表\tソ\t能\t（Shift-JIS の 0x5C を含む文字）",
};

// Owns the editing control as a child that fills the client area. Open must succeed before
// wWinMain enters its message loop.
class DemoWindow : public karvo::win::Window {
 public:
  // `split`: two views of the text, with word wrap at 40 columns.
  bool Open(bool split) {
    CreateParams params;
    params.class_name = L"KarvoEditDemo";
    params.caption = "KarvoEditDemo - 編集コントロール";
    params.width = 760;
    params.height = 420;
    params.x = 10;
    params.y = 10;
    if (!Create(params)) return false;
    RECT r;
    GetClientRect(hwnd(), &r);
    // The editor starts at the client size of the new window. Later resizes reach it through
    // WM_SIZE in HandleMessage.
    editor_.Create(hwnd(), 0, 0, r.right, r.bottom);
    TEditorProp settings = Settings();
    // The split case changes the shared settings before SetViewSettings, so word wrap is already
    // in force when the text is loaded.
    if (split) {
      settings.word_wrap = true;
      settings.wrap_width = 40;
      settings.mark_wrap = true;
    }
    editor_.SetViewSettings(settings);
    std::string text;
    for (const char* line : kSample) {
      // CRLF follows every line, including the last, so the text ends with a line break.
      text += karvo::Utf8ToSjis(line);
      text += "\r\n";
    }
    editor_.Lines().SetText(text);
    // A box selection over three rows of the code block.
    editor_.SetSelectionMode(karvo::edit::SelectionMode::kBox);
    editor_.Select({8, 2}, {10, 14});
    if (split) editor_.SetSplit(true);
    ShowWindow(hwnd(), SW_SHOW);
    editor_.SetFocus();
    return true;
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    // The low and high words of lparam are the new client width and height, so the editor keeps
    // filling the window. Both messages still pass on to Window::HandleMessage.
    if (message == WM_SIZE) editor_.Move(0, 0, LOWORD(lparam), HIWORD(lparam));
    // Ends the GetMessageW loop in wWinMain, which then returns 0.
    if (message == WM_DESTROY) PostQuitMessage(0);
    return Window::HandleMessage(message, wparam, lparam);
  }

 private:
  static TEditorProp Settings() {
    using namespace karvo::edit;
    TEditorProp prop;
    prop.font_height = 16;
    prop.line_numbers = true;
    prop.ruler_visible = true;
    prop.mark_line_end = true;
    prop.mark_end_of_file = true;
    prop.comment_prefix = std::string("//");
    prop.hex_prefix = std::string("$");
    prop.quotation = std::string("'");
    prop.reserved_words = {"begin", "end", "ファイルが見つかりません。"};
    prop.reserved_bold = true;
    prop.brackets = {{"[:", ":]", kBlue, true, false},    {"-*", "*-", kGreen, true, false},
                     {"[完", "了]", kBlue, false, false}, {"[失", "敗]", kRed, false, false},
                     {"[中", "止]", kRed, false, false},  {"//*", "*//", kRed, false, false},
                     {"==*", "*==", kNavy, true, true}};
    return prop;
  }

  TEditor editor_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR command_line, int) {
  DemoWindow window;
  // The flag is found as a substring anywhere in the command line, and a null command line means
  // no split. The process exits with 1 when the window cannot be created.
  if (!window.Open(command_line && wcsstr(command_line, L"--split"))) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
