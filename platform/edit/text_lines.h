// The lines of the editing control: Shift-JIS bytes, each with the line end it was read with. A loaded
// file stays in one buffer with an index of line starts, so a file of a hundred megabytes opens without
// a string per line; an edited line moves into a string of its own. Saving an unedited text gives back
// the loaded bytes exactly, invalid Shift-JIS and mixed line ends included.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace karvo::edit {

enum class LineEnd : uint8_t { kNone, kCrLf, kLf, kCr };
std::string_view LineEndBytes(LineEnd end);
// The line end that `bytes` ("\r\n", "\n", "\r" or none) are.
LineEnd LineEndOf(std::string_view bytes);

class TextLines {
 private:
  // A line is either a slice of the loaded buffer (`at` is its offset) or an owned string (`at` is its
  // slot in owned_). Sixteen bytes, so the index of a large file stays small.
  struct Entry {
    uint64_t at = 0;
    uint32_t length = 0;
    uint8_t end = 0;
    bool owned = false;
  };

 public:
  // The lines of a text as a reader finds them while it goes through the text once anyway (a decoder):
  // loading a large text then needs no second pass to split it.
  class Index {
   public:
    void Reserve(size_t lines) { entries_.reserve(lines); }
    // The next line: `length` bytes at `at`, followed by its line end (kNone only for the last line).
    void Add(size_t at, size_t length, LineEnd end) {
      entries_.push_back(Entry{at, static_cast<uint32_t>(length), static_cast<uint8_t>(end), false});
    }
    size_t size() const { return entries_.size(); }
    // The lines of another part of the text, which starts `offset` bytes into this one's text.
    void Append(const Index& other, size_t offset) {
      entries_.reserve(entries_.size() + other.entries_.size());
      for (Entry e : other.entries_) {
        e.at += offset;
        entries_.push_back(e);
      }
    }

   private:
    friend class TextLines;
    std::vector<Entry> entries_;
  };

  TextLines();

  // The text always has at least one line; only the last line has no line end.
  size_t size() const { return index_.size(); }
  std::string_view Line(size_t i) const;
  LineEnd EndOf(size_t i) const { return static_cast<LineEnd>(index_[i].end); }

  // Replaces everything with `bytes`, split at CR LF, LF or CR.
  void Assign(std::string bytes);
  // The same with the lines already found. An index whose first and last lines do not start and finish
  // the bytes is not used: the bytes are split again.
  void Assign(std::string bytes, Index index);
  // The whole text; lines keep their own line end, new ones get CR LF.
  std::string Serialize() const;
  size_t ByteSize() const;

  void SetLine(size_t i, std::string_view bytes);
  // Inserts a line before `i` (i == size() appends) ending in `end`.
  void InsertLine(size_t i, std::string_view bytes, LineEnd end);
  void EraseLines(size_t first, size_t count);
  void SetEnd(size_t i, LineEnd end) { index_[i].end = static_cast<uint8_t>(end); }

 private:
  static bool Covers(std::string_view bytes, const Index& index);
  uint64_t Own(std::string_view bytes);

  std::string buffer_;
  std::vector<Entry> index_;
  std::vector<std::string> owned_;
  std::vector<uint64_t> free_owned_;
};

}  // namespace karvo::edit
