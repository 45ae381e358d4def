// Text files as the text face loads and saves them: which code a file is in (UTF-8 or UTF-16 first, then
// the Japanese codes), its line-end style, the whole text decoded into Shift-JIS for the editing control,
// and the bytes to write back in a chosen save code.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "editor/jconvert.h"
#include "platform/edit/text_lines.h"

namespace karvo {

enum class UnicodeForm { kNone, kUtf8, kUtf16Le, kUtf16Be };
enum class TextLineEnd { kCrLf, kLf, kCr };

// The codes a text can be saved in ("保存文字コード").
enum class SaveForm { kSjis, kEuc, kJis, kUtf8, kUtf16 };

struct FileEncoding {
  CodeKind code = ckAscii;  // the Japanese code kind; ckAscii for Unicode files
  UnicodeForm unicode = UnicodeForm::kNone;
  bool bom = false;  // the file starts with a byte-order mark
  TextLineEnd line_end = TextLineEnd::kCrLf;
};

struct LoadedText {
  std::string sjis;  // the text in Shift-JIS, each line with the line end it had in the file
  // The lines of `sjis` where the decoder found them on its way; empty when it did not look for them.
  edit::TextLines::Index lines;
  FileEncoding encoding;
  // False when a Unicode file holds characters that Shift-JIS cannot express (the text then has '?'
  // for them and must not be saved over the file).
  bool lossless = true;
};

// The line-end style of a text: that of its first line break, CR LF when it has none.
TextLineEnd DetectLineEnd(std::string_view bytes);
std::string_view LineEndText(TextLineEnd end);

// UTF-16 by its byte-order mark; UTF-8 by its mark, or without one when the whole text is well-formed
// UTF-8 and holds at least one character beyond ASCII. kNone otherwise.
UnicodeForm DetectUnicode(std::string_view bytes, bool& bom);

// Decides a Japanese text's code and decodes it into Shift-JIS, keeping each line's own line end. The
// first kFileCodeLines lines decide (when they hold no 8-bit text, the kFileCodeLines lines from the
// first one that does); a text still undecided between EUC-JP and Shift-JIS is EUC-JP when all of its
// 8-bit bytes form EUC-JP characters. An EUC-JP text is decoded wholly as EUC-JP; any other text line
// by line, each JIS or EUC-JP line converted into Shift-JIS and the rest left as it is.
struct DecodedJapanese {
  std::string sjis;
  CodeKind code = ckAscii;
  edit::TextLines::Index lines;  // the lines of `sjis`, found on the way
};
DecodedJapanese DecodeJapanese(std::string bytes);

// The whole file: Unicode forms first, then the Japanese codes.
LoadedText DecodeTextFile(std::string bytes);

// Decodes a file while it is still being read. The reader fills a buffer from its start and tells how far
// it got; once the file's code is known, the whole lines read by then are decoded at once (over the bytes
// read, in place), so that little is left when the last bytes land. A file that may still be Unicode
// waits for its end.
class TextFileDecoder {
 public:
  // `data` is the buffer being filled, with room for the `size` bytes the file is expected to hold.
  TextFileDecoder(char* data, std::size_t size);
  ~TextFileDecoder();
  TextFileDecoder(const TextFileDecoder&) = delete;
  TextFileDecoder& operator=(const TextFileDecoder&) = delete;

  // The bytes [0, filled) of the buffer are read; `filled` never goes back.
  void Advance(std::size_t filled);
  // Everything is read: `bytes` holds the buffer's bytes as the last Advance left them, followed by the
  // rest of the file (the buffer itself, moved). Gives what DecodeTextFile gives for the file as read.
  LoadedText Finish(std::string bytes);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// The text read as `form` whatever it looks like ("エンコード"): Shift-JIS as it is, EUC-JP and JIS line by
// line, UTF-8 and UTF-16 (little-endian unless marked big-endian) without their marks.
LoadedText DecodeTextAs(std::string bytes, SaveForm form);

// The save form that matches a loaded file.
SaveForm SaveFormFor(const FileEncoding& encoding);

// Receives the text's lines one after another (Shift-JIS, without line ends); answers false after the
// last one.
using LineSource = std::function<bool(std::string& line)>;

struct SaveOptions {
  SaveForm form = SaveForm::kSjis;
  TextLineEnd line_end = TextLineEnd::kCrLf;
  bool bom = false;         // UTF-8 only; UTF-16 always gets its mark
  bool big_endian = false;  // UTF-16
};

// The bytes to write: each line encoded in the save form, the lines joined with the line end.
std::string EncodeTextFile(const LineSource& lines, const SaveOptions& options);

}  // namespace karvo
