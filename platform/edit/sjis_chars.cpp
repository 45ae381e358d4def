// Shift-JIS character boundaries and folding (see sjis_chars.h).
#include "platform/edit/sjis_chars.h"

#include <array>

namespace karvo::edit {

// Walks whole characters from the line's start until one runs past pos, and returns that
// character's start. For 'a', a two-byte character and 'b', pos 2 (the trail byte) gives 1. A pos
// at or past the end returns the line size, which also keeps the loop inside the line.
size_t CharStartAt(std::string_view line, size_t pos) {
  if (pos >= line.size()) return line.size();
  size_t i = 0;
  while (true) {
    const size_t next = i + CharLength(line, i);
    if (next > pos) return i;
    i = next;
  }
}

size_t PrevCharStart(std::string_view line, size_t pos) {
  if (pos == 0) return 0;
  if (pos > line.size()) pos = line.size();
  size_t i = 0;
  size_t prev = 0;
  // Keeps the start of the last character that begins before pos, so a pos inside a double-byte
  // character gives that character's own start.
  while (i < pos) {
    prev = i;
    i += CharLength(line, i);
  }
  return prev;
}

size_t DisplayColumn(std::string_view line, size_t byte_pos, size_t tab_width) {
  size_t column = 0;
  // A byte_pos inside a double-byte character still counts all of that character.
  for (size_t i = 0; i < byte_pos && i < line.size();) {
    if (line[i] == '\t' && tab_width > 0) {
      // A tab runs to the next multiple of tab_width: at column 1 with width 4 it adds 3. With a
      // width of 0 a tab is one column, like any single byte.
      column += tab_width - column % tab_width;
      ++i;
    } else {
      const size_t n = CharLength(line, i);
      column += n;
      i += n;
    }
  }
  return column;
}

size_t ByteAtColumn(std::string_view line, size_t column, size_t tab_width) {
  size_t at = 0;
  size_t i = 0;
  while (i < line.size()) {
    const size_t width = (line[i] == '\t' && tab_width > 0) ? tab_width - at % tab_width : CharLength(line, i);
    // Gives the first character whose columns run past column, so a column inside a tab or a
    // double-byte character gives its start. For "\tab" with width 4, column 2 gives 0 and column
    // 5 gives 2.
    if (at + width > column) return i;
    at += width;
    i += CharLength(line, i);
  }
  return line.size();
}

CharClass ClassOf(std::string_view line, size_t pos) {
  // pos must lie inside the line, because it is read before any check.
  const auto c = static_cast<unsigned char>(line[pos]);
  if (CharLength(line, pos) == 2) {
    const uint32_t code = CharCode(line, pos);
    if (code == 0x8140) return CharClass::kBlank;  // ideographic space
    if (code >= 0x8340 && code <= 0x8396) return CharClass::kKatakana;
    return CharClass::kDoubleByte;
  }
  if (c == ' ' || c == '\t') return CharClass::kBlank;
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return CharClass::kWord;
  // A lone lead byte at the line end falls through to kSymbol, and so do the single bytes
  // 0xA1..0xA5.
  if (c >= 0xA6 && c <= 0xDF) return CharClass::kKatakana;
  return CharClass::kSymbol;
}

namespace {

// Full-width forms of the half-width katakana 0xA1..0xDF, in Shift-JIS.
constexpr std::array<uint16_t, 63> kFullWidthKana = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385,
    0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E, 0x8350, 0x8352,
    0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384,
    0x8386, 0x8388, 0x8389, 0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B};

// Full-width ASCII symbols in Shift-JIS, indexed by the ASCII code - 0x20 (0 where none exists).
constexpr std::array<uint16_t, 95> kFullWidthAscii = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C,
    0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, 0x8257, 0x8258, 0x8146, 0x8147,
    0x8183, 0x8181, 0x8184, 0x8148, 0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266, 0x8267, 0x8268,
    0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E, 0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151, 0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285,
    0x8286, 0x8287, 0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293,
    0x8294, 0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8160};

uint32_t HalfWidthOf(uint32_t code) {
  // Single-byte codes return at once, so the zero entries of the symbol table can never match. A
  // hit at index i gives 0x20 + i or 0xA1 + i, and any other code is left as it is.
  if (code < 0x100) return code;
  for (size_t i = 0; i < kFullWidthAscii.size(); ++i)
    if (kFullWidthAscii[i] == code) return static_cast<uint32_t>(0x20 + i);
  for (size_t i = 0; i < kFullWidthKana.size(); ++i)
    if (kFullWidthKana[i] == code) return static_cast<uint32_t>(0xA1 + i);
  return code;
}

}  // namespace

uint32_t FoldChar(uint32_t code, bool ignore_case, bool ignore_width) {
  // All codes in both tables lie in 0x8140..0x8396, so other codes skip the lookup. Width folds
  // before case, so a full-width capital becomes a half-width one and is then lowered.
  if (ignore_width && code >= 0x8140 && code <= 0x8396) code = HalfWidthOf(code);
  if (ignore_case && code >= 'A' && code <= 'Z') code += 'a' - 'A';
  return code;
}

}  // namespace karvo::edit
