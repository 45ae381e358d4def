// FTP control-connection text (see ftp_reply.h).
#include "platform/ftp/ftp_reply.h"

#include "platform/text/ascii_case.h"

namespace karvo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Three digits followed by the end, a blank or a hyphen. "230" and "230-x" pass; "2301 x" fails.
bool StartsWithCode(std::string_view line) {
  return line.size() >= 3 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]) &&
         (line.size() == 3 || line[3] == ' ' || line[3] == '-');
}

// The caller must have checked StartsWithCode first, because the first three characters are read
// unchecked.
int CodeOf(std::string_view line) { return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0'); }

// Reads a decimal number of at most `max` from text[pos...]; advances pos.
std::optional<unsigned> ReadNumber(std::string_view text, size_t& pos, unsigned max) {
  const size_t start = pos;
  unsigned value = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    value = value * 10 + static_cast<unsigned>(text[pos] - '0');
    // This is checked after each digit, so the value never overflows and at most six digits are
    // read. The seventh fails even for leading zeros, as in "0000080".
    if (value > max || pos - start >= 6) return std::nullopt;
    ++pos;
  }
  // With no digit, nullopt is returned and pos is left where it was.
  if (pos == start) return std::nullopt;
  return value;
}

}  // namespace

std::string FtpReply::Text() const {
  if (lines.empty()) return {};
  const std::string& last = lines.back();
  // substr(4) skips the code and its separator, so "230" or "230 " gives empty text.
  return last.size() > 4 ? last.substr(4) : std::string();
}

FtpReplyReader::Step FtpReplyReader::Feed(std::string_view line) {
  // If Take was not called after Complete, the next Feed discards the finished reply and starts a
  // new one.
  if (complete_) {
    reply_ = {};
    multi_ = false;
    complete_ = false;
  }
  if (reply_.lines.empty()) {
    // A Malformed line leaves the reader empty, so the next line is again taken as a first line.
    if (!StartsWithCode(line)) return Step::Malformed;
    reply_.code = CodeOf(line);
    reply_.lines.emplace_back(line);
    multi_ = line.size() > 3 && line[3] == '-';
  } else {
    reply_.lines.emplace_back(line);
    // The last line repeats the code followed by a blank (or nothing at all).
    if (!(StartsWithCode(line) && CodeOf(line) == reply_.code && (line.size() == 3 || line[3] == ' ')))
      return Step::NeedMore;
    multi_ = false;
  }
  if (multi_) return Step::NeedMore;
  complete_ = true;
  return Step::Complete;
}

// Take resets the reader. Called before Complete, it returns the partial reply.
FtpReply FtpReplyReader::Take() {
  FtpReply out = std::move(reply_);
  reply_ = {};
  multi_ = false;
  complete_ = false;
  return out;
}

std::optional<FtpHostPort> ParsePasvReply(std::string_view text) {
  for (size_t start = 0; start < text.size(); ++start) {
    if (!IsDigit(text[start]) || (start > 0 && IsDigit(text[start - 1]))) continue;
    size_t pos = start;
    unsigned n[6];
    bool ok = true;
    for (int i = 0; i < 6 && ok; ++i) {
      const auto value = ReadNumber(text, pos, 255);
      if (!value)
        ok = false;
      else
        n[i] = *value;
      if (ok && i < 5) {
        if (pos < text.size() && text[pos] == ',')
          ++pos;
        else
          ok = false;
      }
    }
    if (!ok) continue;
    FtpHostPort out;
    out.host =
        std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2]) + "." + std::to_string(n[3]);
    out.port = static_cast<uint16_t>(n[4] * 256 + n[5]);
    // Port 0 ends the search; later digit runs are not tried.
    if (out.port == 0) return std::nullopt;
    return out;
  }
  return std::nullopt;
}

std::optional<uint16_t> ParseEpsvReply(std::string_view text) {
  const size_t open = text.find('(');
  if (open == std::string_view::npos || open + 1 >= text.size()) return std::nullopt;
  const char delimiter = text[open + 1];
  // The delimiter must be printable, non-blank and not a digit. "(|||6446|)" gives 6446. Only the
  // first '(' is examined.
  if (delimiter < 33 || delimiter > 126 || IsDigit(delimiter)) return std::nullopt;
  size_t pos = open + 1;
  for (int i = 0; i < 3; ++i) {
    if (pos >= text.size() || text[pos] != delimiter) return std::nullopt;
    ++pos;
  }
  const auto port = ReadNumber(text, pos, 65535);
  if (!port || *port == 0 || pos >= text.size() || text[pos] != delimiter) return std::nullopt;
  return static_cast<uint16_t>(*port);
}

std::optional<std::string> PortArgument(std::string_view ipv4, uint16_t port) {
  size_t pos = 0;
  std::string out;
  for (int i = 0; i < 4; ++i) {
    const auto value = ReadNumber(ipv4, pos, 255);
    if (!value) return std::nullopt;
    out += std::to_string(*value) + ",";
    if (i < 3) {
      if (pos >= ipv4.size() || ipv4[pos] != '.') return std::nullopt;
      ++pos;
    }
  }
  // Trailing text after the fourth number is rejected.
  if (pos != ipv4.size()) return std::nullopt;
  return out + std::to_string(port >> 8) + "," + std::to_string(port & 0xFF);
}

std::string EprtArgument(std::string_view address, bool ipv6, uint16_t port) {
  // The address is copied as given, without any check.
  return std::string(ipv6 ? "|2|" : "|1|") + std::string(address) + "|" + std::to_string(port) + "|";
}

std::optional<std::string> ParsePwdReply(std::string_view text) {
  const size_t open = text.find('"');
  if (open == std::string_view::npos) return std::nullopt;
  std::string out;
  // A doubled quote inside is one literal quote. "\"/a \"\"b\"\"\" is current" gives /a "b". No
  // closing quote gives nullopt.
  for (size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] != '"') {
      out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '"') {
      out += '"';
      ++i;
    } else {
      return out;
    }
  }
  return std::nullopt;
}

std::vector<std::string> ParseFeatReply(const FtpReply& reply) {
  std::vector<std::string> out;
  // The first and last lines only frame the list, so fewer than three lines means there are no
  // features.
  if (reply.code != 211 || reply.lines.size() < 3) return out;
  for (size_t i = 1; i + 1 < reply.lines.size(); ++i) {
    std::string_view line = reply.lines[i];
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    const size_t blank = line.find(' ');
    // The keyword is uppercased, and the parameters keep their case and their leading blank.
    std::string feature = AsciiUppered(line.substr(0, blank));
    if (blank != std::string_view::npos) feature += std::string(line.substr(blank));
    out.push_back(std::move(feature));
  }
  return out;
}

bool HasFeature(const std::vector<std::string>& features, std::string_view keyword) {
  for (const std::string& feature : features) {
    // Only the keyword before the first blank is compared, with ASCII case ignored.
    const std::string_view name = std::string_view(feature).substr(0, feature.find(' '));
    if (EqualsIgnoringAsciiCase(name, keyword)) return true;
  }
  return false;
}

}  // namespace karvo
