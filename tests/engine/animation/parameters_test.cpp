// Parameters by name and by id, unknown or mistyped names, avatars, speed and Play.
#include <gtest/gtest.h>

#include "animator_fixture.h"
#include "engine/core/error.h"

namespace engine::animation_test {
namespace {

using Parameters = AnimatorTest;

TEST_F(Parameters, StartAtTheirDefaultsAndReadBackByNameAndId) {
  EXPECT_FALSE(animator.GetBool("IsRunning"));
  EXPECT_FLOAT_EQ(animator.GetFloat("RunSpeed"), 1.0f);
  EXPECT_EQ(animator.GetInteger("Jutsu"), 0);
  EXPECT_FALSE(animator.GetBool("Shoot"));  // a trigger reads as "set?"

  // Values written by name are read back by id and the other way round, so both forms must reach
  // the same parameter.
  animator.SetBool("IsRunning", true);
  animator.SetInteger(Animator::StringToHash("Jutsu"), 3);
  animator.SetFloat(Animator::StringToHash("RunSpeed"), 2.5f);
  animator.SetTrigger(Animator::StringToHash("Shoot"));
  EXPECT_TRUE(animator.GetBool(Animator::StringToHash("IsRunning")));
  EXPECT_EQ(animator.GetInteger("Jutsu"), 3);
  EXPECT_FLOAT_EQ(animator.GetFloat("RunSpeed"), 2.5f);
  EXPECT_TRUE(animator.GetBool("Shoot"));
  animator.ResetTrigger("Shoot");
  EXPECT_FALSE(animator.GetBool(Animator::StringToHash("Shoot")));
  // Without a warning, each lookup above found its parameter with a fitting kind, including
  // GetBool on the trigger.
  EXPECT_FALSE(logs.Contains("animator", LogLevel::Warn));

  // A new controller starts over from the defaults.
  animator.SetController(TestController());
  EXPECT_FALSE(animator.GetBool("IsRunning"));
  EXPECT_EQ(animator.GetInteger("Jutsu"), 0);
}

TEST_F(Parameters, UnknownNamesWarnOncePerNameAndChangeNothing) {
  // Three rounds repeat the same bad calls, so a warning given per call instead of per name would
  // be counted three times below.
  for (int i = 0; i < 3; ++i) {
    animator.SetBool("IsJumping", true);
    animator.SetTrigger("Dance");
    animator.SetFloat(Animator::StringToHash("Height"), 1.0f);
    EXPECT_FALSE(animator.GetBool("IsJumping"));
  }
  // Six calls use this name, three sets and three gets, and they share one warning.
  EXPECT_EQ(logs.Count("no parameter \"IsJumping\""), 1);
  EXPECT_EQ(logs.Count("no parameter \"Dance\""), 1);
  // An id is a hash that cannot be turned back into a name, so this warning prints the number.
  EXPECT_EQ(logs.Count(fmt::format("no parameter id {}", Animator::StringToHash("Height"))), 1);
  EXPECT_TRUE(logs.Contains("animator of Hero:", LogLevel::Warn));
  // Misused names are only logged and do not count as errors of the world.
  EXPECT_EQ(world.errors().count(), 0u);

  // The known parameters are untouched and nothing happens on the next advance.
  Advance(0.1f);
  EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(Parameters, WrongKindWarnsOnceAndChangesNothing) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*misuse)(Animator&);
    const char* warning;
  };
  // The last row stops at "(id" because a hash follows there. The rows share one animator and one
  // log, so each misuses a different parameter; a repeated one would already have used up its
  // warning.
  const Case cases[] = {
      {"float as bool", [](Animator& a) { a.SetBool("RunSpeed", true); }, "\"RunSpeed\" is of kind float, not bool"},
      {"bool as trigger", [](Animator& a) { a.SetTrigger("IsRunning"); }, "\"IsRunning\" is of kind bool, not trigger"},
      {"trigger as bool", [](Animator& a) { a.SetBool("Fall", true); }, "\"Fall\" is of kind trigger, not bool"},
      {"int as float", [](Animator& a) { a.SetFloat(Animator::StringToHash("Jutsu"), 2.0f); }, "\"Jutsu\" (id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.misuse(animator);
    c.misuse(animator);
    EXPECT_EQ(logs.Count(c.warning), 1);
  }
  // These are the defaults, so none of the refused writes was converted and stored, such as true
  // as 1 or 2.0 as 2.
  EXPECT_FLOAT_EQ(animator.GetFloat("RunSpeed"), 1.0f);
  EXPECT_FALSE(animator.GetBool("IsRunning"));
  EXPECT_FALSE(animator.GetBool("Fall"));
  EXPECT_EQ(animator.GetInteger("Jutsu"), 0);
}

TEST_F(Parameters, WithoutControllerEverythingIsIgnored) {
  // The fixture's animator has a controller, so this case needs a second one. The object's name in
  // the expected warning tells the two apart.
  Animator& bare = world.CreateObject("Bare").AddComponent<Animator>();
  bare.SetBool("IsRunning", true);
  bare.SetBool("IsRunning", true);
  bare.Advance(1.0f);
  EXPECT_FALSE(bare.GetBool("IsRunning"));
  EXPECT_EQ(bare.currentStateName(), "");
  EXPECT_EQ(bare.PoseName(), "");
  // Two sets, an advance and several reads without a controller give one warning in all.
  EXPECT_EQ(logs.Count("animator of Bare: no controller"), 1);
}

TEST_F(Parameters, AvatarsAreSelectedByIndexWithinTheList) {
  EXPECT_EQ(animator.avatar(), nullptr);
  animator.SetAvatars({{"Ninja", {{"Hips", "mixamorig:Hips"}}}, {"Kid", {}}});
  struct Case {
    int index;
    bool accepted;
    int afterwards;
  };
  // The rows run in order on one animator, and a refused index must leave the previous choice.
  // With two avatars, 1 is accepted, 2 is one past the end and -1 is below the start, so both keep
  // 1; then 0 is accepted.
  for (const Case c : {Case{1, true, 1}, Case{2, false, 1}, Case{-1, false, 1}, Case{0, true, 0}}) {
    EXPECT_EQ(animator.SelectAvatar(c.index), c.accepted) << c.index;
    EXPECT_EQ(animator.avatarIndex(), c.afterwards) << c.index;
  }
  // An ASSERT, because the next lines dereference the pointer.
  ASSERT_NE(animator.avatar(), nullptr);
  EXPECT_EQ(animator.avatar()->name, "Ninja");
  EXPECT_EQ(animator.avatar()->bones[0].second, "mixamorig:Hips");
  // A shorter list drops a selection it no longer holds.
  animator.SelectAvatar(1);
  animator.SetAvatars({{"Only", {}}});
  // Index 1 does not exist in a list of one, and the selection becomes -1 instead of falling back
  // to the first avatar.
  EXPECT_EQ(animator.avatarIndex(), -1);
}

TEST_F(Parameters, SpeedScalesPlaybackAndRefusesBadValues) {
  animator.SetSpeed(2.0f);
  Advance(0.25f);
  EXPECT_NEAR(animator.normalizedTime(), 0.25, 1e-6);  // 0.5 s of a 2 s clip
  EXPECT_THROW(animator.SetSpeed(-1.0f), ArgumentOutOfRange);
  // NaN needs its own case: it compares false with everything, so a check for values below zero
  // alone would let it through.
  EXPECT_THROW(animator.SetSpeed(std::numeric_limits<float>::quiet_NaN()), ArgumentOutOfRange);
  // The refused calls threw before changing anything, so the earlier speed still holds.
  EXPECT_FLOAT_EQ(animator.speed(), 2.0f);
}

TEST_F(Parameters, PlayJumpsToAStateAndIgnoresUnknownOnes) {
  // The second argument is a normalized start time. No Advance follows, so the jump has to take
  // effect within the call.
  animator.Play("Run", 0.5f);
  EXPECT_EQ(animator.currentStateName(), "Run");
  EXPECT_NEAR(animator.normalizedTime(), 0.5, 1e-6);
  animator.Play("Swim");
  animator.Play("Swim");
  animator.Play(Animator::StringToHash("Fly"));
  EXPECT_EQ(animator.currentStateName(), "Run");
  EXPECT_EQ(logs.Count("no state \"Swim\""), 1);
  EXPECT_EQ(logs.Count("no state with id"), 1);
  animator.Play(Animator::StringToHash("Shoot"));
  EXPECT_EQ(animator.currentStateName(), "Shoot");
  // Unlike an unknown state, which is logged and ignored, a negative start time throws.
  EXPECT_THROW(animator.Play("Idle", -0.5f), ArgumentOutOfRange);
}

}  // namespace
}  // namespace engine::animation_test
