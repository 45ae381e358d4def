// Colouring of the text: each line is cut into spans of one kind (plain single-byte or double-byte text,
// comment, number, string, symbol, reserved word, URL, mail address, bracket span). A bracket span runs
// from a left bracket to the next matching right bracket, brackets included, and may cross lines; the
// state at each line start is cached and recomputed from the first changed line.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit/document.h"

namespace karvo::edit {

enum class TokenKind : uint8_t {
  kText,
  kDoubleByte,
  kComment,
  kNumber,
  kString,
  kSymbol,
  kReserved,
  kUrl,
  kMail,
  kBracket,
};

struct Span {
  size_t begin = 0;
  size_t end = 0;
  TokenKind kind = TokenKind::kText;
  int bracket = -1;  // index into the bracket list for kBracket
};

// The rules in the bytes of the text (Shift-JIS).
struct HighlightRules {
  struct Bracket {
    std::string left;
    std::string right;
  };
  std::vector<std::string> reserved_words;
  std::vector<Bracket> brackets;  // the longest matching left text wins, then the earlier pair
  char quotation = '\0';          // '\0': no strings
  std::string comment_prefix;     // comment up to the end of the line
  std::string hex_prefix;         // e.g. "$" or "0x"
  bool urls = true;
  bool mails = true;
  // The bytes a reserved word may start with (both cases): most positions need no word comparison.
  std::bitset<256> reserved_first;
  void IndexReservedWords();
};

// Cuts one line into spans. `state` is 0 or 1 + the index of the bracket still open at the line start;
// returns the state at the line end. `spans` may be null (state only).
int ClassifyLine(std::string_view line, int state, const HighlightRules& rules, std::vector<Span>* spans);

// A URL ("http://", "https://", "ftp://", "file://", "www.") or mail address that covers byte `pos`
// of `line`: returns false when there is none.
bool LinkAt(std::string_view line, size_t pos, const HighlightRules& rules, Span* link);

// The spans of the document's lines with the bracket state cached per line start.
class Highlighter {
 public:
  explicit Highlighter(Document& document);
  ~Highlighter();
  Highlighter(const Highlighter&) = delete;
  Highlighter& operator=(const Highlighter&) = delete;

  void SetRules(HighlightRules rules);
  const HighlightRules& rules() const { return rules_; }
  std::vector<Span> Spans(size_t line);
  int StateAt(size_t line);

 private:
  Document& document_;
  int listener_ = 0;
  HighlightRules rules_;
  std::vector<uint16_t> state_;  // state at each line start, right for lines below valid_
  size_t valid_ = 1;
};

}  // namespace karvo::edit
