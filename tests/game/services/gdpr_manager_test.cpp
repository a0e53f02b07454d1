/*
 * Drives the consent screens through their buttons and checks what is then visible, what is stored
 * and which pages are opened. A test builds the scene with BuildAll, calls Open and presses
 * buttons by path: opening shows Step1, BNo leads to Step2 and BNext to Step3. Consents are
 * checked as raw rows of the save store, so a wrong key or type fails as well as a wrong value.
 * The BadPartnerList suite needs no scene; it passes faulty lists to ReadPrivacies and compares
 * the error text.
 */
#include "game/services/gdpr_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/resources/data_document.h"
#include "engine/resources/data_error.h"
#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/services/i18n_manager.h"
#include "game/services/kx_data_manager.h"
#include "screens_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

constexpr const char* kCanvas = "GdprManager/GdprCanvas/";

class GdprManagerTest : public ScreensFixture {
 protected:
  void Press(const std::string& path) { ButtonAt(kCanvas + path).Click(); }
  // Reads the step object's own flag. Whether the canvas is on is checked separately, on the
  // canvas object.
  bool Shown(const std::string& step) { return ObjectAt(kCanvas + step).activeSelf(); }
  engine::ui::Toggle& Switch(const std::string& name) {
    return *ObjectAt(std::string(kCanvas) + "Step3/" + name + "/Switch").GetComponent<engine::ui::Toggle>();
  }
  std::string TextAt(const std::string& path) {
    return ObjectAt(kCanvas + path).GetComponent<engine::ui::Text>()->text;
  }
  void Open() {
    // Counts the calls rather than setting a flag, so a callback that ran twice would show as 2
    // where a test expects 1.
    gdpr().Show([this] { ++closes; });
  }
  int closes = 0;
};

TEST_F(GdprManagerTest, HiddenUntilShownThenExactlyOneStepAtATime) {
  BuildAll();
  EXPECT_FALSE(ObjectAt("GdprManager/GdprCanvas").activeSelf());
  Open();
  EXPECT_TRUE(ObjectAt("GdprManager/GdprCanvas").activeSelf());
  EXPECT_TRUE(Shown("Step1"));
  EXPECT_FALSE(Shown("Step2"));
  Press("Step1/BNo");
  EXPECT_FALSE(Shown("Step1"));
  EXPECT_TRUE(Shown("Step2"));
  Press("Step2/BNext");
  EXPECT_TRUE(Shown("Step3"));
  EXPECT_FALSE(Shown("Step2"));
  Press("Step3/BBack");
  EXPECT_TRUE(Shown("Step2"));
  EXPECT_FALSE(Shown("Step3"));
  EXPECT_EQ(closes, 0);
}

TEST_F(GdprManagerTest, StepThreeShowsTheStoredConsents) {
  BuildAll();
  // Only the adverts consent is changed; analytics keeps its default of on. The two switches must
  // therefore differ, and mixing them up would fail.
  data().SetGdprAds(false);
  Open();
  EXPECT_TRUE(Shown("Step1"));
  Press("Step1/BNo");
  Press("Step2/BNext");
  EXPECT_TRUE(Switch("TogAnalytics").isOn());
  EXPECT_FALSE(Switch("TogAds").isOn());
}

struct AcceptCase {
  const char* button;
};

