#pragma once
/// Spelling of JSON paths in data errors: "$" for the document, ".key" for plain keys,
/// ["odd key"] for keys that are not identifiers, [3] for array elements.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The path of member `key` of the object at `path`.
std::string JsonPathKey(std::string_view path, std::string_view key);
/// The path of element `index` of the array at `path`.
std::string JsonPathIndex(std::string_view path, std::size_t index);
/// `text` as a double-quoted string with quotes, backslashes and control characters escaped.
std::string QuotedText(std::string_view text);

}  // namespace engine
