// One entry of a pane's listing, with the body/extension split and the sort keys built from its name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/directory.h"

namespace karvo {

inline constexpr std::string_view kDirExt = "<DIR>";
inline constexpr std::string_view kParentName = "..";

struct NameParts {
  std::string_view body;
  std::string_view ext;
};

// ".." gives ".." and "<DIR>"; a folder its whole name and "<DIR>"; a file is cut at its last ".":
// body before it, extension after it; without a "." the whole name and an empty extension.
// The views point into `name` (or at the "<DIR>" constant).
NameParts SplitFileName(std::string_view name, bool is_folder);

// Key of name order: the name with ASCII letters lower-cased, in its Shift-JIS form. A character that
// Shift-JIS cannot express becomes 0xFF and three bytes of its code point, a sequence no Shift-JIS text
// holds, so every name still gets a distinct, stable key (sorting after the Shift-JIS characters).
std::string NameSortKey(std::string_view name);
// Key of extension order: the extension lower-cased, padded with blanks to 20 bytes (never cut), then the
// body lower-cased; both in the Shift-JIS form as above.
std::string ExtSortKey(std::string_view body, std::string_view ext);

// An entry. The texts share one buffer (memory stays near the size of the strings themselves): build
// entries through the constructors, which derive Body, Ext and both keys from the name.
class FileInfo {
 public:
  FileInfo() = default;
  // A listed item (a folder when `attr` has kAttrFolder).
  FileInfo(std::string_view name, uint64_t size, uint32_t attr, int32_t time);
  // ".." of a share root, a server or a share: Ext and ExtKey "<DIR>", NameKey the name itself, size 0,
  // folder attribute.
  static FileInfo Synthesized(std::string_view name, int32_t time);

  std::string_view Name() const { return Text(0, name_len_); }
  std::string_view Body() const;
  std::string_view Ext() const;
  std::string_view NameKey() const { return Text(name_len_, name_key_len_); }
  std::string_view ExtKey() const { return Text(name_len_ + name_key_len_, text_.size() - name_len_ - name_key_len_); }

  bool IsFolder() const { return (Attr & kAttrFolder) != 0; }
  bool IsParent() const { return Name() == kParentName; }

  int32_t Time = 0;   // last write, packed DOS date-time
  uint64_t Size = 0;  // bytes; 0 for folders and synthesized entries
  uint32_t Attr = 0;  // kAttr* bits

 private:
  static constexpr uint32_t kNoDot = UINT32_MAX;
  std::string_view Text(size_t from, size_t length) const { return std::string_view(text_).substr(from, length); }

  std::string text_;  // Name, NameKey, ExtKey one after the other
  uint32_t name_len_ = 0;
  uint32_t name_key_len_ = 0;
  uint32_t dot_ = kNoDot;  // index of the last "." of a file name
  bool dir_ext_ = false;   // Ext is "<DIR>" (folders and "..")
};

}  // namespace karvo
