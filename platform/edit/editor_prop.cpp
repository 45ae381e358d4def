// View settings and their saved form (see editor_prop.h).
#include "platform/edit/editor_prop.h"

#include <charconv>
#include <map>

#include "platform/text/codepage.h"

namespace karvo::edit {
namespace {

// Serialize writes this name, a space and kVersion as the first line. Parse checks the name as a
// prefix, skips one byte after it and reads the rest of the line as the version.
constexpr std::string_view kHeader = "KarvoEditorProp";
// Parse accepts any version of 1 or more, so text written by a later version still loads the
// entries it knows.
constexpr int kVersion = 1;

// Every single-valued setting by its saved name; serialising and parsing walk the same list.
template <typename Prop, typename Visitor>
void VisitFields(Prop& p, Visitor&& v) {
  // The visitor gets each saved name with a reference to its field. With a const TEditorProp
  // (Serialize) the references are const, and with the working copy in Parse they are writable.
  // The Format or Read overload is picked by the field's type. The lists are not here: Serialize
  // and Parse handle them by hand.
  v("font_name", p.font_name);
  v("font_height", p.font_height);
  v("font_charset", p.font_charset);
  v("background", p.background);
  v("color.single_byte", p.single_byte);
  v("color.double_byte", p.double_byte);
  v("color.comment", p.comment);
  v("color.number", p.number);
  v("color.string", p.string);
  v("color.symbol", p.symbol);
  v("color.reserved", p.reserved);
  v("color.url", p.url);
  v("color.mail", p.mail);
  v("color.hit", p.hit);
  v("color.selection", p.selection);
  v("color.line_number", p.line_number);
  v("color.ruler", p.ruler);
  v("color.marks", p.marks);
  v("reserved_bold", p.reserved_bold);
  v("quotation", p.quotation);
  v("comment_prefix", p.comment_prefix);
  v("hex_prefix", p.hex_prefix);
  v("recognize_urls", p.recognize_urls);
  v("recognize_mails", p.recognize_mails);
  v("mark_line_end", p.mark_line_end);
  v("mark_end_of_file", p.mark_end_of_file);
  v("mark_wrap", p.mark_wrap);
  v("line_numbers", p.line_numbers);
  v("ruler", p.ruler_visible);
  v("word_wrap", p.word_wrap);
  v("wrap_width", p.wrap_width);
  v("no_start_chars", p.no_start_chars);
  v("no_end_chars", p.no_end_chars);
  v("tab_width", p.tab_width);
  v("left_margin", p.left_margin);
  v("line_spacing", p.line_spacing);
  v("hit_style", p.hit_style);
}

// The backslash is doubled first so every escape stays unambiguous. Line breaks and tabs are
// escaped because they separate entries and bracket fields. Example: a tab between a and b is
// written as a, backslash, t, b.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

// A backslash followed by n, r or t gives that control character, and before any other byte gives
// that byte, so a doubled backslash gives one. A backslash as the last byte is kept as it is.
std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
  }
  return out;
}

// Always returns at least one part: an empty text gives one empty part, and a, two tabs, b gives
// a, an empty part and b.
std::vector<std::string_view> SplitTabs(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t tab; (tab = text.find('\t', start)) != std::string_view::npos; start = tab + 1)
    parts.push_back(text.substr(start, tab - start));
  parts.push_back(text.substr(start));
  return parts;
}

// The whole text must be a number. "12x" stops early and fails, as does an empty text or a value
// out of range for T, and on failure `out` keeps its value.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

std::string Format(const std::string& v) { return Escape(v); }
std::string Format(int v) { return std::to_string(v); }
std::string Format(uint32_t v) { return std::to_string(v); }
// Only "1" and "0", the two texts the bool Read accepts.
std::string Format(bool v) { return v ? "1" : "0"; }
std::string Format(HitStyle v) { return std::to_string(static_cast<int>(v)); }
// Both colours in decimal with a comma between them, so kNoColor is written as 4294967295.
std::string Format(const ColorPair& v) { return std::to_string(v.fore) + "," + std::to_string(v.back); }

