#include "game/services/system_language.h"

#include <utility>

#include "engine/platform/system_locale.h"

namespace Korvath::ServiceKit {
namespace {

// ISO 639 code of each system language the table knows → the game's code. Several languages
// share a table (Basque and Catalan read Spanish, Belarusian and Ukrainian read Russian); the
// old codes "iw" and "in" appear next to the current "he" and "id".
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"af", "AF"}, {"ar", "AR"}, {"eu", "ES"}, {"be", "RU"}, {"bg", "BG"}, {"ca", "ES"}, {"zh", "ZH"}, {"cs", "CS"},
    {"da", "DA"}, {"nl", "NL"}, {"en", "EN"}, {"et", "ET"}, {"fo", "FO"}, {"fi", "FI"}, {"fr", "FR"}, {"de", "DE"},
    {"el", "EL"}, {"he", "IW"}, {"iw", "IW"}, {"hu", "HU"}, {"is", "IS"}, {"id", "IN"}, {"in", "IN"}, {"it", "IT"},
    {"ja", "JA"}, {"ko", "KO"}, {"lv", "LV"}, {"lt", "LT"}, {"no", "NO"}, {"nb", "NO"}, {"nn", "NO"}, {"pl", "PL"},
    {"pt", "PT"}, {"ro", "RO"}, {"ru", "RU"}, {"sh", "SH"}, {"sr", "SH"}, {"hr", "SH"}, {"bs", "SH"}, {"sk", "SK"},
    {"sl", "SL"}, {"es", "ES"}, {"sv", "SV"}, {"th", "TH"}, {"tr", "TR"}, {"uk", "RU"}, {"vi", "VI"},
};

}  // namespace

std::string LanguageCodeFor(std::string_view language) {
  for (const auto& [iso, code] : kLanguages) {
    if (iso == language) return std::string(code);
  }
  return "EN";
}

std::string SystemLanguageCode() { return LanguageCodeFor(engine::platform::ReadSystemLanguage()); }

}  // namespace Korvath::ServiceKit
