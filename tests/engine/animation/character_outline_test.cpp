// The controller format can carry a whole field character: every parameter the game's animation
// driver sets, the dribble marks of the run, the release marks of the three casts and the hand
// signs. character_outline.json is a starting point for the game's character controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animator_fixture.h"

namespace engine::animation_test {
namespace {

std::shared_ptr<const AnimatorController> Outline() {
  // Loaded on the first call and shared by the tests after that. If loading throws, the static
  // stays uninitialised and the next call tries again.
  static const auto controller = AnimatorController::Load(SHURIKEN_TEST_DIR "/character_outline.json");
  return controller;
}

struct GameParameter {
  const char* name;
  AnimatorParameterKind kind;
};

TEST(CharacterOutline, HasEveryParameterTheGameSets) {
  using K = AnimatorParameterKind;
  const GameParameter parameters[] = {
      {"IsRunning", K::Bool},    {"Offset", K::Float},           {"Jutsu", K::Int},
      {"DoingJutsu", K::Int},    {"IdleEngagement", K::Trigger}, {"IdleMatch", K::Trigger},
      {"Win", K::Trigger},       {"Celebration", K::Trigger},    {"Loose", K::Trigger},
      {"Tackle", K::Trigger},    {"Shoot", K::Trigger},          {"Pass", K::Trigger},
      {"Stumble", K::Trigger},   {"Fall", K::Trigger},           {"Jump", K::Trigger},
      {"CastSpell", K::Trigger}, {"CastProjectile", K::Trigger}, {"CastProximity", K::Trigger},
      {"Jutsu1", K::Trigger},    {"Jutsu2", K::Trigger},         {"Jutsu3", K::Trigger},
  };
  for (const GameParameter& p : parameters) {
    // Looks the parameter up by id, the hash of its name. A negative index means not found, so the
    // assertion below has to end the test before the index is used.
    const int index = Outline()->FindParameter(Animator::StringToHash(p.name));
    ASSERT_GE(index, 0) << p.name;
    EXPECT_EQ(Outline()->parameters()[index].kind, p.kind) << p.name;
  }
}

/// Records the operations the character's clips call.
struct CharacterEars : Component {
  void Awake() override {
    for (const char* op :
         {"PushBallAnimationEvent", "LaunchSpellAnim", "LaunchProjectileAnim", "LaunchProximityAnim"}) {
      // Each lambda copies the pointer op, which points at a string literal and so stays valid
      // after the loop ends.
      Expose(op, [this, op] { heard.emplace_back(op); });
    }
  }
  std::vector<std::string> heard;
};

struct Gesture {
  const char* name;
  bool running;
  const char* trigger;  // or nullptr
  // Zero in the rows that do not choose a sign by number.
  int jutsu;
  const char* state;
  const char* release;  // the operation the gesture calls, or nullptr
};

class CharacterGestures : public ::testing::TestWithParam<Gesture> {};

// Plays a short run-up, gives the input, checks the state after 0.05 s and then lets 1.2 s pass in
// one advance. The release is compared as a whole list, so a missing, repeated or foreign
// operation fails the row.
TEST_P(CharacterGestures, ReachTheirStateAndReleaseOnce) {
  const Gesture& g = GetParam();
  engine::testing::Harness h;
  GameObject& character = h.world().CreateObject("Character");
  CharacterEars& ears = character.AddComponent<CharacterEars>();
  Animator& animator = character.AddComponent<Animator>(Outline());
  animator.SetBool("IsRunning", g.running);
  animator.Advance(0.1f);
  ears.heard.clear();  // dribble marks while running up
  if (g.trigger) animator.SetTrigger(g.trigger);
  animator.SetInteger("Jutsu", g.jutsu);
  animator.Advance(0.05f);
  EXPECT_EQ(animator.currentStateName(), g.state);
  // Stops the run, because a return to it after the gesture could add PushBallAnimationEvent to
  // the list compared below.
  animator.SetBool("IsRunning", false);
  animator.Advance(1.2f);
  EXPECT_EQ(ears.heard, g.release ? Calls{g.release} : Calls{});
  // An event whose operation no component exposes is counted as a world error, so this also
  // catches a clip calling something CharacterEars does not know.
  EXPECT_EQ(h.world().errors().count(), 0u);
}

// SignByNumber sets Jutsu to 2 and fires no trigger, while SignByTrigger fires Jutsu3 and leaves
// the number at 0, so both ways into the signs are covered. The Lose state is reached by the
// trigger spelled Loose.
INSTANTIATE_TEST_SUITE_P(
    Rows, CharacterGestures,
    ::testing::Values(
        Gesture{"Shoot", true, "Shoot", 0, "Shoot", nullptr}, Gesture{"Pass", true, "Pass", 0, "Pass", nullptr},
        Gesture{"Tackle", true, "Tackle", 0, "Tackle", nullptr},
        Gesture{"Stumble", true, "Stumble", 0, "Stumble", nullptr}, Gesture{"Fall", false, "Fall", 0, "Fall", nullptr},
        Gesture{"Win", false, "Win", 0, "Win", nullptr},
        Gesture{"Celebration", false, "Celebration", 0, "Celebration", nullptr},
        Gesture{"Lose", false, "Loose", 0, "Lose", nullptr}, Gesture{"Jump", false, "Jump", 0, "Jump", nullptr},
        Gesture{"CastSpell", false, "CastSpell", 0, "CastSpell", "LaunchSpellAnim"},
        Gesture{"CastProjectile", false, "CastProjectile", 0, "CastProjectile", "LaunchProjectileAnim"},
        Gesture{"CastProximity", false, "CastProximity", 0, "CastProximity", "LaunchProximityAnim"},
        Gesture{"SignByNumber", false, nullptr, 2, "Sign2", nullptr},
        Gesture{"SignByTrigger", false, "Jutsu3", 0, "Sign3", nullptr},
        Gesture{"BackToTheSpot", false, "IdleEngagement", 0, "Idle", nullptr}),
    CaseName());

TEST(CharacterOutline, TheRunPushesTheBallTwiceEachStride) {
  engine::testing::Harness h;
  GameObject& character = h.world().CreateObject("Character");
  CharacterEars& ears = character.AddComponent<CharacterEars>();
  Animator& animator = character.AddComponent<Animator>(Outline());
  animator.SetBool("IsRunning", true);
  for (int i = 0; i < 21; ++i) animator.Advance(0.1f);  // three 0.7 s strides
  // Two pushes in each of three strides give six. A mark lost or doubled where the clip loops
  // would change the count.
  EXPECT_EQ(ears.heard.size(), 6u);
}

}  // namespace
}  // namespace engine::animation_test