// Each Read returns false and leaves the field unchanged on a bad value. Parse ignores the result,
// so a broken entry keeps the current setting.
bool Read(std::string_view text, std::string& out) {
  out = Unescape(text);
  return true;
}
bool Read(std::string_view text, int& out) { return ParseNumber(text, out); }
bool Read(std::string_view text, uint32_t& out) { return ParseNumber(text, out); }
bool Read(std::string_view text, bool& out) {
  if (text != "0" && text != "1") return false;
  out = text == "1";
  return true;
}
bool Read(std::string_view text, HitStyle& out) {
  int v = 0;
  // 0 to 2 are the three HitStyle values, and anything else is refused.
  if (!ParseNumber(text, v) || v < 0 || v > 2) return false;
  out = static_cast<HitStyle>(v);
  return true;
}
bool Read(std::string_view text, ColorPair& out) {
  const size_t comma = text.find(',');
  ColorPair v;
  // Both halves must be whole numbers, so a missing comma fails, and so does "1,2,3", whose second
  // half is "2,3".
  if (comma == std::string_view::npos || !ParseNumber(text.substr(0, comma), v.fore) ||
      !ParseNumber(text.substr(comma + 1), v.back))
    return false;
  out = v;
  return true;
}

// An extension in one spelling: upper case with its leading dot.
std::string NormalExtension(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  // ".pas" and "pas" both give ".PAS"; only ASCII letters change case, and other bytes pass
  // through.
  if (text.empty() || text.front() != '.') out.push_back('.');
  for (char c : text) out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  return out;
}

}  // namespace

bool TEditorProp::AnswersFor(std::string_view extension) const {
  // An empty extension never matches, and empty list entries are skipped below.
  if (extension.empty()) return false;
  const std::string wanted = NormalExtension(extension);
  for (const std::string& e : extensions)
    if (!e.empty() && NormalExtension(e) == wanted) return true;
  return false;
}

std::string TEditorProp::Serialize() const {
  std::string out = std::string(kHeader) + " " + std::to_string(kVersion) + "\n";
  VisitFields(*this,
              [&](const char* name, const auto& field) { out += std::string(name) + "=" + Format(field) + "\n"; });
  // Lists are written even when empty (a lone "name=" line with the count), so an emptied list stays empty.
  out += "reserved_words.count=" + std::to_string(reserved_words.size()) + "\n";
  // Each word goes on its own line after the count, escaped so a line break inside a word cannot
  // end the entry.
  for (const std::string& w : reserved_words) out += "reserved_word=" + Escape(w) + "\n";
  out += "brackets.count=" + std::to_string(brackets.size()) + "\n";
  // The fields are left, right, colour, bold and underline, joined by tabs. Escape turns tabs
  // inside the texts into backslash-t, so SplitTabs in Parse splits only at the separators.
  for (const BracketItem& b : brackets)
    out += "bracket=" + Escape(b.left) + "\t" + Escape(b.right) + "\t" + std::to_string(b.color) + "\t" +
           Format(b.bold) + "\t" + Format(b.underline) + "\n";
  out += "extensions.count=" + std::to_string(extensions.size()) + "\n";
  for (const std::string& e : extensions) out += "extension=" + Escape(e) + "\n";
  return out;
}

bool TEditorProp::Parse(std::string_view text) {
  const size_t first_end = text.find('\n');
  const std::string_view header = text.substr(0, first_end);
  // The header must hold the name plus at least two bytes: the separator and one digit.
  if (header.substr(0, kHeader.size()) != kHeader || header.size() < kHeader.size() + 2) return false;
  int version = 0;
  if (!ParseNumber(header.substr(kHeader.size() + 1), version) || version < 1) return false;
  // A text that is only a header line is refused.
  if (first_end == std::string_view::npos) return false;
  // Newer versions only add entries: read what we know.
  TEditorProp next = *this;
  // Keyed by internal list names, not saved names. The first count line or item of a list clears
  // the copy's list once, so the saved list replaces the current one and later items append. A
  // list with neither keeps its current contents.
  std::map<std::string, bool, std::less<>> list_seen;
  auto list_entry = [&](std::string_view key, auto& list) -> auto& {
    if (!list_seen[std::string(key)]) {
      list.clear();
      list_seen[std::string(key)] = true;
    }
    return list;
  };
  std::string_view rest = text.substr(first_end + 1);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    // CRLF line ends are accepted by dropping the CR.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t eq = line.find('=');
    // Lines without '=' are skipped. The value starts after the first '=', so values may
    // themselves contain '='.
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    // Unknown keys match no name and are ignored; when a key repeats, the last readable value
    // wins.
    VisitFields(next, [&](const char* name, auto& field) {
      if (key == name) Read(value, field);
    });
    // The count's value is never read. The line only clears the list, which is how an emptied list
    // comes back empty.
    if (key == "reserved_words.count") list_entry("reserved", next.reserved_words);
    if (key == "reserved_word") list_entry("reserved", next.reserved_words).push_back(Unescape(value));
    if (key == "extensions.count") list_entry("extension", next.extensions);
    if (key == "extension") list_entry("extension", next.extensions).push_back(Unescape(value));
    if (key == "brackets.count") list_entry("bracket", next.brackets);
    if (key == "bracket") {
      // The list is cleared even when this entry turns out broken. An entry needs left, right and
      // a numeric colour, while bold and underline may be missing and then stay false.
      auto& list = list_entry("bracket", next.brackets);
      const std::vector<std::string_view> parts = SplitTabs(value);
      BracketItem item;
      if (parts.size() >= 3 && ParseNumber(parts[2], item.color)) {
        item.left = Unescape(parts[0]);
        item.right = Unescape(parts[1]);
        if (parts.size() >= 4) Read(parts[3], item.bold);
        if (parts.size() >= 5) Read(parts[4], item.underline);
        list.push_back(std::move(item));
      }
    }
  }
  *this = std::move(next);
  return true;
}

