/*
 * Takes the first non-empty variable, cuts it at the first separator and accepts the rest only if
 * it is all letters, so callers receive lower-case letters or the fallback "en".
 */
#include "engine/platform/system_locale.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace engine::platform {

std::string ReadSystemLanguage(const EnvironmentReader& environment) {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = environment(name);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  // Without a separator the search gives npos and substr keeps the whole value; "de_DE.UTF-8" is
  // cut to "de".
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  if (language.empty() || language == "C" || language == "POSIX") return "en";
  std::string lower;
  for (char c : language) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return "en";
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return lower;
}

std::string ReadSystemLanguage() {
  return ReadSystemLanguage([](const char* name) { return std::getenv(name); });
}

}  // namespace engine::platform
