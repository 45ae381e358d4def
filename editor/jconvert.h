// Japanese character codes of text lines: detecting Shift-JIS, EUC-JP and JIS (ISO-2022-JP style) and
// converting a line between them. Lines are byte strings without their line break.
#pragma once

#include <string>
#include <string_view>

namespace karvo {

// The code kind of a line or a file; the values are stored in the editor state and shown in menus.
enum CodeKind : int {
  ckAscii = 0,   // nothing beyond 7-bit text was seen
  ckBinary = 1,  // a byte below 8 or the byte 255 was seen
  ckJis83 = 2,   // JIS with the kanji-in escape ESC "$" "B"
  ckJis78 = 3,   // JIS with the kanji-in escape ESC "$" "@"
  ckEuc = 4,     // EUC-JP
  ckSjis = 5,    // Shift-JIS
  ckUnsure = 6,  // 8-bit text that fits both EUC-JP and Shift-JIS so far
};

// Judges one line. The last byte is never examined as the first byte of a character, so a one-byte
// line is always ckAscii.
CodeKind DetectLineCode(std::string_view line);

// The file's code after one more line: the last non-zero verdict wins, except that once EUC has been
// seen the file stays EUC. Start with ckAscii and feed the verdicts of the first lines.
CodeKind NextFileCode(CodeKind so_far, CodeKind line_code);

// How many leading lines decide a file's code.
inline constexpr int kFileCodeLines = 100;

// The six line conversions, appending to `out`. JIS output starts each kanji run with ESC "$" "B"
// and ends it with ESC "(" "J". In Shift-JIS or EUC-JP input, a byte sequence that is no character
// (or one the target cannot express) becomes the geta mark "〓"; JIS input is read as escapes and
// byte pairs, and a stray byte in kanji mode is copied.
void AppendJisToSjis(std::string_view line, std::string& out);
void AppendJisToEuc(std::string_view line, std::string& out);
void AppendEucToSjis(std::string_view line, std::string& out);
void AppendSjisToEuc(std::string_view line, std::string& out);
void AppendSjisToJis(std::string_view line, std::string& out);
void AppendEucToJis(std::string_view line, std::string& out);

std::string JisToSjis(std::string_view line);
std::string JisToEuc(std::string_view line);
std::string EucToSjis(std::string_view line);
std::string SjisToEuc(std::string_view line);
std::string SjisToJis(std::string_view line);
std::string EucToJis(std::string_view line);

// Converts a line known to be in code `from` into code `to` (ckJis83 or ckJis78 for JIS, ckEuc,
// ckSjis). Any other pair, or the same code on both sides, copies the line unchanged. Appends to `out`.
void AppendConverted(std::string_view line, CodeKind from, CodeKind to, std::string& out);

// Converts a line by its own verdict into `target` (ckJis83, ckEuc or ckSjis): ASCII, binary and
// unsure lines, lines already in the target and any other target leave the line unchanged.
std::string ConvertLine(std::string_view line, CodeKind target);

// The JIS X 0208 row and cell (each 0x21..0x7E) of a Shift-JIS double-byte character; false when the
// pair is not one (a bad lead or trail byte, or a lead byte beyond the JIS X 0208 rows).
bool SjisPairToJis(unsigned char lead, unsigned char trail, unsigned char& row, unsigned char& cell);
// The Shift-JIS pair of a JIS X 0208 row and cell (each 0x21..0x7E).
void JisPairToSjis(unsigned char row, unsigned char cell, unsigned char& lead, unsigned char& trail);

}  // namespace karvo
