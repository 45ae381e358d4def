// Colouring spans (see highlight.h).
#include "platform/edit/highlight.h"

#include <algorithm>
#include <cstring>

#include "platform/edit/sjis_chars.h"

namespace karvo::edit {
namespace {

// Maps only ASCII capitals; bytes of double-byte characters are left unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithAt(std::string_view line, size_t pos, std::string_view text) {
  // An empty text never matches, so an empty comment prefix, hex prefix or bracket text is never
  // found. `pos` must not be past the line end.
  return !text.empty() && line.size() - pos >= text.size() && line.compare(pos, text.size(), text) == 0;
}

// Letters compare without case; double-byte characters (whose trail bytes may look like letters) exactly.
bool StartsWithNoCase(std::string_view line, size_t pos, std::string_view text) {
  if (text.empty() || line.size() - pos < text.size()) return false;
  for (size_t i = 0; i < text.size();) {
    // The character length is taken from the pattern, so at a double-byte character both bytes
    // must match exactly.
    if (CharLength(text, i) == 2) {
      if (line.compare(pos + i, 2, text.substr(i, 2)) != 0) return false;
      i += 2;
    } else {
      if (Lower(line[pos + i]) != Lower(text[i])) return false;
      ++i;
    }
  }
  return true;
}

// ASCII letters, digits and underscore only; bytes of 0x80 and up are never word bytes.
bool IsWordByte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'f'); }
bool IsSymbol(char c) {
  // Printable ASCII that is not a word byte. Space and control bytes are not symbols.
  const auto u = static_cast<unsigned char>(c);
  return u > 0x20 && u < 0x7F && !IsWordByte(c);
}
bool IsUrlByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > 0x20 && u < 0x7F && !std::strchr("<>\"{}|\\^`", c);
}
// The `c &&` keeps '\0' out, since strchr also finds the terminating zero.
bool IsMailLocalByte(char c) { return IsWordByte(c) || (c && std::strchr(".-+%", c)); }
bool IsMailDomainByte(char c) { return IsWordByte(c) || c == '.' || c == '-'; }

// The end of the character run starting at `pos` that the right bracket `right` closes; npos if none.
size_t FindRight(std::string_view line, size_t pos, std::string_view right) {
  // Steps whole characters so a right text is matched only at a character start, never at a trail
  // byte. The result is the byte after the right text.
  for (size_t i = pos; i < line.size(); i += CharLength(line, i))
    if (StartsWithAt(line, i, right)) return i + right.size();
  return std::string_view::npos;
}

size_t UrlEnd(std::string_view line, size_t pos) {
  static constexpr std::string_view kPrefixes[] = {"http://", "https://", "ftp://", "file://", "www."};
  for (std::string_view prefix : kPrefixes) {
    if (!StartsWithNoCase(line, pos, prefix)) continue;
    size_t end = pos + prefix.size();
    while (end < line.size() && IsUrlByte(line[end])) ++end;
    // A sentence's closing punctuation is not part of the address.
    while (end > pos + prefix.size() && std::strchr(".,;:)!?'", line[end - 1])) --end;
    return end > pos + prefix.size() ? end : std::string_view::npos;
  }
  return std::string_view::npos;
}

// A mail address starting at `pos` (which starts a run of local-part bytes): its end, or npos.
size_t MailEnd(std::string_view line, size_t pos) {
  size_t at = pos;
  while (at < line.size() && IsMailLocalByte(line[at])) ++at;
  // The local part must be non-empty and directly followed by '@'.
  if (at == pos || at >= line.size() || line[at] != '@') return std::string_view::npos;
  size_t end = at + 1;
  bool dot = false;
  while (end < line.size() && IsMailDomainByte(line[end])) dot |= line[end++] == '.';
  while (end > at + 1 && line[end - 1] == '.') --end;
  const std::string_view domain = line.substr(at + 1, end - at - 1);
  if (!dot || domain.empty() || domain.find('.') == std::string_view::npos) return std::string_view::npos;
  return end;
}

// The longest reserved word at `pos`; ASCII words compare without case and need word edges.
size_t ReservedEnd(std::string_view line, size_t pos, bool after_word, const std::vector<std::string>& words) {
  // A word starting with a word byte cannot start right after one, and a word ending with a word
  // byte cannot be followed by one. Symbol words such as ":=" need no edges. Among matches the
  // longest wins, so "endif" beats "end" at "endif".
  size_t best = std::string_view::npos;
  for (const std::string& w : words) {
    // An empty word never matches here, so front and back below always have a byte.
    if (!StartsWithNoCase(line, pos, w)) continue;
    if (IsWordByte(w.front()) && after_word) continue;
    const size_t end = pos + w.size();
    if (IsWordByte(w.back()) && end < line.size() && IsWordByte(line[end])) continue;
    if (best == std::string_view::npos || end > best) best = end;
  }
  return best;
}

