// Path text helpers (see paths.h).
#include "platform/text/paths.h"

#include "platform/text/ascii_case.h"

namespace karvo {

std::string StripTailYen(std::string_view path) {
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

std::string StripTailYenSjis(std::string_view path) {
  if (path.empty() || path.back() != '\\') return std::string(path);
  // Walk the characters: the last backslash is a character of its own only when it does not
  // follow a lead byte.
  size_t i = 0;
  while (i + 1 < path.size()) i += IsSjisLeadByte(static_cast<unsigned char>(path[i])) ? 2 : 1;
  if (i == path.size() - 1) path.remove_suffix(1);
  return std::string(path);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out = StripTailYen(folder);
  out += '\\';
  out += name;
  return out;
}

bool PathInFolder(std::string_view path, std::string_view folder) {
  return StartsWithIgnoringAsciiCase(StripTailYen(path) + "\\", StripTailYen(folder) + "\\");
}

std::string ParentPath(std::string_view path) {
  const size_t slash = path.find_last_of('\\');
  if (slash == std::string_view::npos) return {};
  // Keep the backslash of a drive root.
  if (slash == 2 && path.size() > 1 && path[1] == ':') return std::string(path.substr(0, 3));
  return std::string(path.substr(0, slash));
}

std::string FileNamePart(std::string_view path) {
  const size_t slash = path.find_last_of("\\:");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ReplaceExtension(std::string_view path, std::string_view extension) {
  const size_t name_start = path.find_last_of("\\:") == std::string_view::npos ? 0 : path.find_last_of("\\:") + 1;
  const size_t dot = path.find_last_of('.');
  std::string out(dot != std::string_view::npos && dot >= name_start ? path.substr(0, dot) : path);
  out += extension;
  return out;
}

// Built by appending: GCC 12 gives a false -Wrestrict warning for "literal" + std::string at -O3.
std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.append(1, '"').append(text).append(1, '"');
  return out;
}

}  // namespace karvo
