// Shift-JIS character boundaries inside one line of bytes: the editing control keeps lines as bytes,
// and every caret move and edit goes through these so that it never splits a double-byte character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace karvo::edit {

inline bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Bytes taken by the character at `pos`: 2 for a lead byte with a byte after it, else 1. A lead byte
// at the end of the line (a broken file) is a character of its own.
inline size_t CharLength(std::string_view line, size_t pos) {
  return (pos + 1 < line.size() && IsLeadByte(static_cast<unsigned char>(line[pos]))) ? 2 : 1;
}

// The start of the character that holds byte `pos` (pos itself when it starts one). Trail bytes share
// values with lead and single bytes, so the scan starts at the line's beginning.
size_t CharStartAt(std::string_view line, size_t pos);
// The start of the character before `pos` (0 at the start).
size_t PrevCharStart(std::string_view line, size_t pos);
inline size_t NextCharStart(std::string_view line, size_t pos) {
  return pos >= line.size() ? line.size() : pos + CharLength(line, pos);
}

// Screen columns: a single byte takes one, a double-byte character two, a tab runs to the next stop.
size_t DisplayColumn(std::string_view line, size_t byte_pos, size_t tab_width);
// The character start whose column is nearest at or before `column` (end of line when beyond it).
size_t ByteAtColumn(std::string_view line, size_t column, size_t tab_width);

// Word characters for word moves, double-click selection and whole-word search: ASCII letters, digits
// and underscore; every double-byte character is a word character of its own class.
enum class CharClass : uint8_t { kBlank, kWord, kSymbol, kDoubleByte, kKatakana };
CharClass ClassOf(std::string_view line, size_t pos);

// The character as one number for comparisons: a single byte is its value, a pair is lead*256+trail.
inline uint32_t CharCode(std::string_view line, size_t pos) {
  const auto b = static_cast<unsigned char>(line[pos]);
  return CharLength(line, pos) == 2 ? (b << 8 | static_cast<unsigned char>(line[pos + 1])) : b;
}

// Comparison key for find: `ignore_case` folds ASCII letters, `ignore_width` maps full-width letters,
// digits, symbols and katakana to their half-width forms.
uint32_t FoldChar(uint32_t code, bool ignore_case, bool ignore_width);

}  // namespace karvo::edit
