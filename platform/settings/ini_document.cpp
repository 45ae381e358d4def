// INI file model (see ini_document.h).
#include "platform/settings/ini_document.h"

#include "platform/text/codepage.h"
#include "platform/text/paths.h"

namespace karvo {
namespace {

constexpr std::string_view kSpaces = " \t";

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kSpaces);
  return s.substr(first, last - first + 1);
}

// Removes one matching pair of double or single quotes, so a lone `"` is kept and `""x""` becomes
// `"x"`.
std::string_view Unquote(std::string_view s) {
  if (s.size() >= 2 && ((s.front() == '"' && s.back() == '"') || (s.front() == '\'' && s.back() == '\'')))
    return s.substr(1, s.size() - 2);
  return s;
}

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// CR, LF and CR LF each end a line, so "a\r\n\r\nb" gives "a", "" and "b"; a final break adds no
// empty line, and text after the last break is a line of its own.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Builds the raw line that Set stores; a value such as `"x"` is wrapped again, so that Parse's
// single unquoting gives back the quotes.
std::string EntryLine(std::string_view key, std::string_view value) {
  std::string line(key);
  line += '=';
  // Quote a value whose outer spaces or quotes would otherwise be lost when it is read back.
  const bool needs_quotes =
      !value.empty() && (kSpaces.find(value.front()) != std::string_view::npos ||
                         kSpaces.find(value.back()) != std::string_view::npos || Unquote(value) != value);
  if (needs_quotes) line += '"';
  line += value;
  if (needs_quotes) line += '"';
  return line;
}

}  // namespace

bool SjisEqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // A lead byte and its trail byte are compared exactly, so a trail byte in the ASCII letter
    // range is never folded; only `a` decides which bytes are lead bytes.
    if (IsSjisLeadByte(static_cast<unsigned char>(a[i]))) {
      if (a[i] != b[i] || i + 1 >= a.size() || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
      return false;
    }
  }
  return true;
}

IniDocument IniDocument::Parse(std::string_view bytes) {
  std::string converted;
  // The content is converted so that every stored line has the same encoding; Serialize then
  // writes it back in Shift-JIS and without the mark.
  if (bytes.starts_with("\xEF\xBB\xBF")) {  // a file saved by an editor as UTF-8
    converted = Utf8ToSjis(bytes.substr(3));
    bytes = converted;
  }
  IniDocument doc;
  // The first section has no header and collects the lines before any `[...]`; FindSection, and so
  // Set, never match it.
  doc.sections_.push_back(Section{});
  for (std::string_view raw : SplitLines(bytes)) {
    const std::string_view text = Trim(raw);
    if (text.starts_with('[')) {
      const size_t close = text.find(']');
      Section section;
      // The name runs to the first `]`, or to the end of the line when there is none; anything
      // after `]` is dropped, and Serialize rebuilds the header as `[name]`.
      section.name =
          std::string(Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
      section.has_header = true;
      doc.sections_.push_back(std::move(section));
      continue;
    }
    Line line;
    line.raw = std::string(raw);
    const size_t eq = text.find('=');
    // A line starting with `;` stays a comment even when it holds `=`, and `=x`, whose key is
    // empty, is kept as a plain line.
    if (eq != std::string_view::npos && !text.starts_with(';')) {
      line.key = std::string(Trim(text.substr(0, eq)));
      line.value = std::string(Unquote(Trim(text.substr(eq + 1))));
      line.is_entry = !line.key.empty();
    }
    // Every line that is not a header, blank lines and comments included, goes to the latest
    // section, so Serialize repeats it unchanged.
    doc.sections_.back().lines.push_back(std::move(line));
  }
  return doc;
}

std::string IniDocument::Serialize() const {
  std::string out;
  for (const Section& section : sections_) {
    if (section.has_header) out += "[" + section.name + "]\r\n";
    for (const Line& line : section.lines) out += line.raw + "\r\n";
  }
  return out;
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
  for (const Section& section : sections_)
    if (section.has_header && SjisEqualsIgnoreCase(section.name, name)) return &section;
  return nullptr;
}

IniDocument::Section* IniDocument::FindSection(std::string_view name) {
  return const_cast<Section*>(static_cast<const IniDocument*>(this)->FindSection(name));
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(Utf8ToSjis(section));
  if (!found) return std::nullopt;
  const std::string sjis_key = Utf8ToSjis(key);
  for (const Line& line : found->lines)
    if (line.is_entry && SjisEqualsIgnoreCase(line.key, sjis_key)) return SjisToUtf8(line.value);
  return std::nullopt;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string sjis_section = Utf8ToSjis(section);
  const std::string sjis_key = Utf8ToSjis(key);
  const std::string sjis_value = Utf8ToSjis(value);
  Section* found = FindSection(sjis_section);
  if (!found) {
    Section added;
    added.name = sjis_section;
    added.has_header = true;
    sections_.push_back(std::move(added));
    // The new section goes last; its address is taken after push_back, because push_back may move
    // the vector's elements.
    found = &sections_.back();
  }
  for (Line& line : found->lines) {
    if (line.is_entry && SjisEqualsIgnoreCase(line.key, sjis_key)) {
      // The existing key keeps its spelling and case; only the value and the rebuilt raw line
      // change.
      line.value = sjis_value;
      line.raw = EntryLine(line.key, sjis_value);
      return;
    }
  }
  // A new key goes after the section's last entry, before any trailing blank lines.
  auto insert_at = found->lines.end();
  while (insert_at != found->lines.begin() && Trim((insert_at - 1)->raw).empty()) --insert_at;
  // For the lines `a=1`, blank, blank the search stops at index 1, so the entry lands right after
  // `a=1`.
  found->lines.insert(insert_at, Line{EntryLine(sjis_key, sjis_value), sjis_key, sjis_value, true});
}

bool IniDocument::Remove(std::string_view section, std::string_view key) {
  Section* found = FindSection(Utf8ToSjis(section));
  if (!found) return false;
  const std::string sjis_key = Utf8ToSjis(key);
  const size_t before = found->lines.size();
  // Every matching entry is removed, duplicates included, and the comments around them stay.
  std::erase_if(found->lines,
                [&](const Line& line) { return line.is_entry && SjisEqualsIgnoreCase(line.key, sjis_key); });
  return found->lines.size() != before;
}

bool IniDocument::RemoveSection(std::string_view section) {
  const std::string name = Utf8ToSjis(section);
  const size_t before = sections_.size();
  // All sections of that name are removed together with their lines; the headerless first section
  // is never matched.
  std::erase_if(sections_, [&](const Section& s) { return s.has_header && SjisEqualsIgnoreCase(s.name, name); });
  return sections_.size() != before;
}

bool IniDocument::HasSection(std::string_view section) const { return FindSection(Utf8ToSjis(section)) != nullptr; }

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  // Keys come in file order, a duplicated key once for each occurrence, and an unknown section
  // gives an empty list.
  if (const Section* found = FindSection(Utf8ToSjis(section)))
    for (const Line& line : found->lines)
      if (line.is_entry) keys.push_back(SjisToUtf8(line.key));
  return keys;
}

}  // namespace karvo
