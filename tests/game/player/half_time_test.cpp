#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/match/ball_script.h"
#include "game/player/half_time_ui.h"
#include "game/services/ads_manager.h"
#include "tests/game/shell_support/shell_fixture.h"
#include "tests/game/support/match_stand_in.h"

namespace Korvath {
namespace {

class HalfTimeTest : public ::testing::Test {
 protected:
  explicit HalfTimeTest(float interstitialInterval = 1000.0f)
      : f(ShellFixtureOptions().Interval(interstitialInterval)) {
    f.Start();
    f.match().SpawnTeams();
    f.Press("MenuHome/BPlay");
    f.harness().StepFrames(1);
    // What the match manager does at half time.
    f.match().match().SetMatchState(MatchState::HalfTime);
    screen().gameObject().SetActive(true);
    screen().HalfTime();
  }

  HalfTimeUI& screen() const { return *f.shell().halfTime; }
  engine::ui::CanvasGroup& title() const { return *screen().canvasGroup; }
  engine::ui::CanvasGroup& next() const { return *screen().nextCanvasGroup; }
  /// Seconds since HalfTime() was called.
  void RunTo(float seconds) {
    const float frame = f.harness().frameDelta();
    while (elapsed + frame <= seconds + 1e-4f) {
      f.harness().StepFrames(1);
      elapsed += frame;
    }
  }

  ShellFixture f;
  float elapsed = 0.0f;
};

TEST_F(HalfTimeTest, HalfTimeTitlesTheScreenAndStagesItStepByStep) {
  EXPECT_EQ(screen().displayText->text, "Half Time");
  EXPECT_EQ(screen().displayText->color, screen().blueColor);
  RunTo(0.1f);
  EXPECT_EQ(f.LiveCamera(), "HalfTimeCam");
  RunTo(0.45f);
  EXPECT_TRUE(f.referee().IsInState("Idle") && !f.referee().IsInTransition());
  RunTo(0.55f);
  EXPECT_TRUE(f.referee().IsInTransition() || f.referee().IsInState("Gesture"));

  struct Moment {
    float at;
    float titleAlpha;  // -1: not yet brought in (left as built)
    float nextAlpha;
  };
  const float titleAt = HalfTimeUI::kGestureDelay + HalfTimeUI::kTitleDelay;
  const float nextAt = titleAt + HalfTimeUI::kNextDelay;
  const float builtAlpha = next().alpha();
  for (const Moment m : {Moment{titleAt - 0.05f, builtAlpha, builtAlpha}, Moment{titleAt + 0.6f, 1.0f, builtAlpha},
                         Moment{nextAt + 0.6f, 1.0f, 1.0f}}) {
    SCOPED_TRACE(m.at);
    RunTo(m.at);
    EXPECT_NEAR(title().alpha(), m.titleAlpha, 1e-4f);
    EXPECT_NEAR(next().alpha(), m.nextAlpha, 1e-4f);
  }
  EXPECT_NEAR(title().transform().localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(next().transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(HalfTimeTest, PlayOnBeforeTheSequenceEndsKicksOffAndDropsTheStepsStillPending) {
  RunTo(1.0f);
  f.Press("MenuGame/HalfTimeUI/Next/BPlayOn");
  EXPECT_EQ(f.match().match().matchState(), MatchState::Engagement);
  EXPECT_EQ(f.match().ball().GetTeamSide(), TeamSide::Enemy);
  EXPECT_FALSE(f.ads().interstitialVisible());  // the run's first request: nothing was due
  screen().gameObject().SetActive(false);       // the kick-off hides the screen
  const float titleAlpha = title().alpha();
  RunTo(5.0f);
  EXPECT_EQ(title().alpha(), titleAlpha);
  EXPECT_EQ(title().transform().localScale().x, 0.0f);
}

TEST_F(HalfTimeTest, DisplayStagesTheScreenWithoutTouchingTheTitle) {
  screen().displayText->text = "Full Time";
  screen().Display();
  RunTo(4.0f);
  EXPECT_EQ(screen().displayText->text, "Full Time");
  EXPECT_NEAR(next().alpha(), 1.0f, 1e-4f);
}

class HalfTimeAdvertTest : public HalfTimeTest {
 protected:
  HalfTimeAdvertTest() : HalfTimeTest(0.0f) {}
};

TEST_F(HalfTimeAdvertTest, PlayOnShowsADueAdvertOverThePitchWithoutWaitingForIt) {
  f.ads().ShowInterstitial([] {}, -1.0f, false);  // the run's first request: nothing shows
  RunTo(3.5f);
  f.Press("MenuGame/HalfTimeUI/Next/BPlayOn");
  EXPECT_EQ(f.match().match().matchState(), MatchState::Engagement);
  RunTo(4.0f);
  EXPECT_TRUE(f.ads().interstitialVisible());
}

}  // namespace
}  // namespace Korvath
