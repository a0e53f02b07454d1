#pragma once
/// Percent-encoding of URL parts (RFC 3986): everything but the unreserved characters
/// A-Z a-z 0-9 - . _ ~ becomes %XX, so a value can never change the address's structure.

#include <string>
#include <string_view>

namespace engine::net {

/// Encodes every byte except the unreserved characters (also '/', '?', '&', '=', '#').
std::string PercentEncode(std::string_view text);

}  // namespace engine::net
