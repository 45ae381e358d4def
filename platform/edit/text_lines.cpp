// The line store of the editing control (see text_lines.h).
#include "platform/edit/text_lines.h"

#include "platform/text/byte_search.h"

namespace karvo::edit {

TextLines::TextLines() { index_.push_back(Entry{}); }

std::string_view TextLines::Line(size_t i) const {
  const Entry& e = index_[i];
  if (e.owned) return owned_[e.at];
  return std::string_view(buffer_.data() + e.at, e.length);
}

void TextLines::Assign(std::string bytes) {
  // The index is built aside: when memory runs out the old text stays as it was.
  Index index;
  const std::string_view text = bytes;
  const size_t n = text.size();
  // Lines of fewer than 32 bytes on average make the index grow once or twice; the pages of a
  // reservation that is never filled cost nothing.
  index.Reserve(n / 32 + 1);
  LineWalk walk(text);
  for (LineSpan line; walk.Next(line);)
    index.Add(line.begin, line.end - line.begin, LineEndOf(text.substr(line.end, line.next - line.end)));
  // A text that ends with a line end has an empty last line.
  if (n == 0 || text.back() == '\n' || text.back() == '\r') index.Add(n, 0, LineEnd::kNone);
  Assign(std::move(bytes), std::move(index));
}

void TextLines::Assign(std::string bytes, Index index) {
  if (!Covers(bytes, index)) return Assign(std::move(bytes));
  buffer_ = std::move(bytes);
  index_ = std::move(index.entries_);
  owned_.clear();
  free_owned_.clear();
}

// The first line starts the bytes and the last, the only one without a line end, finishes them. The
// lines between are the reader's word: looking at each again would be the second pass it spares.
bool TextLines::Covers(std::string_view bytes, const Index& index) {
  const std::vector<Entry>& lines = index.entries_;
  if (lines.empty() || lines.front().at != 0) return false;
  const Entry& last = lines.back();
  return last.end == static_cast<uint8_t>(LineEnd::kNone) && !last.owned && last.at + last.length == bytes.size();
}

std::string_view LineEndBytes(LineEnd end) {
  switch (end) {
    case LineEnd::kCrLf: return "\r\n";
    case LineEnd::kLf: return "\n";
    case LineEnd::kCr: return "\r";
    case LineEnd::kNone: break;
  }
  return {};
}

LineEnd LineEndOf(std::string_view bytes) {
  if (bytes.empty()) return LineEnd::kNone;
  if (bytes.size() == 2) return LineEnd::kCrLf;
  return bytes.front() == '\n' ? LineEnd::kLf : LineEnd::kCr;
}

size_t TextLines::ByteSize() const {
  size_t total = 0;
  for (size_t i = 0; i < index_.size(); ++i) total += Line(i).size() + LineEndBytes(EndOf(i)).size();
  return total;
}

std::string TextLines::Serialize() const {
  std::string out;
  out.reserve(ByteSize());
  for (size_t i = 0; i < index_.size(); ++i) {
    out += Line(i);
    out += LineEndBytes(EndOf(i));
  }
  return out;
}

uint64_t TextLines::Own(std::string_view view) {
  std::string bytes(view);  // `view` may point into a string that is about to move
  if (!free_owned_.empty()) {
    const uint64_t slot = free_owned_.back();
    free_owned_.pop_back();
    owned_[slot] = std::move(bytes);
    return slot;
  }
  owned_.push_back(std::move(bytes));
  return owned_.size() - 1;
}

void TextLines::SetLine(size_t i, std::string_view bytes) {
  Entry& e = index_[i];
  if (e.owned) {
    owned_[e.at] = std::string(bytes);
  } else {
    e.at = Own(bytes);
    e.owned = true;
  }
}

void TextLines::InsertLine(size_t i, std::string_view bytes, LineEnd end) {
  Entry e;
  e.end = static_cast<uint8_t>(end);
  e.at = Own(bytes);
  e.owned = true;
  index_.insert(index_.begin() + static_cast<std::ptrdiff_t>(i), e);
}

void TextLines::EraseLines(size_t first, size_t count) {
  for (size_t i = first; i < first + count; ++i) {
    if (index_[i].owned) {
      owned_[index_[i].at].clear();
      owned_[index_[i].at].shrink_to_fit();
      free_owned_.push_back(index_[i].at);
    }
  }
  index_.erase(index_.begin() + static_cast<std::ptrdiff_t>(first),
               index_.begin() + static_cast<std::ptrdiff_t>(first + count));
  if (index_.empty()) index_.push_back(Entry{});
}

}  // namespace karvo::edit
