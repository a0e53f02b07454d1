#pragma once
/// The user's language as the environment reports it (LC_ALL, then LC_MESSAGES, then LANG; the
/// first one set and non-empty wins, as the C library does for messages).

#include <functional>
#include <string>

namespace engine::platform {

/// Reads an environment variable; nullptr when unset.
using EnvironmentReader = std::function<const char*(const char*)>;

/// The lower-case language part of the locale ("fr" for "fr_CA.UTF-8@euro", "sr" for
/// "sr_RS@latin"); "en" for "C", "POSIX", "C.UTF-8" and when nothing is set.
std::string ReadSystemLanguage(const EnvironmentReader& environment);
/// The same, from the process environment.
std::string ReadSystemLanguage();

}  // namespace engine::platform