int BracketAt(std::string_view line, size_t pos, const HighlightRules& rules) {
  int best = -1;
  for (size_t k = 0; k < rules.brackets.size(); ++k) {
    const HighlightRules::Bracket& b = rules.brackets[k];
    if (b.right.empty() || !StartsWithAt(line, pos, b.left)) continue;
    // Only a strictly longer left text replaces the best, so among equal lengths the earlier pair
    // stays. Pairs with an empty right text are never opened.
    if (best < 0 || b.left.size() > rules.brackets[static_cast<size_t>(best)].left.size()) best = static_cast<int>(k);
  }
  return best;
}

// Adjacent spans of the same kind and bracket are merged, so a run of plain letters becomes one
// kText span. Empty spans are dropped, and with a null vector nothing is collected.
class SpanSink {
 public:
  explicit SpanSink(std::vector<Span>* out) : out_(out) {}
  void Add(size_t begin, size_t end, TokenKind kind, int bracket = -1) {
    if (!out_ || end <= begin) return;
    if (!out_->empty()) {
      Span& last = out_->back();
      if (last.kind == kind && last.bracket == bracket && last.end == begin) {
        last.end = end;
        return;
      }
    }
    out_->push_back({begin, end, kind, bracket});
  }

 private:
  std::vector<Span>* out_;
};

}  // namespace

int ClassifyLine(std::string_view line, int state, const HighlightRules& rules, std::vector<Span>* spans) {
  SpanSink sink(spans);
  if (spans) spans->clear();
  size_t pos = 0;
  // A state that names no bracket of these rules is treated as 0.
  if (state > 0 && static_cast<size_t>(state) <= rules.brackets.size()) {
    const int k = state - 1;
    // Inside an open bracket the search starts at column 0. With no right text the whole line is
    // the bracket span and the state carries on unchanged.
    const size_t end = FindRight(line, 0, rules.brackets[static_cast<size_t>(k)].right);
    if (end == std::string_view::npos) {
      sink.Add(0, line.size(), TokenKind::kBracket, k);
      return state;
    }
    sink.Add(0, end, TokenKind::kBracket, k);
    pos = end;
  }
  bool after_word = false;
  while (pos < line.size()) {
    const char c = line[pos];
    const size_t n = CharLength(line, pos);
    // Brackets first: the longest left text that starts here, the earlier pair among equals.
    const int bracket = BracketAt(line, pos, rules);
    if (bracket >= 0) {
      const HighlightRules::Bracket& b = rules.brackets[static_cast<size_t>(bracket)];
      // The right text is looked for after the left text, so a pair whose left and right are the
      // same does not close on its own left.
      const size_t end = FindRight(line, pos + b.left.size(), b.right);
      if (end == std::string_view::npos) {
        sink.Add(pos, line.size(), TokenKind::kBracket, bracket);
        // The line ends inside this bracket, so the returned state is the index plus one, for
        // example 3 for bracket 2.
        return bracket + 1;
      }
      sink.Add(pos, end, TokenKind::kBracket, bracket);
      pos = end;
      after_word = false;
      continue;
    }
    // The comment runs to the line end and ends any bracket state. Brackets are tried first, so a
    // left bracket at the same position wins.
    if (StartsWithAt(line, pos, rules.comment_prefix)) {
      sink.Add(pos, line.size(), TokenKind::kComment);
      return 0;
    }
    if (rules.quotation != '\0' && c == rules.quotation) {
      // The string runs to the next quotation byte, stepping whole characters, and takes that byte
      // in. An unclosed string runs to the line end and does not carry over to the next line.
      size_t end = pos + 1;
      while (end < line.size() && line[end] != rules.quotation) end += CharLength(line, end);
      end = std::min(end + 1, line.size());
      sink.Add(pos, end, TokenKind::kString);
      pos = end;
      after_word = false;
      continue;
    }
    // URLs and mail addresses start only at a single-byte character that is not directly after a
    // word byte.
    if (n == 1 && !after_word) {
      const size_t url = rules.urls ? UrlEnd(line, pos) : std::string_view::npos;
      if (url != std::string_view::npos) {
        sink.Add(pos, url, TokenKind::kUrl);
        pos = url;
        continue;
      }
      const size_t mail = rules.mails && IsMailLocalByte(c) ? MailEnd(line, pos) : std::string_view::npos;
      if (mail != std::string_view::npos) {
        sink.Add(pos, mail, TokenKind::kMail);
        pos = mail;
        continue;
      }
    }
    // The bitset skips the word comparison at bytes no reserved word starts with. Without
    // IndexReservedWords it is empty and no reserved word is found.
    const size_t reserved = rules.reserved_first[static_cast<unsigned char>(c)]
                                ? ReservedEnd(line, pos, after_word, rules.reserved_words)
                                : std::string_view::npos;
    if (reserved != std::string_view::npos) {
      sink.Add(pos, reserved, TokenKind::kReserved);
      // after_word follows the word's last byte, so after a symbol word like ":=" a word may start
      // at once.
      after_word = IsWordByte(line[reserved - 1]);
      pos = reserved;
      continue;
    }
    // A number starts at a digit, or at the hex prefix followed by a hex digit, never just after a
    // word byte. It then takes hex digits, dots and x in either case, so "0x1F", "3.14" and "12ab"
    // are each one number span.
    if (n == 1 && !after_word &&
        (IsDigit(c) || (StartsWithAt(line, pos, rules.hex_prefix) && pos + rules.hex_prefix.size() < line.size() &&
                        IsHexDigit(line[pos + rules.hex_prefix.size()])))) {
      size_t end = pos + (IsDigit(c) ? 1 : rules.hex_prefix.size());
      while (end < line.size() && (IsHexDigit(line[end]) || line[end] == '.' || Lower(line[end]) == 'x')) ++end;
      sink.Add(pos, end, TokenKind::kNumber);
      pos = end;
      // Set so that a letter right after the number cannot start a URL, a mail address or an ASCII
      // reserved word.
      after_word = true;
      continue;
    }
    if (n == 2) {
      sink.Add(pos, pos + 2, TokenKind::kDoubleByte);
      after_word = false;
    } else if (IsSymbol(c)) {
      sink.Add(pos, pos + 1, TokenKind::kSymbol);
      after_word = false;
    } else {
      sink.Add(pos, pos + 1, TokenKind::kText);
      // Only a word byte in plain text marks the next position as inside a word; double-byte
      // characters and symbols do not.
      after_word = IsWordByte(c);
    }
    pos += n;
  }
  // The line ended with no bracket open.
  return 0;
}

