/*
 * Builds the command-line text handed to an archiver DLL by appending blank-led words to text_.
 * Number, Flag, Folder and Files all end in Word or Value, and Value decides between a quoted
 * switch word and a switch followed by a quoted value. Files and ResponseFile pass every name
 * through the optional transform first. ResponseFile writes the names to disk before it appends
 * the "@path" word, so the file exists by the time the line is run.
 */
#include "karvo/archive/cmd_opt.h"

#include "platform/file_system.h"
#include "platform/text/codepage.h"

namespace karvo::archive {

namespace {

// Built by appending: GCC 12 warns falsely about overlapping copies in the "a" + b + "c" form.
std::string InQuotes(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text);
  quoted += '"';
  return quoted;
}

std::string Dashed(std::string_view name) {
  std::string word(1, '-');
  word.append(name);
  return word;
}

}  // namespace

std::string WithTrailingYen(std::string_view folder) {
  std::string text(folder);
  // An empty folder becomes just "\"; "C:\work" becomes "C:\work\", and "C:\work\" is returned
  // unchanged.
  if (text.empty() || text.back() != '\\') text += '\\';
  return text;
}

std::string ProtectZipBracket(std::string_view name) {
  std::string text;
  for (char c : name) {
    // Only "[" is rewritten, so "a[1].txt" becomes "a[[]1].txt" and "]" is left as it is.
    if (c == '[')
      text += "[[]";
    else
      text += c;
  }
  return text;
}

void TCmdOpt::Word(std::string_view word) {
  text_ += ' ';
  text_ += word;
}

void TCmdOpt::Value(std::string_view name, std::string_view text) {
  if (text.empty()) return;
  if (name.empty()) return Word(InQuotes(text));
  // With name "f" and text "a.tar", spaced values give -f "a.tar"; unspaced, name "w" and text
  // "C:\work\" give "-wC:\work\"; a name " x" drops the blank and the dash.
  std::string written = name.front() == ' ' ? std::string(name.substr(1)) : Dashed(name);
  if (spaced_values_) {
    written += ' ';
    written += InQuotes(text);
    Word(written);
  } else {
    written.append(text);
    Word(InQuotes(written));
  }
}

void TCmdOpt::Number(std::string_view name, int n) {
  // A negative n writes nothing, so a negative setting leaves the switch out.
  if (n >= 0) Word(Dashed(name) + std::to_string(n));
}

void TCmdOpt::Flag(std::string_view name, bool on) {
  if (on) Word(Dashed(name));
}

void TCmdOpt::Folder(std::string_view name, std::string_view folder) {
  if (!folder.empty()) Value(name, WithTrailingYen(folder));
}

void TCmdOpt::Files(std::string_view name, const std::vector<std::string>& files) {
  for (const std::string& file : files) Value(name, Transformed(file));
}

bool TCmdOpt::ResponseFile(FileSystem& files, const std::vector<std::string>& names, const std::string& path) {
  std::string bytes;
  // Names are transformed, converted from UTF-8 and quoted one per CR LF line; an empty list
  // writes an empty file.
  for (const std::string& name : names) bytes += InQuotes(Utf8ToSjis(Transformed(name))) + "\r\n";
  // On failure text_ is left unchanged.
  if (!files.WriteFileAtomic(path, bytes)) return false;
  Word(InQuotes(std::string(1, '@') + path));
  return true;
}

std::string TCmdOpt::Transformed(std::string_view name) const {
  return transform_ ? transform_(name) : std::string(name);
}

}  // namespace karvo::archive
