// One view of a document: the caret, the selection (normal or box) and the editing commands that act at
// them. The Win32 control turns keys, mouse and clipboard into these calls; a split window has two
// views of one document. Text arguments and results are Shift-JIS.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/edit/document.h"
#include "platform/edit/search.h"
#include "platform/edit/wrap.h"

namespace karvo::edit {

enum class SelectionMode : uint8_t { kNormal, kBox };

class EditView {
 public:
  explicit EditView(Document& document);
  ~EditView();
  EditView(const EditView&) = delete;
  EditView& operator=(const EditView&) = delete;

  Document& document() { return document_; }
  const RowMap& rows() const { return rows_; }
  void SetWrap(const WrapSettings& settings);
  size_t tab_width() const { return rows_.settings().tab_width; }

  bool read_only = false;
  bool overwrite = false;
  std::function<void()> on_caret_moved;
  std::function<void()> on_selection_mode_changed;

  // Caret and selection.
  TextPos caret() const { return caret_; }
  TextPos anchor() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_ || (mode_ == SelectionMode::kBox && box_caret_ != box_anchor_); }
  TextPos SelectionStart() const { return std::min(caret_, anchor_); }
  TextPos SelectionEnd() const { return std::max(caret_, anchor_); }
  SelectionMode selection_mode() const { return mode_; }
  void SetSelectionMode(SelectionMode mode);
  // The box: rows and screen columns [left, right).
  struct Box {
    size_t top, bottom, left, right;
  };
  Box SelectionBox() const;
  // The byte range of `line` inside the selection, if any (for drawing).
  std::optional<std::pair<size_t, size_t>> SelectedBytes(size_t line) const;

  void MoveTo(TextPos pos, bool extend = false);
  void Select(TextPos from, TextPos to);
  void SelectAll();
  void SelectWordAt(TextPos pos);
  void MoveLeft(bool extend);
  void MoveRight(bool extend);
  void MoveWordLeft(bool extend);
  void MoveWordRight(bool extend);
  void MoveRows(long delta, bool extend);  // screen rows; negative moves up
  void MoveRowStart(bool extend);
  void MoveRowEnd(bool extend);
  void MoveDocumentStart(bool extend);
  void MoveDocumentEnd(bool extend);
  // The caret's screen row and its column on screen.
  size_t CaretRow() const { return rows_.RowOf(caret_); }
  size_t CaretColumn() const;
  // The text position shown at screen row `row`, column `column` (for clicks).
  TextPos PosAtScreen(size_t row, size_t column) const;

  // Editing; each returns false when nothing changed (read-only, nothing to delete).
  bool TypeText(std::string_view text);
  bool NewLine();
  bool Backspace();
  bool DeleteForward();
  bool DeleteSelection();
  bool Paste(std::string_view text);
  bool Undo();
  bool Redo();
  std::string SelectedText() const;

  // Find from the selection in the flags' direction and select the hit.
  bool Find(std::string_view pattern, uint32_t flags);
  bool ReplaceSelection(std::string_view text);
  // Replaces every hit from the start of the text as one undo step; returns how many.
  size_t ReplaceAll(std::string_view pattern, std::string_view replacement, uint32_t flags);

 private:
  void OnChange(const LineChange& change);
  TextPos Fix(TextPos p) const;
  void SetCaret(TextPos pos, bool extend, bool keep_column = false);
  size_t ColumnOf(TextPos p) const;
  bool EraseBox();
  bool PasteBox(std::string_view text);
  void CaretMoved();

  Document& document_;
  int listener_ = 0;
  RowMap rows_;
  TextPos caret_;
  TextPos anchor_;
  SelectionMode mode_ = SelectionMode::kNormal;
  size_t box_anchor_ = 0;  // screen columns of the box corners
  size_t box_caret_ = 0;
  size_t wanted_column_ = 0;  // kept over up and down moves
};

}  // namespace karvo::edit
