#pragma once
/// The game's language code for the device's system language: the language part of the locale
/// (engine::platform::ReadSystemLanguage) mapped through the service library's table.
/// Languages outside the table, and unknown ones, give "EN".

#include <string>
#include <string_view>

namespace Korvath::ServiceKit {

/// `language` is a lower-case ISO 639 code ("ca", "uk", "pt"...).
std::string LanguageCodeFor(std::string_view language);
/// LanguageCodeFor(the process environment's language).
std::string SystemLanguageCode();

}  // namespace Korvath::ServiceKit
