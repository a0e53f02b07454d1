/*
 * Matches a finished sign combination against the known ones and starts the spell paired with each
 * match, then plays that spell's effects when the cast clip reaches its release event. Cast hands
 * over to VerifySpell, which looks up the spell name and calls it on GAME's SpellAnim. The release
 * points come in later through the operations exposed in Awake and pick their SpellAnim through
 * ReleaseTarget.
 */
#include "game/player/ability_controller.h"

#include <glm/geometric.hpp>

#include "engine/core/error.h"
#include "engine/core/world.h"
#include "game/core/a_game.h"
#include "game/match/game.h"
#include "game/match/menu_game.h"
#include "game/player/spell_anim.h"
#include "game/player/spell_dictionary.h"
#include "game/player/ui_spell_info.h"

namespace Korvath {

void AbilityController::Awake() {
  AAbilityController::Awake();
  Expose("LaunchSpellAnim", [this] { LaunchSpellAnim(); });
  Expose("LaunchProjectileAnim", [this] { LaunchProjectileAnim(); });
  Expose("LaunchProximityAnim", [this] { LaunchProximityAnim(); });
}

bool AbilityController::compareVector3(const glm::vec3& vecToCompare, const glm::vec3& vectorCompared) {
  const glm::vec3 difference = vecToCompare - vectorCompared;
  // Compares squared lengths, which avoids a square root: 1e-10 squared means about 0.00001 apart.
  // Whole sign numbers that differ by one give at least 1, so they never match by accident.
  return glm::dot(difference, difference) < kSameCombination;
}

void AbilityController::Cast(const glm::vec3& combination, BaseCharacter* /*baseCharacter*/) {
  VerifySpell(combination);
}

void AbilityController::VerifySpell(const glm::vec3& combination) {
  world().log().Debug("({:.2f}, {:.2f}, {:.2f})", combination.x, combination.y, combination.z);
  // There is no break, so duplicates all cast: with two equal combinations paired with spells 4
  // and 7, 4 is called first and then 7.
  for (std::size_t i = 0; i < combinationLists.size(); ++i) {
    if (!compareVector3(combinationLists[i], combination)) continue;
    AGame& root = *game<AGame>();
    SpellAnim* spells = root.spellAnim.Get();
    const SpellDictionary* table = root.spellDictionary.Get();
    if (!spells) throw engine::MissingObject("spellAnim of GAME");
    if (!table) throw engine::MissingObject("spellDictionary of GAME");
    spells->SetCharacterVariables();
    if (i >= availableSpells.size()) throw engine::ArgumentOutOfRange("availableSpells");
    const std::int32_t spell = availableSpells[i];
    if (spell < 0 || static_cast<std::size_t>(spell) >= table->spellData.size()) {
      throw engine::ArgumentOutOfRange("availableSpells");
    }
    const std::string& name = table->spellData[static_cast<std::size_t>(spell)].name;
    // Only the call and the event depend on the name being exposed; the banner and the log line
    // below still follow for a name without an operation.
    if (spells->Exposes(name)) {
      spells->Invoke(name, 0.0f);
      SpellCast.Raise(name);
    }
    const Game* shell = dynamic_cast<const Game*>(&root);
    const MenuGame* menu = shell ? shell->menuGame.Get() : nullptr;
    if (UISpellInfo* banner = menu ? dynamic_cast<UISpellInfo*>(menu->uiSpellInfo.Get()) : nullptr) {
      banner->SetInfo(spell);
    }
    world().log().Debug("Called Spell = {}", name);
  }
}

SpellAnim* AbilityController::ReleaseTarget() const {
  // A set releaseTarget wins, so GAME is not even looked up then.
  if (SpellAnim* own = releaseTarget.Get()) return own;
  const AGame* root = TryGet<AGame>(RegistryEntry::GAME);
  return root ? root->spellAnim.Get() : nullptr;
}

void AbilityController::LaunchSpellAnim() {
  if (SpellAnim* spells = ReleaseTarget()) spells->SetSpell();
}

void AbilityController::LaunchProjectileAnim() {
  if (SpellAnim* spells = ReleaseTarget()) spells->SetProjectile();
}

void AbilityController::LaunchProximityAnim() {
  if (SpellAnim* spells = ReleaseTarget()) spells->SetProximitySpell();
}

}  // namespace Korvath
