#pragma once
/// `AbilityController`: on every field character (on the object that carries its Animator, so
/// that the cast clips' animation events reach it). It turns a finished hand-sign combination
/// into spells through two parallel tables, and is the release point of the three cast gestures.
///
/// Cast(combination): the combination is logged as "(x.xx, y.yy, z.zz)"; then for every index i
/// of combinationLists, in order, whose entry equals it (squared distance below 1e-10): the spell
/// effects capture caster and target (SetCharacterVariables), spell s = availableSpells[i] is
/// called by name on GAME's SpellAnim (on a later frame, never inside the cast; a name with no
/// operation casts nothing), SpellCast(name) is raised, the spell banner announces s, and
/// "Called Spell = <name>" is logged. Every matching entry casts; no match casts nothing.
/// An index past either table is ArgumentOutOfRange("availableSpells") at the first match concerned
/// (the earlier matches are cast, later entries are not examined).
///
/// The release points LaunchSpellAnim, LaunchProjectileAnim and LaunchProximityAnim (animation
/// events "LaunchSpellAnim", ...) call SetSpell, SetProjectile and SetProximitySpell on
/// `releaseTarget` when it is set, else on GAME's SpellAnim; with neither they do nothing.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "game/core/a_ability_controller.h"

namespace Korvath {

class SpellAnim;

class AbilityController : public AAbilityController {
 public:
  /// Squared length under which two combinations are equal.
  static constexpr float kSameCombination = 1e-10f;

  /// Scene data: entry i is the spell-table index of the spell combination i casts.
  std::vector<std::int32_t> availableSpells;
  /// Scene data: the known combinations (three sign numbers in entry order as x, y, z).
  std::vector<glm::vec3> combinationLists;
  /// Where the release points go instead of GAME's SpellAnim (the spell bench's own); empty in a match.
  engine::Ref<SpellAnim> releaseTarget;

  void Cast(const glm::vec3& combination, BaseCharacter* baseCharacter) override;
  void LaunchSpellAnim();
  void LaunchProjectileAnim();
  void LaunchProximityAnim();

  /// The combination test: true when the squared length of the difference is below 1e-10.
  static bool compareVector3(const glm::vec3& vecToCompare, const glm::vec3& vectorCompared);

 protected:
  /// Base step, then exposes the three release points to animation events.
  void Awake() override;

 private:
  void VerifySpell(const glm::vec3& combination);
  SpellAnim* ReleaseTarget() const;
};

}  // namespace Korvath
