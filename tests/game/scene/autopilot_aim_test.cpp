// When the autopilot finds a spell worth casting, and which way it faces for it: a table of
// situations on the shipped pitch (36 × 60, the caster's goal at z = -30, the shipped wall spots).

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/scene/autopilot_aim.h"

namespace Korvath {
namespace {

const std::vector<glm::vec3> kSpots{{-8, 0, -9}, {8, 0, -9}, {0, 0, 0}, {-8, 0, 9}, {8, 0, 9}};

struct AimCase {
  const char* what;
  const char* spell;
  glm::vec3 caster;
  BallHolder holding;
  /// The holder: opponent 0 when an opponent holds the ball, else at the caster (Self) or here.
  glm::vec3 holderAt;
  glm::vec3 holderFacing;
  std::vector<Mover> opponents;
  bool worth;
  /// Where the caster must face (the predicted meeting point), when the spell is aimed.
  std::optional<glm::vec3> aimAt;
};

constexpr glm::vec3 kNorth{0, 0, 1};
constexpr glm::vec3 kSouth{0, 0, -1};

PitchView ViewOf(const AimCase& c) {
  PitchView view;
  view.caster.position = c.caster;
  view.holding = c.holding;
  view.holder.position = c.holding == BallHolder::Self ? c.caster : c.holderAt;
  view.holderFacing = c.holderFacing;
  for (const Mover& m : c.opponents) view.opponents[view.opponentCount++] = m;
  if (c.holding == BallHolder::Opponent) view.holder = c.opponents.at(0);
  view.ownGoal = {0, 0, -30};
  view.halfPitch = {18, 30};
  view.wallSpots = kSpots;
  return view;
}

TEST(CastAim, CastsOnlyWithAnOpponentInTheSpellsPathOrReach) {
  const glm::vec3 o{0, 0, 0};
  const AimRules rules;  // range 20, tackle 2.6, reach 12
  const AimCase cases[] = {
      {"fireball at an opponent standing ahead",
       "FireBall",
       o,
       BallHolder::Nobody,
       o,
       kNorth,
       {{{0, 0, 10}, {}, false}},
       true,
       glm::vec3(0, 0, 10)},
      // 0.6 s to the release, then 10-odd metres at 20 m/s: he has run about 5.8 m on.
      {"fireball leads a runner",
       "FireBall",
       o,
       BallHolder::Nobody,
       o,
       kNorth,
       {{{10, 0, 0}, {0, 0, 5}, false}},
       true,
       glm::vec3(10, 0, 5.8f)},
      {"iceberg at an opponent out of range",
       "IceBerg",
       o,
       BallHolder::Nobody,
       o,
       kNorth,
       {{{0, 0, 25}, {}, false}},
       false,
       {}},
      {"no projectile at an opponent already down",
       "IceBerg",
       o,
       BallHolder::Nobody,
       o,
       kNorth,
       {{{0, 0, 8}, {}, true}},
       false,
       {}},
      {"the ball holder before a nearer opponent",
       "FireBall",
       o,
       BallHolder::Opponent,
       o,
       kNorth,
       {{{6, 0, 10}, {}, false}, {{0, 0, 4}, {}, false}},
       true,
       glm::vec3(6, 0, 10)},
      {"dash through an opponent ahead, ending inside",
       "FireDash",
       o,
       BallHolder::Nobody,
       o,
       kNorth,
       {{{0, 0, 10}, {}, false}},
       true,
       glm::vec3(0, 0, 10)},
      {"no dash that would end beyond the wall",
       "FireDash",
       glm::vec3(0, 0, 10),
       BallHolder::Nobody,
       o,
       kNorth,
       {{{0, 0, 20}, {}, false}},
       false,
       {}},
      {"no dash at an opponent past its reach",
       "ElectricDash",
       o,
       BallHolder::Nobody,
       o,
       kNorth,
       {{{0, 0, 21}, {}, false}},
       false,
       {}},
      {"fire walls with an opponent on a spot",
       "FireWall",
       o,
       BallHolder::Nobody,
       o,
       kNorth,
       {{{8, 0, 9.5f}, {}, false}},
       true,
       {}},
      {"fire walls with an opponent running across a spot",
       "FireWall",
       o,
       BallHolder::Nobody,
       o,
       kNorth,
       {{{0, 0, -6}, {0, 0, 5}, false}},
       true,
       {}},
      {"no fire walls with everyone between the spots",
       "FireWall",
       o,
       BallHolder::Nobody,
       o,
       kNorth,
       {{{4, 0, 4}, {}, false}, {{-13, 0, 20}, {}, false}},
       false,
       {}},
      {"storm on an opponent holder",
       "ElectricStrike",
       o,
       BallHolder::Opponent,
       o,
       kNorth,
       {{{0, 0, 10}, {}, false}},
       true,
       {}},
      {"no storm on a holder within tackling distance",
       "ElectricStrike",
       o,
       BallHolder::Opponent,
       o,
       kNorth,
       {{{0, 0, 2}, {}, false}},
       false,
       {}},
      {"no storm on a teammate holder",
       "ElectricStrike",
       o,
       BallHolder::Teammate,
       glm::vec3(0, 0, 10),
       kNorth,
       {{{5, 0, 5}, {}, false}},
       false,
       {}},
      {"freeze an opponent holder within reach",
       "IceFreeze",
       o,
       BallHolder::Opponent,
       o,
       kNorth,
       {{{0, 0, 8}, {}, false}},
       true,
       {}},
      {"no freeze on a far holder in his own half",
       "IceCube",
       o,
       BallHolder::Opponent,
       o,
       kNorth,
       {{{0, 0, 20}, {}, false}},
       false,
       {}},
      {"freeze a far holder in the caster's half",
       "IceCube",
       o,
       BallHolder::Opponent,
       o,
       kNorth,
       {{{0, 0, -20}, {}, false}},
       true,
       {}},
      {"no freeze with the ball free",
       "IceFreeze",
       o,
       BallHolder::Nobody,
       o,
       kNorth,
       {{{0, 0, 8}, {}, false}},
       false,
       {}},
      {"ice wall before a holder running at the goal",
       "IceWall",
       glm::vec3(0, 0, 10),
       BallHolder::Opponent,
       o,
       kSouth,
       {{{0, 0, -5}, {0, 0, -5}, false}},
       true,
       {}},
      {"no ice wall before a holder running away",
       "IceWall",
       glm::vec3(0, 0, 10),
       BallHolder::Opponent,
       o,
       kNorth,
       {{{0, 0, -5}, {0, 0, 5}, false}},
       false,
       {}},
      {"no ice wall on top of the goal",
       "IceWall",
       glm::vec3(0, 0, 10),
       BallHolder::Opponent,
       o,
       kSouth,
       {{{0, 0, -25}, {}, false}},
       false,
       {}},
      {"speed with the ball", "ElectricSpeed", o, BallHolder::Self, o, kNorth, {{{0, 0, 3}, {}, false}}, true, {}},
      {"speed to catch a far holder",
       "ElectricSpeed",
       o,
       BallHolder::Opponent,
       o,
       kNorth,
       {{{0, 0, 20}, {}, false}},
       true,
       {}},
      {"no speed with the ball free",
       "ElectricSpeed",
       o,
       BallHolder::Nobody,
       o,
       kNorth,
       {{{0, 0, 20}, {}, false}},
       false,
       {}},
      {"a jump when nobody is near", "FireJump", o, BallHolder::Self, o, kNorth, {{{0, 0, 15}, {}, false}}, true, {}},
      {"no empty cast with an opponent near",
       "ElectricBall",
       o,
       BallHolder::Self,
       o,
       kNorth,
       {{{0, 0, 5}, {}, false}},
       false,
       {}},
      {"a name that is no spell",
       "NoSuchSpell",
       o,
       BallHolder::Opponent,
       o,
       kNorth,
       {{{0, 0, 8}, {}, false}},
       false,
       {}},
  };
  for (const AimCase& c : cases) {
    SCOPED_TRACE(c.what);
    const CastAim aim = CastAim::For(c.spell, ViewOf(c), rules);
    EXPECT_EQ(aim.worth, c.worth);
    if (!c.worth) continue;
    if (!c.aimAt) {
      EXPECT_EQ(aim.facing, glm::vec3(0.0f)) << "any facing does";
      continue;
    }
    const glm::vec3 want = glm::normalize(*c.aimAt - c.caster);
    EXPECT_NEAR(glm::length(aim.facing), 1.0f, 1e-4f);
    EXPECT_LT(glm::degrees(std::acos(std::min(1.0f, glm::dot(aim.facing, want)))), 3.0f)
        << aim.facing.x << ", " << aim.facing.z;
  }
}

// After the cast the caster keeps to its aim until the spell acts: the lead shrinks with the
// time already gone, the aim stays on the opponent it was locked on, and a gesture spell is held
// at least until its release.
TEST(CastAim, TheAimAfterTheCastLeadsByWhatIsLeftAndTheHoldCoversTheRelease) {
  const AimCase runner{
      "runner", "FireBall", {0, 0, 0}, BallHolder::Nobody, {}, kNorth, {{{10, 0, 0}, {0, 0, 5}, false}}, true, {}};
  const PitchView view = ViewOf(runner);
  const CastAim before = CastAim::For("FireBall", view, {});
  const CastAim released = CastAim::For("FireBall", view, {}, CastAim::ReleaseSeconds("FireBall"));
  ASSERT_TRUE(before.worth && released.worth);
  EXPECT_GT(before.facing.z, released.facing.z + 0.1f);
  EXPECT_GT(released.facing.z, 0.2f) << "still leading by the projectile's travel";
  // Locked on the farther of two opponents, the aim stays on him.
  AimCase two = runner;
  two.opponents.push_back({{0, 0, 6}, {}, false});
  const PitchView both = ViewOf(two);
  EXPECT_EQ(CastAim::For("IceBerg", both, {}).target, 1) << "the nearer one, unlocked";
  const CastAim locked = CastAim::For("IceBerg", both, {}, 0.3f, 0);
  EXPECT_EQ(locked.target, 0);
  EXPECT_GT(locked.facing.x, 0.8f);
  EXPECT_FALSE(CastAim::For("IceBerg", both, {}, 0.3f, 5).worth) << "a target that is not there";
  EXPECT_EQ(CastAim::Rank("NoSuchSpell"), 0);
  EXPECT_GT(CastAim::Rank("IceFreeze"), CastAim::Rank("IceCube"));
  EXPECT_GT(CastAim::Rank("IceCube"), CastAim::Rank("FireBall"));
  EXPECT_GT(CastAim::Rank("FireJump"), 0);
  for (const char* spell : {"FireBall", "IceBerg", "FireWall", "ElectricStrike", "IceWall", "IceCube", "IceFreeze",
                            "FireDash", "ElectricDash"}) {
    EXPECT_GT(CastAim::ReleaseSeconds(spell), 0.0f) << spell;
    EXPECT_GT(CastAim::HoldSeconds(spell), CastAim::ReleaseSeconds(spell)) << spell;
  }
}

}  // namespace
}  // namespace Korvath
