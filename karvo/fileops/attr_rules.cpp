// The file-information dialog's rules (see attr_rules.h).
#include "karvo/fileops/attr_rules.h"

#include "editor/jconvert.h"
#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"

namespace karvo::fileops {

// An empty list leaves all four boxes unchecked and not grayed. Comparing each entry with the one
// before grays a box as soon as any entry differs from the first. For example, {1, 3} checks
// read-only without graying it, and leaves hidden unchecked but grayed.
std::array<AttributeBox, 4> FillAttributeBoxes(const std::vector<uint32_t>& attributes) {
  std::array<AttributeBox, 4> boxes{};
  if (attributes.empty()) return boxes;
  for (size_t box = 0; box < boxes.size(); ++box) {
    const uint32_t bit = kBoxAttributes[box];
    boxes[box].checked = (attributes[0] & bit) != 0;
    for (size_t i = 1; i < attributes.size(); ++i)
      if ((attributes[i] & bit) != (attributes[i - 1] & bit)) boxes[box].grayed = true;
  }
  return boxes;
}

// With read-only checked, hidden grayed and archive checked, the result is 1 | 32 = 33.
uint32_t AttributesFromBoxes(const std::array<AttributeBox, 4>& boxes) {
  uint32_t attributes = 0;
  for (size_t box = 0; box < boxes.size(); ++box)
    if (boxes[box].checked && !boxes[box].grayed) attributes |= kBoxAttributes[box];
  return attributes;
}

std::string ChangeCase(std::string_view text, int choice) {
  switch (choice) {
    case 1: return AsciiUppered(text);
    case 2: return AsciiLowered(text);
    case 3: {
      std::string out = AsciiLowered(text);
      // Only the first byte is raised, after lowering everything, so "rEADME" becomes "Readme".
      if (!out.empty()) out[0] = AsciiUpper(out[0]);
      return out;
    }
    default: return std::string(text);
  }
}

// Unknown codes return the name as given, skipping the Shift-JIS round trip.
std::string ConvertNameCode(std::string_view name, int code) {
  const std::string sjis = Utf8ToSjis(name);
  switch (code) {
    case 1: return SjisToUtf8(SjisToEuc(sjis));
    case 2: return SjisToUtf8(SjisToJis(sjis));
    case 3: return SjisToUtf8(EucToSjis(sjis));
    case 4: return SjisToUtf8(EucToJis(sjis));
    case 5: return SjisToUtf8(JisToSjis(sjis));
    case 6: return SjisToUtf8(JisToEuc(sjis));
    default: return std::string(name);
  }
}

std::string ChangedName(std::string_view name, bool is_folder, const NameChange& change) {
  const std::string converted = ConvertNameCode(name, change.code);
  // A folder takes no dot, and `rfind` splits at the last dot: "a.tar.gz" becomes body "a.tar" and
  // extension "gz".
  const size_t dot = is_folder ? std::string::npos : converted.rfind('.');
  // A leading dot, as in ".profile", makes the whole name the body, cased by `file_case`.
  if (dot == std::string::npos || dot == 0) return ChangeCase(converted, change.file_case);
  return ChangeCase(converted.substr(0, dot), change.file_case) + "." +
         ChangeCase(converted.substr(dot + 1), change.ext_case);
}

}  // namespace karvo::fileops
