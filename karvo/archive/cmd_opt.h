// A command line for an archiver DLL under construction: words, switches with and without values, file
// lists and response files. Text is UTF-8 here; the format classes convert it for the DLL.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {
class FileSystem;
}

namespace karvo::archive {

class TCmdOpt {
 public:
  using Transform = std::function<std::string(std::string_view)>;

  // spaced_values: a value switch is written as the switch, a blank and the quoted value ("-f "a.tar"");
  // otherwise as one quoted word ("-wC:\work\").
  explicit TCmdOpt(bool spaced_values = false, Transform transform = {})
      : spaced_values_(spaced_values), transform_(std::move(transform)) {}

  // A blank and the word.
  void Word(std::string_view word);
  // Nothing for an empty text. A name starting with a blank is written without the blank and without
  // "-"; an empty name writes just the quoted text.
  void Value(std::string_view name, std::string_view text);
  // "-" + name + n when n >= 0.
  void Number(std::string_view name, int n);
  // "-" + name when on.
  void Flag(std::string_view name, bool on);
  // A value switch whose folder ends in "\".
  void Folder(std::string_view name, std::string_view folder);
  // Every name, transformed, as a value switch.
  void Files(std::string_view name, const std::vector<std::string>& files);
  // Writes every transformed name, quoted and followed by CR LF, into a new file at `path` (in the DLLs'
  // code page), then appends "@path" quoted. False when the file could not be written.
  bool ResponseFile(FileSystem& files, const std::vector<std::string>& names, const std::string& path);

  const std::string& Text() const { return text_; }

 private:
  std::string Transformed(std::string_view name) const;

  std::string text_;
  bool spaced_values_;
  Transform transform_;
};

// A folder with a trailing "\".
std::string WithTrailingYen(std::string_view folder);

// Protects the wildcard bracket of a ZIP name: "[" becomes "[[]".
std::string ProtectZipBracket(std::string_view name);

}  // namespace karvo::archive
