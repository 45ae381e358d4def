// The text shared by the views of one editing control: its lines, the modified flag, and undo and redo.
// Every change goes through Insert and Erase, which record the step and tell the listeners (views,
// caches) which lines changed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit/text_lines.h"

namespace karvo::edit {

struct TextPos {
  size_t row = 0;
  size_t col = 0;  // byte offset in the line, always at a character start
  friend bool operator==(const TextPos&, const TextPos&) = default;
  friend auto operator<=>(const TextPos& a, const TextPos& b) {
    return a.row != b.row ? a.row <=> b.row : a.col <=> b.col;
  }
};

// Lines [row, row + removed) were replaced by [row, row + inserted).
struct LineChange {
  size_t row = 0;
  size_t removed = 0;
  size_t inserted = 0;
};

class Document {
 public:
  using Listener = std::function<void(const LineChange&)>;

  const TextLines& lines() const { return lines_; }
  size_t LineCount() const { return lines_.size(); }
  std::string_view Line(size_t row) const { return lines_.Line(row); }

  // Replaces the whole text without an undo step (loading); clears undo, redo and the modified flag.
  void Load(std::string bytes);
  void Load(std::string bytes, TextLines::Index lines);  // lines found by the reader (text_lines.h)
  std::string Save() const { return lines_.Serialize(); }

  // Inserts `text` (line breaks CR LF, LF or CR are kept as given) and returns the position after it.
  // `typing` steps that follow each other merge into one undo step.
  TextPos Insert(TextPos at, std::string_view text, bool typing = false);
  // Removes [from, to) and returns the removed bytes (line ends as they were).
  std::string Erase(TextPos from, TextPos to);
  std::string TextBetween(TextPos from, TextPos to) const;
  TextPos End() const { return {LineCount() - 1, Line(LineCount() - 1).size()}; }
  TextPos Clamp(TextPos p) const;

  // Steps between BeginGroup and EndGroup undo as one (groups nest).
  void BeginGroup();
  void EndGroup();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Undo or redo one group; returns where the caret belongs afterwards.
  bool Undo(TextPos* caret);
  bool Redo(TextPos* caret);
  void ClearUndo();

  bool modified() const { return modified_; }
  void set_modified(bool value) { modified_ = value; }

  // Listeners live as long as the document or are removed by their id.
  int AddListener(Listener listener);
  void RemoveListener(int id);

 private:
  struct Step {
    bool insert = false;
    bool typing = false;
    TextPos at;
    TextPos end;  // end of the inserted text (insert steps)
    std::string text;
    uint64_t group = 0;
  };
  TextPos RawInsert(TextPos at, std::string_view text);
  void RawErase(TextPos from, TextPos to);
  void Record(Step step);
  void Notify(const LineChange& change);
  bool Replay(std::vector<Step>& from, std::vector<Step>& to, bool undoing, TextPos* caret);

  TextLines lines_;
  std::vector<Step> undo_;
  std::vector<Step> redo_;
  uint64_t next_group_ = 1;
  uint64_t open_group_ = 0;
  int group_depth_ = 0;
  bool replaying_ = false;
  bool modified_ = false;
  std::vector<std::pair<int, Listener>> listeners_;
  int next_listener_ = 1;
};

}  // namespace karvo::edit
