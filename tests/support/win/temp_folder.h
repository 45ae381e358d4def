// A fresh folder under the system's temporary folder for one test, removed with everything in it.
#pragma once

#include <string>

namespace karvo::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }  // UTF-8, no trailing backslash
  std::string File(std::string_view name) const;

 private:
  std::string path_;
};

// Removes a folder tree (files made read-only included).
void RemoveTree(const std::string& path);

}  // namespace karvo::testing
