// The shared text with undo and redo (see document.h).
#include "platform/edit/document.h"

#include <algorithm>

namespace karvo::edit {
namespace {

// Splits `text` at its line breaks: pieces[i] is followed by ends[i] (ends has one entry fewer).
void SplitBreaks(std::string_view text, std::vector<std::string_view>& pieces, std::vector<LineEnd>& ends) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    pieces.push_back(text.substr(start, i - start));
    // CR followed by LF counts as one break; a lone CR or LF counts alone. "a\r\nb\n" gives pieces
    // "a", "b", "" and ends kCrLf, kLf.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ends.push_back(LineEnd::kCrLf);
      ++i;
    } else {
      ends.push_back(text[i] == '\r' ? LineEnd::kCr : LineEnd::kLf);
    }
    start = i + 1;
  }
  pieces.push_back(text.substr(start));
}

}  // namespace

void Document::Load(std::string bytes) { Load(std::move(bytes), {}); }

void Document::Load(std::string bytes, TextLines::Index lines) {
  const size_t old_count = lines_.size();
  lines_.Assign(std::move(bytes), std::move(lines));
  ClearUndo();
  modified_ = false;
  // Reports every old line as removed and every new line as inserted, so listeners rebuild from
  // scratch.
  Notify({0, old_count, lines_.size()});
}

TextPos Document::Clamp(TextPos p) const {
  // A row past the end goes to End(), not to the start of some row.
  if (p.row >= LineCount()) return End();
  const std::string_view line = Line(p.row);
  if (p.col > line.size()) p.col = line.size();
  return p;
}

std::string Document::TextBetween(TextPos from, TextPos to) const {
  std::string out;
  for (size_t r = from.row; r <= to.row && r < LineCount(); ++r) {
    const std::string_view line = Line(r);
    const size_t a = r == from.row ? std::min(from.col, line.size()) : 0;
    const size_t b = r == to.row ? std::min(to.col, line.size()) : line.size();
    if (b > a) out += line.substr(a, b - a);
    // Breaks between rows are rebuilt from the stored line ends, so Erase can give back the exact
    // bytes it removed.
    if (r != to.row) out += LineEndBytes(lines_.EndOf(r));
  }
  return out;
}

TextPos Document::RawInsert(TextPos at, std::string_view text) {
  std::vector<std::string_view> pieces;
  std::vector<LineEnd> ends;
  SplitBreaks(text, pieces, ends);
  // The line is copied into strings before SetLine replaces it, so head and tail do not depend on
  // the view.
  const std::string line(Line(at.row));
  const std::string head = line.substr(0, at.col);
  const std::string tail = line.substr(at.col);
  if (ends.empty()) {
    lines_.SetLine(at.row, head + std::string(pieces[0]) + tail);
    Notify({at.row, 1, 1});
    return {at.row, at.col + pieces[0].size()};
  }
  // With breaks, the first row keeps head plus the first piece and takes the first new end; the
  // last inserted row gets the tail and the row's old end. Inserting "x\ny" at column 2 of "abcd"
  // gives "abx" (LF) and "ycd", and returns {row + 1, 1}.
  const LineEnd old_end = lines_.EndOf(at.row);
  lines_.SetLine(at.row, head + std::string(pieces[0]));
  lines_.SetEnd(at.row, ends[0]);
  for (size_t i = 1; i < pieces.size(); ++i) {
    const bool last = i + 1 == pieces.size();
    lines_.InsertLine(at.row + i, last ? std::string(pieces[i]) + tail : std::string(pieces[i]),
                      last ? old_end : ends[i]);
  }
  Notify({at.row, 1, pieces.size()});
  return {at.row + ends.size(), pieces.back().size()};
}

void Document::RawErase(TextPos from, TextPos to) {
  const std::string head(Line(from.row).substr(0, from.col));
  const std::string_view last = Line(to.row);
  // The head of the first row joins whatever follows `to` on the last row, and takes the last
  // row's line end.
  const std::string joined = head + std::string(last.substr(std::min(to.col, last.size())));
  const LineEnd end = lines_.EndOf(to.row);
  lines_.SetLine(from.row, joined);
  lines_.SetEnd(from.row, end);
  if (to.row > from.row) lines_.EraseLines(from.row + 1, to.row - from.row);
  Notify({from.row, to.row - from.row + 1, 1});
}

