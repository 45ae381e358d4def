// The file masks of a pane ("*.txt;!a*.txt", "readme"): parsing and the show/hide decision for a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace karvo {

struct FileMask {
  std::string name;  // upper-cased (ASCII); "*" alone matches every name
  std::string ext;   // upper-cased (ASCII); "*" alone matches every extension
  bool exclude = false;

  bool operator==(const FileMask&) const = default;
};

class FileMasks {
 public:
  // Pieces split at ";" (blanks belong to the patterns); a trailing empty piece is dropped, an empty
  // piece elsewhere matches every file. When the first mask is "*" for both parts the list is dropped,
  // so a string beginning with "*.*" shows every file.
  static FileMasks Parse(std::string_view text);

  // Whether a file with this body and extension is listed. Folders are never tested.
  bool Shows(std::string_view body, std::string_view ext) const;

  const std::vector<FileMask>& masks() const { return masks_; }

 private:
  std::vector<FileMask> masks_;
};

}  // namespace karvo
