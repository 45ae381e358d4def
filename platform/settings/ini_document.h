// An INI file held in memory the way the system's INI functions see it: section and key names matched
// without regard to letter case, values in Shift-JIS on disk and UTF-8 at this interface. Lines that are
// not changed are written back byte for byte, so other sections, keys and comments survive a write.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

class IniDocument {
 public:
  static IniDocument Parse(std::string_view bytes);
  std::string Serialize() const;  // Shift-JIS, lines ended by CR LF

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  void Set(std::string_view section, std::string_view key, std::string_view value);
  bool Remove(std::string_view section, std::string_view key);
  bool RemoveSection(std::string_view section);
  bool HasSection(std::string_view section) const;
  std::vector<std::string> Keys(std::string_view section) const;

 private:
  struct Line {
    std::string raw;    // the line as read (Shift-JIS), or as built by Set
    std::string key;    // Shift-JIS key of an entry line; empty for comments and blank lines
    std::string value;  // Shift-JIS value, quotes removed
    bool is_entry = false;
  };
  struct Section {
    std::string name;  // Shift-JIS; the lines before the first header form a section without a name
    bool has_header = false;
    std::vector<Line> lines;
  };

  const Section* FindSection(std::string_view sjis_name) const;
  Section* FindSection(std::string_view sjis_name);

  std::vector<Section> sections_;
};

// Compares Shift-JIS names ignoring the case of single-byte letters (never touching trail bytes).
bool SjisEqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace karvo
