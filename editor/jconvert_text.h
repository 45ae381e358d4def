// Whole texts in Japanese character codes: splitting into lines, deciding a file's code, decoding
// into Shift-JIS lines block by block, and encoding Shift-JIS lines for saving.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/jconvert.h"

namespace karvo {

// Where a text's bytes come from, block by block: a file, a pipe, memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills the front of `buffer`: the number of bytes read, 0 at the end, nullopt when reading failed.
  virtual std::optional<std::size_t> Read(std::span<char> buffer) = 0;
};

// Bytes already in memory.
class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(std::string_view bytes) : bytes_(bytes) {}
  std::optional<std::size_t> Read(std::span<char> buffer) override;

 private:
  std::string_view bytes_;
};

// Receives one line, without its line break. The view is valid only during the call.
using LineHandler = std::function<void(std::string_view line)>;

// Splits a text fed in blocks of any size into lines at CR, LF or CR LF; a CR LF pair split between
// two blocks is one break. The text after the last break is the last line, so a text ending in a
// break ends with an empty line and an empty text is one empty line: joining the lines with CR LF
// gives back a CR LF text byte for byte.
class LineSplitter {
 public:
  explicit LineSplitter(LineHandler on_line) : on_line_(std::move(on_line)) {}
  void Feed(std::string_view block);
  // Hands over the last line; call once, after the last block.
  void Finish();

 private:
  LineHandler on_line_;
  std::string partial_;  // the start of a line that goes on in the next block
  bool after_cr_ = false;
};

// Decodes a text fed in blocks into Shift-JIS lines, each line converted exactly once. The first
// kFileCodeLines lines decide the file's code; they are held back (undecoded) until it is known (at
// once when a line is EUC), the rest goes to the handler as it arrives. An EUC file is decoded wholly as EUC; any other
// file line by line, each line by its own verdict (JIS and EUC lines become Shift-JIS, the rest stays as it is).
class TextDecoder {
 public:
  explicit TextDecoder(LineHandler on_line);
  TextDecoder(const TextDecoder&) = delete;  // the splitter calls back into this object
  TextDecoder& operator=(const TextDecoder&) = delete;
  void Feed(std::string_view block) { splitter_.Feed(block); }
  // Hands over every line still held back; call once, after the last block.
  void Finish();
  // The file's code; final once Finish was called.
  CodeKind FileCode() const { return file_code_; }

 private:
  void OnRawLine(std::string_view line);
  void Decide();
  void Decode(std::string_view line, CodeKind line_code);

  LineHandler on_line_;
  LineSplitter splitter_;
  CodeKind file_code_ = ckAscii;
  bool decided_ = false;
  std::vector<std::string> held_;     // the deciding lines, raw
  std::vector<CodeKind> held_codes_;  // and their verdicts
  std::string converted_;             // reused for every converted line
};

// Reads `source` to its end in blocks and decodes it; returns the file's code, or nullopt when a
// read failed (the lines handed over until then are incomplete).
std::optional<CodeKind> DecodeText(ByteSource& source, const LineHandler& on_line);

struct DecodedText {
  std::vector<std::string> lines;  // Shift-JIS
  CodeKind file_code = ckAscii;
};
// The whole text in memory, for callers that keep every line anyway.
std::optional<DecodedText> DecodeText(ByteSource& source);
DecodedText DecodeText(std::string_view bytes);

// The codes a text can be saved in.
enum class SaveCode { kSjis, kEuc, kJis };

// The save code that matches a file's code: JIS for JIS files, EUC for EUC files, Shift-JIS otherwise.
SaveCode SaveCodeFor(CodeKind file_code);

// Appends one Shift-JIS line encoded in `code` (no line break).
void AppendEncodedLine(std::string_view sjis_line, SaveCode code, std::string& out);

// The bytes to save: each Shift-JIS line encoded in `code`, the lines joined with CR LF.
std::string EncodeLines(std::span<const std::string> sjis_lines, SaveCode code);

}  // namespace karvo