void TEditorProp::Save(ValueStore& store, std::string_view subkey, std::string_view name) const {
  store.Write(subkey, name, Serialize());
  store.Commit();
}

bool TEditorProp::Load(ValueStore& store, std::string_view subkey, std::string_view name) {
  const std::optional<std::string> value = store.Read(subkey, name);
  // False both when the value is missing and when Parse refuses it.
  return value && Parse(*value);
}

HighlightRules TEditorProp::Rules() const {
  HighlightRules rules;
  // Empty reserved words are dropped here.
  for (const std::string& w : reserved_words)
    if (!w.empty()) rules.reserved_words.push_back(Utf8ToSjis(w));
  // Kept one for one with `brackets`: a span names its bracket by index.
  for (const BracketItem& b : brackets) rules.brackets.push_back({Utf8ToSjis(b.left), Utf8ToSjis(b.right)});
  const std::string quote = Utf8ToSjis(quotation);
  // Strings need a quotation of exactly one byte after conversion; an empty or longer quotation
  // turns strings off.
  rules.quotation = quote.size() == 1 ? quote[0] : '\0';
  rules.comment_prefix = Utf8ToSjis(comment_prefix);
  rules.hex_prefix = Utf8ToSjis(hex_prefix);
  rules.urls = recognize_urls;
  rules.mails = recognize_mails;
  // Builds the first-byte index that ClassifyLine needs to find any reserved word.
  rules.IndexReservedWords();
  return rules;
}

WrapSettings TEditorProp::Wrap() const {
  WrapSettings wrap;
  // Wrapping needs both the switch and a positive width. A width of 0 or less disables it and the
  // width falls back to 80, and a tab width of 0 or less falls back to 8.
  wrap.enabled = word_wrap && wrap_width > 0;
  wrap.width = static_cast<size_t>(wrap_width > 0 ? wrap_width : 80);
  wrap.tab_width = static_cast<size_t>(tab_width > 0 ? tab_width : 8);
  wrap.no_start = Utf8ToSjis(no_start_chars);
  wrap.no_end = Utf8ToSjis(no_end_chars);
  return wrap;
}

TextStyle StyleOf(const Span& span, const TEditorProp& p) {
  auto from = [](const ColorPair& c, bool bold = false, bool underline = false) {
    return TextStyle{c.fore, c.back, bold, underline};
  };
  // URLs and mail addresses are always underlined, and reserved words are bold only with
  // reserved_bold. Every other kind uses its colour pair without bold or underline.
  switch (span.kind) {
    case TokenKind::kText: return from(p.single_byte);
    case TokenKind::kDoubleByte: return from(p.double_byte);
    case TokenKind::kComment: return from(p.comment);
    case TokenKind::kNumber: return from(p.number);
    case TokenKind::kString: return from(p.string);
    case TokenKind::kSymbol: return from(p.symbol);
    case TokenKind::kReserved: return from(p.reserved, p.reserved_bold);
    case TokenKind::kUrl: return from(p.url, false, true);
    case TokenKind::kMail: return from(p.mail, false, true);
    case TokenKind::kBracket: {
      // A bracket index outside `brackets` falls back to the plain text style.
      if (span.bracket < 0 || static_cast<size_t>(span.bracket) >= p.brackets.size()) return from(p.single_byte);
      const BracketItem& b = p.brackets[static_cast<size_t>(span.bracket)];
      // A bracket span takes only the bracket's foreground and styles, and keeps the text
      // background through kNoColor.
      return {b.color, kNoColor, b.bold, b.underline};
    }
  }
  // Reached only for a kind value outside the listed enumerators.
  return from(p.single_byte);
}

}  // namespace karvo::edit