class AcceptEverything : public GdprManagerTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(AcceptEverything, StoresBothConsentsAndCloses) {
  BuildAll();
  // Both consents are first stored as 0. They are on by default, so without this a consent that
  // was not written by the button could be mistaken for an accepted one.
  data().SetGdprAds(false);
  data().SetGdprAnalytics(false);
  Open();
  // Step2 is shown only after BNo, so its accept button needs this extra press; the Step1 case
  // accepts straight away.
  if (std::string(GetParam().button) == "Step2/BAccept") Press("Step1/BNo");
  Press(GetParam().button);
  EXPECT_EQ(Row("GDPR_ADS1"), (KvRow{"int", "1"}));
  EXPECT_EQ(Row("GDPR_ANALYTICS1"), (KvRow{"int", "1"}));
  EXPECT_FALSE(ObjectAt("GdprManager/GdprCanvas").activeSelf());
  EXPECT_EQ(closes, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AcceptEverything,
                         ::testing::Values(AcceptCase{"Step1/BAccept"}, AcceptCase{"Step2/BAccept"}));

TEST_F(GdprManagerTest, StepThreeStoresExactlyTheSwitches) {
  BuildAll();
  Open();
  Press("Step1/BNo");
  Press("Step2/BNext");
  // Both switches start on, so one click turns analytics off. BAccept must then store 0 for
  // analytics and 1 for adverts.
  Switch("TogAnalytics").Click();
  Press("Step3/BAccept");
  EXPECT_EQ(Row("GDPR_ANALYTICS1"), (KvRow{"int", "0"}));
  EXPECT_EQ(Row("GDPR_ADS1"), (KvRow{"int", "1"}));
  EXPECT_EQ(closes, 1);
  Open();
  Press("Step1/BNo");
  Press("Step2/BNext");
  EXPECT_FALSE(Switch("TogAnalytics").isOn()) << "reopened with what was stored";
}

TEST_F(GdprManagerTest, TheGamesNameReplacesEveryMarkerAlsoAfterALanguageChange) {
  BuildAll();
  EXPECT_EQ(TextAt("Step1/Text"),
            "Shuriken Cup and its partners use data from your device to measure how the game is played and to show "
            "adverts that suit you. Accept, or choose what you share.");
  EXPECT_EQ(TextAt("Step2/Text").find("[GAME]"), std::string::npos);
  // Makes the starting point independent of the language chosen at launch. The sorted codes begin
  // DE, EN, ES, so two steps end on the Spanish text.
  data().SetLanguage("DE");
  i18n().NextLanguages();  // DE -> EN -> ... the next one is EN; once more for ES
  i18n().NextLanguages();
  EXPECT_EQ(TextAt("Step2/Text"),
            "Los anuncios mantienen Shuriken Cup gratis. Acepta para ver anuncios elegidos para ti, o mira los "
            "detalles.");
}

TEST_F(GdprManagerTest, OneButtonPerDisplayedPartnerOpeningItsPage) {
  BuildAll();
  const auto& partners = gdpr().privacies;
  ASSERT_EQ(partners.size(), 18u);
  const auto shown = std::count_if(partners.begin(), partners.end(), [](const Privacy& p) { return p.display; });
  EXPECT_EQ(shown, 15);
  // ASSERT rather than EXPECT, because the first button is read by index further down.
  ASSERT_EQ(gdpr().partnerButtons().size(), 15u);
  std::vector<std::string> expected;
  // Links are gathered in list order, so the comparison with the opened pages checks order as well
  // as content. Of the 18 partners the 3 that are not displayed must open nothing.
  for (const Privacy& p : partners)
    if (p.display) expected.push_back(p.link);
  Open();
  Press("Step1/BNo");
  Press("Step2/BNext");
  for (const auto& button : gdpr().partnerButtons()) button->Click();
  EXPECT_EQ(opener->opened, expected);
  EXPECT_EQ(gdpr().partnerButtons()[0]->gameObject().GetComponentInChildren<engine::ui::Text>()->text,
            std::find_if(partners.begin(), partners.end(), [](const Privacy& p) { return p.display; })->label);
}

struct BadPartner {
  const char* json;
  const char* problem;
};

class BadPartnerList : public ::testing::TestWithParam<BadPartner> {};

TEST_P(BadPartnerList, NamesTheEntryAndWhatIsWrong) {
  // Parsing stands outside the try because the JSON itself is well formed; the DataError under
  // test has to come from ReadPrivacies.
  const engine::DataDocument document = engine::ParseJsonText("Partners.json", GetParam().json);
  try {
    ReadPrivacies(document.Root());
    ADD_FAILURE() << "accepted";
  } catch (const engine::DataError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().problem);
  }
}

// Each list has one faulty entry, so the path starts with $[0]. The last case shows that an
// unknown key is refused even when label and link are both valid.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPartnerList,
    ::testing::Values(BadPartner{R"([{"label": "Ads Co", "link": "javascript:void0"}])",
                                 "Partners.json: $[0].link: expected an http(s) address, got \"javascript:void0\""},
                      BadPartner{R"([{"label": "", "link": "https://ads.example/privacy"}])",
                                 "Partners.json: $[0].label: expected a partner name, got an empty text"},
                      BadPartner{R"([{"label": "A", "link": "https://a.example", "shown": true}])",
                                 "Partners.json: $[0].shown: unknown key (allowed: label, link, display)"}));

}  // namespace
}  // namespace Korvath::ServiceKit::testing
