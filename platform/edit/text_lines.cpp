// The line store of the editing control (see text_lines.h).
#include "platform/edit/text_lines.h"

#include <cstring>

namespace karvo::edit {

TextLines::TextLines() { index_.push_back(Entry{}); }

std::string_view TextLines::Line(size_t i) const {
  const Entry& e = index_[i];
  if (e.owned) return owned_[e.at];
  return std::string_view(buffer_.data() + e.at, e.length);
}

void TextLines::Assign(std::string bytes) {
  // The index is built aside: when memory runs out the old text stays as it was.
  std::vector<Entry> index;
  const char* const base = bytes.data();
  const size_t n = bytes.size();
  // Counting the line feeds first sizes the index exactly: no second copy of it while it grows.
  size_t breaks = 0;
  for (const char* p = base; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(base + n - p))));
       ++p)
    ++breaks;
  index.reserve(breaks + 1);
  size_t start = 0;
  size_t lf = 0;  // the next line feed at or after `start` (n when none); found once per feed
  bool lf_known = false;
  while (true) {
    if (!lf_known || lf < start) {
      const void* hit = n > start ? std::memchr(base + start, '\n', n - start) : nullptr;
      lf = hit ? static_cast<size_t>(static_cast<const char*>(hit) - base) : n;
      lf_known = true;
    }
    // A carriage return alone is rare: look for one only before the line feed.
    const void* cr_hit = lf > start ? std::memchr(base + start, '\r', lf - start) : nullptr;
    Entry e;
    e.at = start;
    if (cr_hit) {
      const size_t pos = static_cast<size_t>(static_cast<const char*>(cr_hit) - base);
      const bool pair = pos + 1 < n && base[pos + 1] == '\n';
      e.end = static_cast<uint8_t>(pair ? LineEnd::kCrLf : LineEnd::kCr);
      e.length = static_cast<uint32_t>(pos - start);
      index.push_back(e);
      start = pos + (pair ? 2 : 1);
    } else if (lf < n) {
      e.end = static_cast<uint8_t>(LineEnd::kLf);
      e.length = static_cast<uint32_t>(lf - start);
      index.push_back(e);
      start = lf + 1;
    } else {
      e.length = static_cast<uint32_t>(n - start);
      index.push_back(e);
      break;
    }
  }
  buffer_ = std::move(bytes);
  index_ = std::move(index);
  owned_.clear();
  free_owned_.clear();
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
