// The social SDK, rating popup and notification stand-ins.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/testing/harness.h"
#include "engine/testing/temp_dir.h"
#include "game/services/sdk/push_notifications.h"
#include "game/services/sdk/rating_popup.h"
#include "game/services/sdk/sdk_journal.h"
#include "game/services/sdk/social_sdk.h"

namespace Korvath::ServiceKit::sdk {
namespace {

// Gives each test its own folder and an open journal. The journal belongs to the harness's world,
// so it must not be used after the harness is gone.
class SmallSdks : public ::testing::Test {
 protected:
  SmallSdks() { journal.Open(dir.path()); }
  // Reads the whole file while the journal is still open, so entries have to be on disk as soon as
  // they are written.
  std::string JournalText() {
    std::ifstream in(dir.path() / "events.jsonl");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  engine::testing::TempDir dir;
  engine::testing::Harness harness;
  SdkJournal& journal = harness.world().Get<SdkJournal>();
};

TEST_F(SmallSdks, TheSocialSdkAnswersItsInitOnTheNextPumpOnlyOnce) {
  DesktopSocialSdk social(&journal);
  int ready = 0;
  social.Init(
      "1234", [&] { ++ready; }, [](bool) { FAIL() << "the desktop never hides the game"; });
  // Init must not answer inside the call, so callers can finish their own setup before the ready
  // callback runs.
  EXPECT_FALSE(social.IsInitialized());
  EXPECT_EQ(ready, 0);
  social.Pump(0.016f);
  // A second Pump must not run the ready callback again.
  social.Pump(0.016f);
  EXPECT_TRUE(social.IsInitialized());
  EXPECT_EQ(ready, 1);
  social.ActivateApp();
  EXPECT_EQ(social.activations(), 1);
  EXPECT_THAT(JournalText(), ::testing::HasSubstr(R"("sdk":"social","call":"init","app_id":"1234")"));
  EXPECT_THAT(JournalText(), ::testing::HasSubstr(R"("sdk":"social","call":"activate_app")"));
}

TEST_F(SmallSdks, TheRatingPopupAsksOncePerRunUnlessForcedAndNeverAfterARating) {
  DesktopRatingPopup popup(&journal);
  int shown = 0;
  popup.onShown.Add(this, [&] { ++shown; });
  popup.SetStoreIds("1234567", "com.korvath.shurikencup");
  EXPECT_EQ(popup.androidId(), "com.korvath.shurikencup");

  // The three counted showings are this one, the forced one after Later, and the forced one after
  // Rate. Show(true) on an open popup raises no second event, and the unforced Show after Later is
  // refused because this run has already asked.
  popup.Show(false);
  EXPECT_TRUE(popup.IsDisplayed());
  popup.Show(true);  // already up
  popup.Later();
  EXPECT_FALSE(popup.IsDisplayed());
  popup.Show(false);
  EXPECT_FALSE(popup.IsDisplayed()) << "asked already in this run";
  popup.Show(true);
  EXPECT_TRUE(popup.IsDisplayed());
  popup.Rate();
  // Forcing overrides an earlier rating as well as the once-per-run rule.
  popup.Show(true);
  EXPECT_TRUE(popup.IsDisplayed()) << "forcing always shows";
  popup.Later();
  EXPECT_EQ(shown, 3);
  EXPECT_THAT(JournalText(), ::testing::HasSubstr(R"("call":"answer","answer":"rate")"));
}

TEST_F(SmallSdks, NotificationsHaveNoStatusOnTheDesktop) {
  DesktopPushNotifications push(&journal);
  EXPECT_EQ(push.Status(), "");
  push.DeleteNotification("daily");
  // The journal entry is how the deletion is observed; the notification's name is written under
  // "key".
  EXPECT_THAT(JournalText(), ::testing::HasSubstr(R"("sdk":"push","call":"delete_notification","key":"daily")"));
}

}  // namespace
}  // namespace Korvath::ServiceKit::sdk
