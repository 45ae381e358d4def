// Command-line parsing of the engines (see command_line.h).
#include "archivers/command_line.h"

#include <algorithm>

#include "archivers/archive_entry.h"

namespace karvo::arc {

namespace {

struct Word {
  std::string text;
  bool quoted_switch = false;  // a quote opened the word before its '-': still a switch ("-hwork\")
  // Set when any double quote appeared in the word. After the archive, such a word starting with
  // '-' is a name, not a switch.
  bool quoted = false;
};

// Quotes toggle grouping and are dropped wherever they stand, so a"b c"d gives the one word ab cd.
// Whitespace splits only outside quotes, and "" gives an empty word.
std::vector<Word> SplitWords(std::string_view text) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    if (i >= text.size()) break;
    Word word;
    bool in_quotes = false;
    while (i < text.size()) {
      const char c = text[i];
      if (c == '"') {
        in_quotes = !in_quotes;
        word.quoted = true;
        ++i;
        continue;
      }
      if (!in_quotes && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) break;
      word.text += c;
      ++i;
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool EndsWithSeparator(const std::string& s) { return !s.empty() && (s.back() == '\\' || s.back() == '/'); }

}  // namespace

bool CommandLine::Has(std::string_view name) const {
  for (const std::string& s : switches)
    if (s == name) return true;
  return false;
}

std::optional<std::string> CommandLine::Starting(std::string_view prefix) const {
  for (const std::string& s : switches)
    if (s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0) return s.substr(prefix.size());
  return std::nullopt;
}

// Every switch starting with the name is read, and the last one counts. "-r" gives bare and "-r2"
// gives 2, while "-recurse" or a number of six digits or more leaves the result unchanged, which
// also keeps stoi in range.
int CommandLine::Number(std::string_view name, int absent, int bare) const {
  int result = absent;
  for (const std::string& s : switches) {
    if (s.size() < name.size() || s.compare(0, name.size(), name) != 0) continue;
    const std::string rest = s.substr(name.size());
    if (rest.empty()) {
      result = bare;
    } else if (rest.find_first_not_of("0123456789") == std::string::npos && rest.size() < 6) {
      result = std::stoi(rest);
    }
  }
  return result;
}

std::optional<std::string> CommandLine::Value(std::string_view name) const {
  for (const auto& [key, value] : values)
    if (key == name) return value;
  return std::nullopt;
}

std::vector<std::string> ResponseFileNames(std::string_view text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    // One pair of enclosing quotes is removed after spaces and \r are trimmed. Tabs stay, and a
    // line left empty is skipped.
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') line = line.substr(1, line.size() - 2);
    if (!line.empty()) names.emplace_back(line);
  }
  return names;
}

int ParseCommandLine(std::string_view text, const CommandRules& rules,
                     const std::function<std::optional<std::string>(const std::string&)>& read_response,
                     CommandLine& out) {
  out = CommandLine{};
  std::vector<Word> words = SplitWords(text);
  std::size_t i = 0;
  // The first word is a command only if it matches a rule after lower-casing; otherwise it is read
  // like any other word.
  if (i < words.size()) {
    const std::string first = LowerAscii(words[0].text);
    for (const std::string& command : rules.commands) {
      if (LowerAscii(command) == first) {
        out.command = first;
        ++i;
        break;
      }
    }
  }
  // 0 means no archive yet; 1 means the archive was seen and a folder may follow; 2 means a file
  // or folder was seen.
  int positional = 0;
  for (; i < words.size(); ++i) {
    const Word& word = words[i];
    // A lone "-" is a name. Before the archive, even a quoted word is a switch.
    const bool is_switch = word.text.size() > 1 && word.text[0] == '-' && (positional == 0 || !word.quoted);
    if (is_switch) {
      std::string name = word.text.substr(1);
      bool is_value = false;
      for (const std::string& v : rules.value_switches) {
        if (name == v) {
          // The value is the next word as it stands, even one beginning with '-'. A value switch
          // that is the last word is an error.
          if (i + 1 >= words.size()) return kErrorCommandName;
          out.values.emplace_back(name, words[++i].text);
          is_value = true;
          break;
        }
      }
      if (!is_value) out.switches.push_back(std::move(name));
      continue;
    }
    // A response file follows the archive: the first name, or the value of "-f" where the archive is a switch.
    const bool archive_given = positional >= 1 || std::any_of(out.values.begin(), out.values.end(),
                                                              [](const auto& v) { return v.first == "f"; });
    // An '@' word met before any archive is itself taken as the archive or as a name.
    if (!word.text.empty() && word.text[0] == '@' && archive_given) {
      const std::optional<std::string> content = read_response(word.text.substr(1));
      if (!content) return kErrorResponseRead;
      for (std::string& name : ResponseFileNames(*content)) out.files.push_back(std::move(name));
      positional = 2;
      continue;
    }
    if (positional == 0) {
      out.archive = word.text;
      positional = 1;
    } else if (positional == 1 && EndsWithSeparator(word.text)) {
      out.folder = word.text;
      positional = 2;
    } else {
      out.files.push_back(word.text);
      positional = 2;
    }
  }
  if (auto f = out.Value("f"); f && out.archive.empty()) out.archive = *f;
  if (auto o = out.Value("o"); o && out.folder.empty()) out.folder = *o;
  // With the archive given by -f, the first positional word is a file, not the archive.
  if (out.Value("f") && positional >= 1 && out.archive != *out.Value("f")) {
    out.files.insert(out.files.begin(), out.archive);
    out.archive = *out.Value("f");
  }
  if (out.archive.empty()) return kErrorNotFindArcFile;
  return kOk;
}

}  // namespace karvo::arc
