#pragma once
/// Random (version 4) UUIDs from the operating system's entropy source, never from a seeded
/// generator: two runs with the same game seed still get different identifiers.

#include <string>
#include <string_view>

namespace engine::platform {

/// A new version 4 UUID in its 36-character lower-case hyphenated form.
std::string NewUuidV4();
/// True when `text` is 36 characters of the form 8-4-4-4-12 hexadecimal digits.
bool IsUuidText(std::string_view text);

}  // namespace engine::platform
