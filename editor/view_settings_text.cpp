// The view settings as editable texts (see view_settings_text.h).
#include "editor/view_settings_text.h"

#include <algorithm>
#include <charconv>

#include "platform/text/ascii_case.h"

namespace karvo {
namespace {

// Blanks are space, tab, CR and LF. Counting CR as a blank lets CR LF text, which Lines splits on
// LF alone, lose its CR when trimmed or split into tokens.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Splits on LF only, so each piece keeps any CR before its LF. A final LF adds no empty last line
// ("a\nb\n" gives "a", "b"), empty lines inside the text stay, and an empty text gives no lines.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The blank-separated texts of a line.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Only non-empty runs are kept, so leading, trailing or repeated blanks never produce an empty
    // token.
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    // CR LF goes between lines and not after the last.
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

}  // namespace

std::string ExtensionsText(const std::vector<std::string>& extensions) {
  std::string text;
  for (const std::string& extension : extensions) {
    if (!text.empty()) text += ' ';
    text += extension;
  }
  return text;
}

std::vector<std::string> ParseExtensions(std::string_view text) {
  std::string spaced(text);
  // Commas and semicolons become blanks first, so Tokens splits on all three alike ("pas,inc;c"
  // gives three tokens).
  std::replace_if(
      spaced.begin(), spaced.end(), [](char c) { return c == ',' || c == ';'; }, ' ');
  std::vector<std::string> extensions;
  for (std::string_view token : Tokens(spaced)) {
    while (!token.empty() && token.front() == '.') token.remove_prefix(1);
    if (token.empty()) continue;
    std::string extension(1, '.');  // appended: GCC 12 warns falsely on "." + text
    extension += AsciiUppered(token);
    // Repeats are found in the dotted, upper-cased form, so "pas" and ".PAS" count as one, and the
    // first keeps its place.
    if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
      extensions.push_back(std::move(extension));
  }
  return extensions;
}

std::string WordsText(const std::vector<std::string>& words) { return JoinLines(words); }

std::vector<std::string> ParseWords(std::string_view text) {
  std::vector<std::string> words;
  for (std::string_view line : Lines(text)) {
    // Trimming also removes the CR that Lines leaves before each LF.
    const std::string_view word = Trimmed(line);
    if (!word.empty()) words.emplace_back(word);
  }
  return words;
}

std::string BracketsText(const std::vector<edit::BracketItem>& brackets) {
  std::vector<std::string> lines;
  for (const edit::BracketItem& item : brackets) {
    std::string line = item.left;
    line += ' ';
    line += item.right;
    lines.push_back(std::move(line));
  }
  return JoinLines(lines);
}

std::optional<std::vector<edit::BracketItem>> ParseBrackets(std::string_view text,
                                                            const std::vector<edit::BracketItem>& before,
                                                            int* bad_line) {
  std::vector<edit::BracketItem> brackets;
  // Every line counts toward the reported number, empty ones too, so the number is the line's
  // place in the text, from 1.
  int number = 0;
  for (std::string_view line : Lines(text)) {
    ++number;
    const std::vector<std::string_view> tokens = Tokens(line);
    if (tokens.empty()) continue;
    if (tokens.size() != 2) {
      if (bad_line) *bad_line = number;
      return std::nullopt;
    }
    edit::BracketItem item;
    item.left = tokens[0];
    item.right = tokens[1];
    // A pair that is already in `before` takes the whole old item, so its other fields survive.
    // When several match, the last one in `before` wins.
    for (const edit::BracketItem& old : before) {
      if (old.left == item.left && old.right == item.right) item = old;
    }
    brackets.push_back(std::move(item));
  }
  return brackets;
}

const std::vector<ColorItem>& ViewColorItems() {
  using P = edit::TEditorProp;
  // Built once, on the first call. Each member pointer picks the ColorPair of TEditorProp that its
  // caption edits.
  static const std::vector<ColorItem> items = {
      {"半角文字", &P::single_byte}, {"全角文字", &P::double_byte},
      {"コメント", &P::comment},     {"数値", &P::number},
      {"文字列", &P::string},        {"記号", &P::symbol},
      {"予約語", &P::reserved},      {"URL", &P::url},
      {"メール", &P::mail},          {"検索文字列", &P::hit},
      {"選択範囲", &P::selection},   {"行番号", &P::line_number},
      {"ルーラー", &P::ruler},       {"マーク", &P::marks},
  };
  return items;
}

std::optional<int> NumberWithin(std::string_view text, int low, int high) {
  text = Trimmed(text);
  int value = 0;
  // Surrounding blanks are already trimmed; the end check rejects trailing text ("12a"), and a
  // value outside int is an error. Example: NumberWithin(" 8 ", 1, 32) gives 8, and "40" gives
  // nullopt.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace karvo