TextPos Document::Insert(TextPos at, std::string_view text, bool typing) {
  at = Clamp(at);
  // Empty text records no step and changes nothing.
  if (text.empty()) return at;
  const TextPos end = RawInsert(at, text);
  Step step;
  step.insert = true;
  step.typing = typing;
  step.at = at;
  step.end = end;
  step.text = std::string(text);
  Record(std::move(step));
  return end;
}

std::string Document::Erase(TextPos from, TextPos to) {
  from = Clamp(from);
  to = Clamp(to);
  // Reversed bounds are swapped; equal ones record nothing and return an empty string.
  if (to < from) std::swap(from, to);
  if (from == to) return {};
  std::string removed = TextBetween(from, to);
  RawErase(from, to);
  Step step;
  step.at = from;
  step.end = to;
  step.text = removed;
  Record(std::move(step));
  return removed;
}

void Document::Record(Step step) {
  // The text counts as modified even during a replay, but replayed steps are not recorded again.
  modified_ = true;
  if (replaying_) return;
  // Any new edit outside a replay drops the redo history.
  redo_.clear();
  if (group_depth_ > 0) {
    // Inside a group no step merges; it takes the group's number.
    step.group = open_group_;
  } else if (step.typing && !undo_.empty() && undo_.back().typing && undo_.back().insert &&
             undo_.back().end == step.at && step.text.find_first_of("\r\n") == std::string::npos) {
    // Characters typed one after another undo together.
    Step& previous = undo_.back();
    // A merged step keeps its group number, so a whole typed run undoes at once.
    previous.text += step.text;
    previous.end = step.end;
    return;
  } else {
    // Each ungrouped step gets its own group number.
    step.group = next_group_++;
  }
  undo_.push_back(std::move(step));
}

void Document::BeginGroup() {
  // Only the outermost BeginGroup takes a new number, so nested groups share it.
  if (group_depth_++ == 0) open_group_ = next_group_++;
}

void Document::EndGroup() {
  // Extra EndGroup calls leave the depth at zero.
  if (group_depth_ > 0) --group_depth_;
}

bool Document::Replay(std::vector<Step>& from, std::vector<Step>& to, bool undoing, TextPos* caret) {
  if (from.empty()) return false;
  // All trailing steps with the last step's group are taken, newest first, so they undo in reverse
  // order.
  const uint64_t group = from.back().group;
  replaying_ = true;
  std::vector<Step> moved;
  while (!from.empty() && from.back().group == group) {
    Step step = std::move(from.back());
    from.pop_back();
    // Undoing an insert erases it; undoing an erase inserts it back (redo does the opposite).
    if (step.insert == undoing) {
      RawErase(step.at, step.end);
      if (caret) *caret = step.at;
    } else {
      const TextPos end = RawInsert(step.at, step.text);
      if (caret) *caret = end;
    }
    moved.push_back(std::move(step));
  }
  replaying_ = false;
  // Steps land on the other stack in the order popped, so its back is the oldest step of the group
  // and a redo replays the group in its first order.
  for (Step& step : moved) to.push_back(std::move(step));
  // After any undo or redo the text counts as modified, even when it matches the saved text.
  modified_ = true;
  return true;
}

bool Document::Undo(TextPos* caret) { return Replay(undo_, redo_, true, caret); }
bool Document::Redo(TextPos* caret) { return Replay(redo_, undo_, false, caret); }

void Document::ClearUndo() {
  undo_.clear();
  redo_.clear();
}

int Document::AddListener(Listener listener) {
  listeners_.emplace_back(next_listener_, std::move(listener));
  // Ids start at 1 and are never reused.
  return next_listener_++;
}

void Document::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Document::Notify(const LineChange& change) {
  // Listeners are called in the order they were added.
  for (auto& [id, listener] : listeners_) listener(change);
}

}  // namespace karvo::edit
