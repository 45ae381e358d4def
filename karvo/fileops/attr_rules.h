// The decisions of the file-information dialog ("ファイル情報変更"): its attribute boxes filled from
// the marked entries, the letter-case and character-code changes of names, and the new name and
// attributes each marked entry gets on OK.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karvo::fileops {

// The four attribute boxes, in the dialog's order.
inline constexpr std::array<uint32_t, 4> kBoxAttributes = {1 /*read-only*/, 2 /*hidden*/, 32 /*archive*/, 4 /*system*/};

struct AttributeBox {
  bool checked = false;
  bool grayed = false;  // the marked entries differ
  bool operator==(const AttributeBox&) const = default;
};

// Checked as the first entry has the attribute; grayed once a later entry differs from the one before.
std::array<AttributeBox, 4> FillAttributeBoxes(const std::vector<uint32_t>& attributes);
// The attributes to set: the checked boxes (a grayed box counts as not checked).
uint32_t AttributesFromBoxes(const std::array<AttributeBox, 4>& boxes);

// `FileCombo` and `ExtCombo`: 0 unchanged, 1 upper case, 2 lower case, 3 first letter upper case and the
// rest lower case (ASCII letters; other characters stay as they are).
std::string ChangeCase(std::string_view text, int choice);

// `Code`: 0 unchanged, 1 SJIS -> EUC, 2 SJIS -> JIS, 3 EUC -> SJIS, 4 EUC -> JIS, 5 JIS -> SJIS,
// 6 JIS -> EUC. The name's Shift-JIS bytes are converted and read back as Shift-JIS, as a name stored in
// the other code shows on the disk.
std::string ConvertNameCode(std::string_view name, int code);

// The new name of one marked entry: body + "." + extension after the code and case changes; a folder
// keeps its whole name as its body (it has no extension to change), an entry without extension gets no dot.
struct NameChange {
  int file_case = 0;
  int ext_case = 0;
  int code = 0;
};
std::string ChangedName(std::string_view name, bool is_folder, const NameChange& change);

}  // namespace karvo::fileops
