/*
 * Checks the mapping from system language to game language code.
 */
#include <gtest/gtest.h>

#include "game/services/system_language.h"

namespace Korvath::ServiceKit {
namespace {

// Several languages may share a code, as "ca" and "eu" both give ES, while "ga", "xx" and an empty
// string fall back to EN.
TEST(SystemLanguageCode, MapsSystemLanguagesThroughTheTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"ca", "ES"}, {"eu", "ES"}, {"es", "ES"}, {"uk", "RU"}, {"be", "RU"}, {"ru", "RU"}, {"he", "IW"},
      {"iw", "IW"}, {"id", "IN"}, {"nb", "NO"}, {"sr", "SH"}, {"zh", "ZH"}, {"pt", "PT"}, {"de", "DE"},
      {"fr", "FR"}, {"en", "EN"}, {"ga", "EN"}, {"xx", "EN"}, {"", "EN"},
  };
  for (const auto& [language, code] : cases) EXPECT_EQ(LanguageCodeFor(language), code) << language;
}

}  // namespace
}  // namespace Korvath::ServiceKit
