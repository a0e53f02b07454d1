#include <gtest/gtest.h>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/testing/harness.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/match/kx_score.h"
#include "game/match/kx_score_ui.h"
#include "game/match/kx_timer.h"
#include "game/match/kx_timer_ui.h"

namespace Korvath {
namespace {

/// A match score and clock with their two widgets on a canvas, after their first frame.
class ScoreWidgets : public ::testing::Test {
 protected:
  ScoreWidgets() {
    engine::World& w = h.world();
    engine::GameObject& numbers = w.CreateObject("Numbers");
    score = &numbers.AddComponent<MatchScore>();
    timer = &numbers.AddComponent<MatchTimer>();
    engine::GameObject& canvas = engine::ui::CreateCanvas(w, "Canvas").gameObject();
    playerText = &engine::ui::CreateElement(canvas, "Player").gameObject().AddComponent<engine::ui::Text>();
    enemyText = &engine::ui::CreateElement(canvas, "Enemy").gameObject().AddComponent<engine::ui::Text>();
    fill = &engine::ui::CreateElement(canvas, "Fill").gameObject().AddComponent<engine::ui::Image>();
    scoreUI = &canvas.AddComponentWith<KxScoreUI>([&](KxScoreUI& ui) {
      ui._kxScore = score;
      ui._playerScoreText = playerText;
      ui._enemyScoreText = enemyText;
    });
    timerUI = &canvas.AddComponentWith<KxTimerUI>([&](KxTimerUI& ui) {
      ui._kxTimer = timer;
      ui.imageToFill = fill;
    });
    h.StepFrames(1);
  }

  engine::testing::Harness h;
  MatchScore* score = nullptr;
  MatchTimer* timer = nullptr;
  engine::ui::Text* playerText = nullptr;
  engine::ui::Text* enemyText = nullptr;
  engine::ui::Image* fill = nullptr;
  KxScoreUI* scoreUI = nullptr;
  KxTimerUI* timerUI = nullptr;
};

TEST_F(ScoreWidgets, EachSidesTextFollowsItsScore) {
  score->AddScoreValue(TeamSide::Enemy, 1);
  score->AddScoreValue(TeamSide::Player, 3);
  score->AddScoreValue(TeamSide::Enemy, 1);
  EXPECT_EQ(playerText->text, "3");
  EXPECT_EQ(enemyText->text, "2");
  score->ResetScoreValues();
  EXPECT_EQ(playerText->text, "0");
  EXPECT_EQ(enemyText->text, "0");

  score->ChangeScoreValue(TeamSide::Default, 7);  // no text for the Default side
  EXPECT_EQ(playerText->text, "0");
  EXPECT_EQ(enemyText->text, "0");
}

TEST_F(ScoreWidgets, AnUnknownSideIsRejected) {
  try {
    scoreUI->OnScoreUpdated(static_cast<TeamSide>(3), 1);
    ADD_FAILURE() << "no error";
  } catch (const engine::ArgumentOutOfRange& e) {
    EXPECT_EQ(e.argument(), "teamSide");
  }
  EXPECT_EQ(playerText->text, "");
}

TEST_F(ScoreWidgets, TheClockEmptiesAsTimeRunsDown) {
  timer->StartTimer(10.0f);
  h.StepSeconds(2.5f);
  EXPECT_NEAR(fill->fillAmount(), timer->DurationLeft() / 10.0f, 1e-6f);
  EXPECT_NEAR(fill->fillAmount(), 0.75f, 0.01f);
  timer->SetTimer(40.0f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
  timer->EndTimer();
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
  timer->SetTimer(0.0f);  // no duration: an empty clock, not a division by zero
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
}

TEST_F(ScoreWidgets, DestroyedWidgetsNoLongerListen) {
  h.world().Destroy(scoreUI->gameObject());
  h.StepFrames(1);
  score->AddScoreValue(TeamSide::Player, 1);
  timer->SetTimer(5.0f);
  EXPECT_EQ(h.world().errors().count(), 0);
  EXPECT_TRUE(score->ScoreUpdated.empty());
  EXPECT_TRUE(timer->TimerUpdated.empty());
}

}  // namespace
}  // namespace Korvath
