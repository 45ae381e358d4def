// The text editing control (`TEditor`): one or two views (a split window) of one Shift-JIS text, drawn
// with GDI, with caret, keyboard, mouse, wheel, scroll bars, the clipboard as Unicode text and input
// through the IME. Lines, selected text and find patterns are Shift-JIS bytes; the view settings
// (`TEditorProp`) and link texts are UTF-8. Events are callbacks; a key handler may consume a key, so
// the caller (or a key macro recorder) sees every key first, and ProcessKey/ProcessChar run a key as if
// typed.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit/document.h"
#include "platform/edit/edit_view.h"
#include "platform/edit/editor_prop.h"
#include "platform/edit/highlight.h"
#include "platform/win/handles.h"
#include "platform/win/window.h"

namespace karvo::edit {

class EditorPane;
class TEditor;

// Modifier keys as the editor key tables store them.
enum ShiftState : UINT { kShift = 1, kAlt = 2, kCtrl = 4 };
UINT CurrentShiftState();

struct EditorEvents {
  std::function<void()> caret_moved;
  std::function<void()> change;
  std::function<void()> selection_mode_changed;
  std::function<void()> enter;                                           // a view got the focus
  std::function<bool(UINT vk, UINT shift)> key_down;                     // true: consumed
  std::function<bool(wchar_t ch)> key_press;                             // true: consumed
  std::function<void(int button, UINT shift, int x, int y)> mouse_down;  // button 0 left, 1 right, 2 middle
  std::function<void(UINT shift, int x, int y)> mouse_move;
  std::function<bool()> double_click;    // true: consumed (no word selection)
  std::function<bool(int delta)> wheel;  // true: consumed (no scrolling)
  std::function<void(const std::string& link, bool mail)> link_click;
};

// The control's lines, as a list of Shift-JIS strings with TStrings' counting: "a\r\n" is one line.
class EditorLines {
 public:
  explicit EditorLines(TEditor& editor) : editor_(editor) {}
  size_t Count() const;
  std::string Get(size_t i) const;
  void Put(size_t i, std::string_view sjis);
  void Add(std::string_view sjis);
  void Insert(size_t i, std::string_view sjis);
  void Delete(size_t i);
  void Clear();
  std::string Text() const;                                 // the bytes as they would be saved
  void SetText(std::string bytes);                          // replaces everything, as a load: no undo, not modified
  void SetText(std::string bytes, TextLines::Index lines);  // the same with the lines already found
  // The whole file, byte for byte; `stop_at_eof_mark` ends the text at the first byte 26. False when
  // the file cannot be read (the text is then unchanged).
  bool LoadFromFile(const std::string& path, bool stop_at_eof_mark = false);
  // Written through a temporary file; lines keep the ends they were read with, new lines get CR LF.
  bool SaveToFile(const std::string& path) const;

 private:
  bool LoadOpenFile(HANDLE file, size_t size, bool stop_at_eof_mark);
  TEditor& editor_;
};

struct StyledSpan {
  std::string text;  // Shift-JIS
  TextStyle style;
};

class TEditor : public win::Window {
 public:
  TEditor();
  ~TEditor() override;

  bool Create(HWND parent, int x, int y, int width, int height, int id = 0);
  HWND view_hwnd() const;  // the active view (keys and mouse go there)
  void SetFocus();
  void Move(int x, int y, int width, int height);

  EditorLines& Lines() { return lines_; }
  Document& document() { return document_; }
  EditorEvents events;

  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool value);
  bool Modified() const { return document_.modified(); }
  void SetModified(bool value) { document_.set_modified(value); }
  bool Overwrite() const { return overwrite_; }
  void SetOverwrite(bool value);
  SelectionMode GetSelectionMode() const;
  void SetSelectionMode(SelectionMode mode);

  // Caret in file lines and byte columns (0-based); with word wrap, screen rows map to lines below.
  size_t Row() const;
  size_t Col() const;
  void SetCaret(size_t row, size_t col);
  void MoveCaretToDocumentEnd();
  size_t LineCount() const { return document_.LineCount(); }
  size_t ScreenRowCount() const;
  size_t CaretScreenRow() const;
  size_t CaretScreenColumn() const;                  // the caret's column on its screen row
  void ScrollRows(long delta);                       // moves the view, not the caret (wheel handlers)
  TextPos ScreenRowToLine(size_t screen_row) const;  // the file line and byte column where the row starts
  void ScrollCaretIntoView();

  bool Undo();
  bool Redo();
  bool CanUndo() const { return document_.CanUndo(); }
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  void SelectAll();
  std::string SelText() const;
  bool HasSelection() const;
  void Select(TextPos from, TextPos to);
  std::string WordAtCaret() const;

  HitStyle GetHitStyle() const { return prop_.hit_style; }
  void SetHitStyle(HitStyle style) { prop_.hit_style = style; }
  // Finds from the caret in the flags' direction (search.h); the hit is selected, drawn or only
  // reached according to the hit style. False when nothing was found.
  bool Find(std::string_view pattern, uint32_t flags);
  bool ReplaceSelection(std::string_view sjis);
  size_t ReplaceAll(std::string_view pattern, std::string_view replacement, uint32_t flags);

  const TEditorProp& ViewSettings() const { return prop_; }
  void SetViewSettings(const TEditorProp& prop);
  // The colour and style the control gives each piece of a line.
  std::vector<StyledSpan> LineStyles(size_t line);

  // Which scroll bars the views show (both by default; the log pane keeps only the vertical one).
  void SetScrollBars(bool horizontal, bool vertical);

  bool Split() const { return panes_.size() > 1; }
  void SetSplit(bool split);

  // Runs a key or character as if typed into the active view (after the event handlers).
  void ProcessKey(UINT vk, UINT shift);
  void ProcessChar(wchar_t ch);
  void InsertText(std::string_view sjis);  // as typed (IME results, macros)

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  friend class EditorPane;
  friend class EditorLines;
  EditView& view();
  const EditView& view() const;
  EditorPane& active() const { return *panes_[active_]; }
  void Layout();
  void CreateFonts();
  void ApplyToView(EditView& v);
  void OnDocumentChange(const LineChange& change);
  void RefreshAll();
  void Activate(const EditorPane* pane);

  Document document_;
  Highlighter highlighter_;
  EditorLines lines_;
  TEditorProp prop_;
  std::vector<std::unique_ptr<EditorPane>> panes_;
  size_t active_ = 0;
  bool read_only_ = false;
  bool overwrite_ = false;
  bool horizontal_bar_ = true;
  bool vertical_bar_ = true;
  std::optional<SearchHit> drawn_hit_;
  win::UniqueGdiObject font_[4];  // plain, bold, underlined, bold and underlined
  int char_width_ = 8;
  int line_height_ = 16;
  int listener_ = 0;
};

}  // namespace karvo::edit