void HighlightRules::IndexReservedWords() {
  // Each word's first byte is set in both cases when it is an ASCII letter, since ReservedEnd
  // compares letters without case. Other first bytes are set as they are.
  reserved_first.reset();
  for (const std::string& w : reserved_words) {
    if (w.empty()) continue;
    const auto c = static_cast<unsigned char>(w.front());
    reserved_first.set(c);
    if (c >= 'a' && c <= 'z') reserved_first.set(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') reserved_first.set(c - 'A' + 'a');
  }
}

bool LinkAt(std::string_view line, size_t pos, const HighlightRules& rules, Span* link) {
  // A rule set with only the URL and mail switches and no brackets, strings, comments, reserved
  // words or numbers. A URL inside a comment or a quoted string is therefore still found.
  HighlightRules links_only;
  links_only.urls = rules.urls;
  links_only.mails = rules.mails;
  std::vector<Span> spans;
  ClassifyLine(line, 0, links_only, &spans);
  for (const Span& s : spans) {
    // `pos` must lie within [begin, end) of a URL or mail span.
    if ((s.kind == TokenKind::kUrl || s.kind == TokenKind::kMail) && pos >= s.begin && pos < s.end) {
      *link = s;
      return true;
    }
  }
  return false;
}

Highlighter::Highlighter(Document& document) : document_(document) {
  // A change in row r makes the states from r + 1 on stale, since state_[r + 1] is computed from
  // line r. min keeps the earliest change when several arrive.
  listener_ = document_.AddListener([this](const LineChange& change) { valid_ = std::min(valid_, change.row + 1); });
}

Highlighter::~Highlighter() { document_.RemoveListener(listener_); }

void Highlighter::SetRules(HighlightRules rules) {
  rules_ = std::move(rules);
  rules_.IndexReservedWords();
  // Every line-start state is recomputed on the next StateAt.
  valid_ = 1;
}

int Highlighter::StateAt(size_t line) {
  // Without brackets every state is 0 and nothing is cached.
  if (rules_.brackets.empty()) return 0;
  // state_[i] is the state at the start of line i, with one entry past the last line. The vector
  // only grows.
  if (state_.size() < document_.LineCount() + 1) state_.resize(document_.LineCount() + 1);
  if (state_.empty()) return 0;
  state_[0] = 0;
  while (valid_ <= line) {
    state_[valid_] =
        static_cast<uint16_t>(ClassifyLine(document_.Line(valid_ - 1), state_[valid_ - 1], rules_, nullptr));
    ++valid_;
  }
  return state_[line];
}

std::vector<Span> Highlighter::Spans(size_t line) {
  std::vector<Span> spans;
  // The line starts in its cached bracket state, so a bracket opened on an earlier line also
  // colours this one.
  ClassifyLine(document_.Line(line), StateAt(line), rules_, &spans);
  return spans;
}

}  // namespace karvo::edit
