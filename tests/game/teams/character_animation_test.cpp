// The animation driver: parameters of the shipped controller, the timed "Jutsu" resets, the
// scaled-time blink, avatars and the dribble push mark.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "game/match/ball_script.h"
#include "game/teams/base_character.h"
#include "game/teams/character_animation.h"
#include "tests/game/support/match_stand_in.h"
#include "tests/game/teams/team_test_support.h"

namespace Korvath {
namespace {

// Checks how the animation driver of one spawned character turns calls into animator parameters,
// states and model visibility. Driver spawns a match without play, takes the Player Left character
// and keeps borrowed pointers to its animation and animator, valid as long as the fixture it owns.
// The tests call a gesture on the driver or on the character above it, step the harness, then read
// the result from the animator, the model or the ball. Stepping is part of the contract:
// parameters change at once, while states, timed resets and blinks need frames to pass.
struct Driver {
  MatchFixture f{QuietOptions()};
  BaseCharacter* c = nullptr;
  CharacterAnimation* animation = nullptr;
  engine::Animator* animator = nullptr;
  Driver() {
    SpawnQuietly(f, false);
    c = &f.character(TeamSide::Player, Role::Left);
    animation = c->characterAnimation();
    animator = animation->animator();
  }
};

TEST(CharacterAnimation, TheShippedControllerHasEveryParameterTheDriverSets) {
  Driver d;
  // Pairs the parameter names with the driver's id constants; only "Jutsu" is hashed here instead
  // of taken from a constant.
  const std::vector<std::pair<std::string, int>> ids = {
      {"IsRunning", CharacterAnimation::IsRunningId},
      {"IdleEngagement", CharacterAnimation::IdleEngagementId},
      {"IdleMatch", CharacterAnimation::IdleMatchId},
      {"Win", CharacterAnimation::WinId},
      {"Celebration", CharacterAnimation::CelebrationId},
      {"Loose", CharacterAnimation::LooseId},
      {"Tackle", CharacterAnimation::TackleId},
      {"Shoot", CharacterAnimation::ShootId},
      {"Pass", CharacterAnimation::PassId},
      {"Stumble", CharacterAnimation::StumbleId},
      {"Fall", CharacterAnimation::FallId},
      {"Jump", CharacterAnimation::JumpId},
      {"CastSpell", CharacterAnimation::CastSpellId},
      {"CastProjectile", CharacterAnimation::CastProjectileId},
      {"CastProximity", CharacterAnimation::CastProximityId},
      {"DoingJutsu", CharacterAnimation::DoingJutsuId},
      {"Offset", CharacterAnimation::OffsetId},
      {"Jutsu", engine::Animator::StringToHash("Jutsu")},
  };
  for (const auto& [name, id] : ids) {
    // The two checks catch different breaks: a parameter missing from the controller data, and a
    // constant hashed from another spelling than the name in this table.
    EXPECT_TRUE(d.animator->HasParameter(id)) << name;
    EXPECT_EQ(id, engine::Animator::StringToHash(name));
  }
  // Read straight after the spawn without setting it, so only the range 0 to 1 is required and the
  // value may differ between characters.
  const float offset = d.animator->GetFloat(CharacterAnimation::OffsetId);
  EXPECT_GE(offset, 0.0f);
  EXPECT_LE(offset, 1.0f);
}

TEST(CharacterAnimation, EachGestureReachesItsState) {
  struct Case {
    void (CharacterAnimation::*gesture)();
    const char* state;
  };
  // The state is not always named after the gesture: LooseAnim has to end in "Lose".
  const Case cases[] = {
      {&CharacterAnimation::TackleAnim, "Tackle"},
      {&CharacterAnimation::ShootAnim, "Shoot"},
      {&CharacterAnimation::StumbleAnim, "Stumble"},
      {&CharacterAnimation::FallAnim, "Fall"},
      {&CharacterAnimation::WinAnim, "Win"},
      {&CharacterAnimation::LooseAnim, "Lose"},
      {&CharacterAnimation::CelebrationAnim, "Celebration"},
      {&CharacterAnimation::JumpAnim, "Jump"},
      {&CharacterAnimation::CastSpellAnim, "CastSpell"},
      {&CharacterAnimation::CastProjectileAnim, "CastProjectile"},
      {&CharacterAnimation::CastProximityAnim, "CastProximity"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.state);
    // A fresh match per gesture, so a pose left by the previous row cannot count as this row's
    // result.
    Driver d;
    // These two gestures are checked from a running character; the run flag gets two frames to
    // take effect before the gesture is called.
    if (std::string(test.state) == "Tackle" || std::string(test.state) == "Shoot") d.animation->Run(true);
    d.f.harness().StepFrames(2);
    (d.animation->*test.gesture)();
    d.f.harness().StepFrames(2);
    EXPECT_TRUE(d.animator->IsInState(test.state)) << d.animator->PoseName();
  }
}

TEST(CharacterAnimation, TheCharactersPowerEntryPointsPlayTheirGestures) {
  struct Case {
    void (BaseCharacter::*gesture)();
    const char* state;
  };
  // The cast on CastSpell picks the overload without parameters, the only one that fits the
  // gesture field.
  const Case cases[] = {
      {&BaseCharacter::Jump, "Jump"},
      {static_cast<void (BaseCharacter::*)()>(&BaseCharacter::CastSpell), "CastSpell"},
      {&BaseCharacter::CastProjectile, "CastProjectile"},
      {&BaseCharacter::CastProximity, "CastProximity"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.state);
    Driver d;
    d.f.harness().StepFrames(2);
    (d.c->*test.gesture)();
    d.f.harness().StepFrames(2);
    EXPECT_TRUE(d.animator->IsInState(test.state)) << d.animator->PoseName();
  }
  Driver d;
  d.c->PlayJutsuAnim(3);
  EXPECT_EQ(d.animator->GetInteger("Jutsu"), 3);
  // Longer than the 0.2 s after which a sign resets, so the number must be back at 0.
  d.f.harness().StepSeconds(0.25f);
  EXPECT_EQ(d.animator->GetInteger("Jutsu"), 0);
}

TEST(CharacterAnimation, JutsuSignsResetAtTheirOwnTimes) {
  Driver d;
  // Each sign starts its own reset and a later sign does not postpone it. Sign 2 starts at 0 s and
  // sign 3 at 0.1 s; at 0.21 s the first reset has fired and wiped sign 3, which had been shown
  // for only about 0.1 s.
  d.animation->PlayJutsu(2);
  d.f.harness().StepSeconds(0.1f);
  d.animation->PlayJutsu(3);
  EXPECT_EQ(d.animator->GetInteger("Jutsu"), 3);
  d.f.harness().StepSeconds(0.11f);  // 0.2 s after the first sign: its reset clears the second
  EXPECT_EQ(d.animator->GetInteger("Jutsu"), 0);

  // Jutsu writes DoingJutsu, not the "Jutsu" parameter, and its reset comes sooner: within 0.12 s.
  d.animation->Jutsu(4);
  EXPECT_EQ(d.animator->GetInteger(CharacterAnimation::DoingJutsuId), 4);
  d.f.harness().StepSeconds(0.12f);
  EXPECT_EQ(d.animator->GetInteger(CharacterAnimation::DoingJutsuId), 0);
}

/// Frames of a blink, as the visible flag of the model changes.
int HideCount(Driver& d, float seconds) {
  int hides = 0;
  bool visible = true;
  // The division is cut to whole frames, so the two extra ones keep the watched time from falling
  // short of the requested seconds.
  const int frames = static_cast<int>(seconds / d.f.harness().frameDelta()) + 2;
  for (int i = 0; i < frames; ++i) {
    d.f.harness().StepFrames(1);
    const bool now = d.animation->visu->activeSelf();
    // Counts only the change from visible to hidden, so a model hidden for several frames counts
    // once: visible, hidden, hidden, visible, hidden gives 2.
    if (visible && !now) ++hides;
    visible = now;
  }
  return hides;
}

TEST(CharacterAnimation, ABlinkFlickersWithItsPeriodInScaledTimeAndEndsVisible) {
  struct Case {
    float timeScale;
    float realSeconds;
    int hides;
  };
  // The blink lasts 1.5 scaled seconds. At scale 0.1 that takes 15 real seconds, so 16 are
  // watched; a blink running on real time would give far more than 3 hides there or end early.
  for (const Case& test : {Case{1.0f, 1.6f, 3}, Case{0.1f, 16.0f, 3}}) {
    SCOPED_TRACE(test.timeScale);
    Driver d;
    ASSERT_NE(d.animation->visu.Get(), nullptr);
    d.animation->blinkIntensity = 0.25f;
    d.f.world().time().SetTimeScale(test.timeScale);
    d.f.harness().StepFrames(1);
    d.animation->Blink(1.5f);
    // Three hides fit a flag that flips every 0.25 s, one hide per 0.5 s over 1.5 s. The tolerance
    // of 1 allows for a flip landing on either side of a frame or of the end.
    EXPECT_NEAR(HideCount(d, test.realSeconds), test.hides, 1);
    EXPECT_TRUE(d.animation->visu->activeSelf());
  }
}

TEST(CharacterAnimation, AStumbleBlinksTheModelAndTheCharacterCanHideIt) {
  Driver d;
  d.c->Stumble();
  EXPECT_GE(HideCount(d, 1.6f), 2);
  EXPECT_TRUE(d.animation->visu->activeSelf());
  // Called once the blink is over, so that the flag read next comes from MeshActivation alone.
  d.c->MeshActivation(false);
  EXPECT_FALSE(d.animation->visu->activeSelf());
  d.c->MeshActivation(true);
  EXPECT_TRUE(d.animation->visu->activeSelf());
}

TEST(CharacterAnimation, TimeModeAndAvatars) {
  Driver d;
  d.c->UsingScaledTimeAnim(false);
  EXPECT_EQ(d.animator->updateMode(), engine::AnimatorUpdateMode::Unscaled);
  d.c->UsingScaledTimeAnim(true);
  EXPECT_EQ(d.animator->updateMode(), engine::AnimatorUpdateMode::Scaled);

  // Driver and animator get the same two entries, which makes 0 and 1 the valid indices; the
  // outcome is read from the animator.
  d.animation->SetAvatars({{"Ninja", {}}, {"Monk", {}}});
  d.animator->SetAvatars({{"Ninja", {}}, {"Monk", {}}});
  d.animation->LoadAvatar(1);
  EXPECT_EQ(d.animator->avatarIndex(), 1);
  d.animation->LoadAvatar(2);  // the count itself: ignored
  d.animation->LoadAvatar(-1);
  EXPECT_EQ(d.animator->avatarIndex(), 1);
}

TEST(CharacterAnimation, RunningWithTheBallPushesItAtEachDribbleMarkAndWithoutItNothing) {
  Driver d;
  d.f.match().SetMatchState(MatchState::Engagement);  // computer control stands still
  // Without the ball the marks do nothing.
  d.animation->Run(true);
  // Long enough for at least one stride of 0.7 s, so a dribble mark is passed while nobody holds
  // the ball.
  d.f.harness().StepSeconds(1.0f);
  EXPECT_EQ(d.f.ball().currentCharacter(), nullptr);

  d.f.ball().CatchBy(d.c);
  d.f.harness().StepSeconds(0.5f);
  float farthest = 0.0f;
  for (int i = 0; i < 90; ++i) {
    d.f.harness().StepFrames(1);
    // Keeps the maximum because the ball returns after a push and its last position says little.
    // The local z leaves out the distance the character itself has moved.
    farthest = std::max(farthest, d.f.ball().transform().localPosition().z);
  }
  EXPECT_GT(farthest, 1.5f);  // a push carries the held ball out toward 2 m and back
  EXPECT_EQ(d.f.ball().currentCharacter(), d.c);
}

}  // namespace
}  // namespace Korvath
