#pragma once
/// `SpellStage`: the match fixture with the power system on its game object (the shipped spell
/// table and effect templates), both teams spawned and standing still under nobody's control
/// but the human's, who controls the Player side's Center (the caster). Tests put characters
/// where they want them, give the ball (the target is its holder), cast through the caster's
/// real path (CastSpell(combination) → ability controller → by-name call → cast gesture →
/// animation event → release) and read the copies that are out and every knock-down.
///
///   SpellStage stage;
///   stage.Place(stage.caster(), {-10, 0, -20}, 0);     // facing +z
///   stage.Cast({"FireBall"});
///   stage.harness().StepSeconds(1);
///   stage.Live("fireBallPrefab").size();              // 3

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "game/core/enums.h"
#include "game/teams/knock.h"
#include "tests/game/support/match_fixture.h"

namespace Korvath {

class SpellAnim;
struct SpellBook;

struct SpellStageOptions {
  std::uint64_t seed = 5;
  /// Replaces the fire walls' spots when not empty.
  std::vector<glm::vec3> spots;
  /// Called with the fresh World before anything is built (a counting test hooks Bullet).
  std::function<void(engine::World&)> prepareWorld;
};

class SpellStage {
 public:
  struct Knock {
    BaseCharacter* character;
    KnockKind kind;
    KnockCause cause;
  };

  /// Where the tests put the caster (facing +z), clear of every other character.
  static constexpr glm::vec3 kCasterSpot{-10.0f, 0.0f, -20.0f};
  /// The combination every Cast enters.
  static constexpr glm::vec3 kCombination{1.0f, 2.0f, 3.0f};

  explicit SpellStage(SpellStageOptions options = {});
  ~SpellStage();

  MatchFixture& fixture() { return *_fixture; }
  engine::testing::Harness& harness() { return _fixture->harness(); }
  engine::World& world() { return _fixture->world(); }
  SpellAnim& spells() const { return *_spells; }
  const SpellBook& book() const { return *_book; }
  BaseCharacter& caster() const;
  BaseCharacter& character(TeamSide side, Role role) const { return _fixture->character(side, role); }

  /// Puts `character` on the ground at `position` facing `yawDegrees` about up (0: +z, 90: +x),
  /// at rest.
  static void Place(BaseCharacter& character, const glm::vec3& position, float yawDegrees);
  /// The caster on kCasterSpot facing +z.
  void PlaceCaster() { Place(caster(), kCasterSpot, 0.0f); }
  /// Places `character` and gives it the ball: the target of the next cast.
  BaseCharacter& MakeTarget(BaseCharacter& character, const glm::vec3& position, float yawDegrees);
  /// `holder` takes the ball; null: the ball is free on the kick-off spot.
  void GiveBall(BaseCharacter* holder);
  /// The caster's tables become: kCombination casts each of `spells` (by name), in order; then
  /// the caster casts kCombination as the human's third sign does.
  void Cast(std::initializer_list<std::string_view> spells);
  /// Active copies of the effect field `field` ("fireBallPrefab").
  std::vector<engine::GameObject*> Live(std::string_view field) const;
  /// Every knock-down that took effect since the stage was built (or Forget()).
  const std::vector<Knock>& knocks() const { return _knocks; }
  void ForgetKnocks() { _knocks.clear(); }
  /// Runs frames until `predicate` holds, for at most `seconds` of unscaled time.
  template <class P>
  bool RunUntil(P predicate, float seconds) {
    return harness().StepUntil(predicate, static_cast<int>(seconds / harness().frameDelta()) + 1);
  }
  /// Runs frames until `count` copies of `field` are out (at most 2 s); false if they never are.
  bool RunUntilLive(std::string_view field, std::size_t count) {
    return RunUntil([&] { return Live(field).size() == count; }, 2.0f);
  }
  /// Success when no effect copy is out, every copy is back in its pool (the World holds
  /// `objects` objects, as before the cast) and no error was caught.
  ::testing::AssertionResult CleanedUp(std::size_t objects) const;
  /// The errors the World caught so far, one message a line (for failure messages).
  std::string Errors() const;
  /// Knock-downs of `character` so far.
  int KnocksOf(const BaseCharacter& character) const;

 private:
  std::unique_ptr<MatchFixture> _fixture;
  std::shared_ptr<const SpellBook> _book;
  SpellAnim* _spells = nullptr;
  std::vector<Knock> _knocks;
};

}  // namespace Korvath
