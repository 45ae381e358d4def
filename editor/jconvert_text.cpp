// Whole texts in Japanese character codes: line splitting, the file's code, block-wise decoding and
// encoding for saving.
#include "editor/jconvert_text.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/text/byte_search.h"

namespace karvo {
namespace {

// Bytes come from a ByteSource in blocks of this size and pass through a TextDecoder, whose
// LineSplitter joins lines across block boundaries and calls back OnRawLine. The first
// kFileCodeLines lines are held with their verdicts until the file's code is decided, or sooner
// once a line is EUC; each line is then converted to Shift-JIS once and handed on. Saving runs the
// other way: SaveCodeFor picks a code from the file's code, and EncodeLines joins the encoded
// lines with CR LF.
constexpr std::size_t kReadBlockSize = std::size_t{1} << 20;
// A line buffer that grew beyond this is given back once the line is handed over.
constexpr std::size_t kKeptLineCapacity = std::size_t{1} << 16;

// A buffer up to 64 KiB keeps its capacity so the next line reuses it; a larger one is freed so
// one huge line does not keep its memory.
void ClearLine(std::string& line) {
  if (line.capacity() > kKeptLineCapacity)
    std::string().swap(line);
  else
    line.clear();
}

}  // namespace

// Copies as much as fits and drops it from the view, so once the view is empty every call returns
// 0; this source never returns nullopt.
std::optional<std::size_t> MemoryByteSource::Read(std::span<char> buffer) {
  const std::size_t n = std::min(buffer.size(), bytes_.size());
  if (n > 0) std::memcpy(buffer.data(), bytes_.data(), n);
  bytes_.remove_prefix(n);
  return n;
}

void LineSplitter::Feed(std::string_view block) {
  const char* p = block.data();
  const char* const end = p + block.size();
  // An empty block leaves the flag set, so the LF may still arrive in a later block.
  if (after_cr_ && p != end) {
    if (*p == '\n') ++p;  // the second half of a CR LF split between two blocks
    after_cr_ = false;
  }
  if (p == end) return;
  const char* const base = p;
  LineBreakScanner breaks(std::string_view(p, static_cast<std::size_t>(end - p)));
  while (p != end) {
    const std::size_t at = breaks.NextFrom(static_cast<std::size_t>(p - base));
    const char* const brk = at == std::string_view::npos ? end : base + at;
    // No break in the rest of the block: the tail waits in partial_ for the next Feed or for
    // Finish.
    if (brk == end) {
      partial_.append(p, end);
      return;
    }
    // A line that lies wholly in this block goes out as a view into the block, without copying.
    if (partial_.empty()) {
      on_line_(std::string_view(p, static_cast<std::size_t>(brk - p)));
    } else {
      partial_.append(p, brk);
      on_line_(partial_);
      ClearLine(partial_);
    }
    p = brk + 1;
    // For "a\r" then "\nb", the first block yields "a" and sets after_cr_; the second skips the
    // LF, and "b" waits in partial_.
    if (*brk == '\r') {
      if (p == end)
        after_cr_ = true;
      else if (*p == '\n')
        ++p;
    }
  }
}

// partial_ goes out even when empty, which gives a text ending in a break its final empty line.
void LineSplitter::Finish() {
  on_line_(partial_);
  ClearLine(partial_);
  after_cr_ = false;
}

TextDecoder::TextDecoder(LineHandler on_line)
    : on_line_(std::move(on_line)), splitter_([this](std::string_view line) { OnRawLine(line); }) {}

void TextDecoder::OnRawLine(std::string_view line) {
  if (decided_) {
    Decode(line, file_code_ == ckEuc ? ckEuc : DetectLineCode(line));
    return;
  }
  const CodeKind line_code = DetectLineCode(line);
  file_code_ = NextFileCode(file_code_, line_code);
  held_.emplace_back(line);
  held_codes_.push_back(line_code);
  // Once EUC was seen, no later line can change the verdict.
  if (file_code_ == ckEuc || held_.size() == static_cast<std::size_t>(kFileCodeLines)) Decide();
}

void TextDecoder::Decide() {
  decided_ = true;
  // The held lines go out in their original order; Decode replaces each verdict with EUC when the
  // file is EUC.
  for (std::size_t i = 0; i < held_.size(); ++i) Decode(held_[i], held_codes_[i]);
  std::vector<std::string>().swap(held_);
  std::vector<CodeKind>().swap(held_codes_);
}

void TextDecoder::Decode(std::string_view line, CodeKind line_code) {
  const CodeKind from = file_code_ == ckEuc ? ckEuc : line_code;
  // Only JIS and EUC lines are converted.
  if (from != ckJis83 && from != ckJis78 && from != ckEuc) {
    on_line_(line);  // already Shift-JIS, or nothing to convert
    return;
  }
  converted_.clear();
  AppendConverted(line, from, ckSjis, converted_);
  on_line_(converted_);
  if (converted_.capacity() > kKeptLineCapacity) std::string().swap(converted_);
}

void TextDecoder::Finish() {
  splitter_.Finish();
  // A text with fewer than kFileCodeLines lines and no EUC line is decided only here.
  if (!decided_) Decide();
}

std::optional<CodeKind> DecodeText(ByteSource& source, const LineHandler& on_line) {
  TextDecoder decoder(on_line);
  const auto buffer = std::make_unique<char[]>(kReadBlockSize);
  for (;;) {
    const std::optional<std::size_t> got = source.Read(std::span<char>(buffer.get(), kReadBlockSize));
    if (!got) return std::nullopt;
    if (*got == 0) break;
    // The min keeps the view inside the buffer even if a source reports more than it was given.
    decoder.Feed(std::string_view(buffer.get(), std::min(*got, kReadBlockSize)));
  }
  decoder.Finish();
  return decoder.FileCode();
}

std::optional<DecodedText> DecodeText(ByteSource& source) {
  DecodedText text;
  const std::optional<CodeKind> code =
      DecodeText(source, [&text](std::string_view line) { text.lines.emplace_back(line); });
  if (!code) return std::nullopt;
  text.file_code = *code;
  return text;
}

DecodedText DecodeText(std::string_view bytes) {
  DecodedText text;
  TextDecoder decoder([&text](std::string_view line) { text.lines.emplace_back(line); });
  decoder.Feed(bytes);
  decoder.Finish();
  text.file_code = decoder.FileCode();
  return text;
}

SaveCode SaveCodeFor(CodeKind file_code) {
  if (file_code == ckJis83 || file_code == ckJis78) return SaveCode::kJis;
  if (file_code == ckEuc) return SaveCode::kEuc;
  return SaveCode::kSjis;
}

void AppendEncodedLine(std::string_view sjis_line, SaveCode code, std::string& out) {
  switch (code) {
    case SaveCode::kSjis: out.append(sjis_line); return;
    case SaveCode::kEuc: AppendSjisToEuc(sjis_line, out); return;
    case SaveCode::kJis: AppendSjisToJis(sjis_line, out); return;
  }
}

std::string EncodeLines(std::span<const std::string> sjis_lines, SaveCode code) {
  std::size_t total = 0;
  for (const std::string& line : sjis_lines) total += line.size() + 2;
  std::string out;
  // The 2 bytes per line cover the CR LF; for EUC and JIS a quarter more is reserved, and the
  // string still grows past that if needed.
  out.reserve(code == SaveCode::kSjis ? total : total + total / 4);
  for (std::size_t i = 0; i < sjis_lines.size(); ++i) {
    if (i > 0) out += "\r\n";
    AppendEncodedLine(sjis_lines[i], code, out);
  }
  return out;
}

}  // namespace karvo
