/*
 * Builds the path strings shown in data errors, adding one step to a parent's path per call.
 * JsonPathKey picks the dotted or the bracketed form through IsIdentifier and leaves escaping to
 * QuotedText.
 */
#include "engine/resources/json_path.h"

#include <fmt/format.h>

namespace engine {

namespace {
// Digits may follow but not lead: "map2" becomes `.map2`, "2map" becomes `["2map"]`. An empty key
// also takes the bracketed form.
bool IsIdentifier(std::string_view key) {
  if (key.empty()) return false;
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!letter(key.front())) return false;
  for (char c : key) {
    if (!letter(c) && !digit(c)) return false;
  }
  return true;
}
}  // namespace

std::string QuotedText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char c : text) {
    // Without the unsigned cast, UTF-8 bytes from 0x80 up could be negative and be escaped as
    // control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      out += fmt::format("\\u{:04x}", byte);
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

std::string JsonPathKey(std::string_view path, std::string_view key) {
  std::string out(path);
  if (IsIdentifier(key)) {
    out += '.';
    out += key;
  } else {
    out += '[';
    out += QuotedText(key);
    out += ']';
  }
  return out;
}

std::string JsonPathIndex(std::string_view path, std::size_t index) { return fmt::format("{}[{}]", path, index); }

}  // namespace engine
