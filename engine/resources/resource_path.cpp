/*
 * Checks the spelling of a resource path without touching the disk, and throws at the first rule
 * broken with the path quoted in the error. The rules go from the whole text to its characters and
 * then to its segments.
 */
#include "engine/resources/resource_path.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/error.h"
#include "engine/resources/json_path.h"

namespace engine {

namespace {

bool IsAllowed(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == ' ' || c == '/';
}

// Bytes outside printable ASCII are shown in hex, so a UTF-8 "é" is reported by its first byte,
// 0xc3.
std::string ShowChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte >= 0x7f) return fmt::format("byte 0x{:02x}", byte);
  return fmt::format("'{}'", c);
}

[[noreturn]] void Reject(std::string_view path, std::string_view why) {
  throw ArgumentOutOfRange("resource path " + QuotedText(path), why);
}

}  // namespace

void ValidateResourcePath(std::string_view path) {
  // Comes first because front() below needs at least one character.
  if (path.empty()) Reject(path, "is empty");
  if (path.find('\\') != std::string_view::npos) Reject(path, "uses '\\'; separate folders with '/'");
  if (path.front() == '/') Reject(path, "is absolute; resource paths are relative to the resources folder");
  for (char c : path) {
    if (!IsAllowed(c)) {
      Reject(path, fmt::format("contains {}; allowed are letters, digits, '_', '-', '.', ' ' and '/'", ShowChar(c)));
    }
  }
  std::size_t start = 0;
  // The `<=` gives a trailing slash its own empty segment: for "Maps/" the second round starts at
  // 5, the length, and is rejected.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty()) Reject(path, "has an empty segment");
    if (segment == "." || segment == "..") Reject(path, "has a '.' or '..' segment");
    start = end + 1;
  }
  if (path.ends_with(".json")) Reject(path, "ends with \".json\"; resource paths leave out the extension");
}

}  // namespace engine
