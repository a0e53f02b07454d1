#pragma once
/// `RecordingAbilities`: stands in for a character's spell table and records every combination
/// it is asked to cast, with its caster, in order.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "game/core/a_ability_controller.h"
#include "game/teams/base_character.h"

namespace Korvath {

class RecordingAbilities : public AAbilityController {
 public:
  std::vector<glm::vec3> casts;
  /// The caster of each cast, in the same order.
  std::vector<BaseCharacter*> casters;
  /// Becomes `caster`'s ability controller.
  static RecordingAbilities& On(BaseCharacter& caster) {
    auto& abilities = caster.gameObject().AddComponent<RecordingAbilities>();
    caster.SetAbilityController(&abilities);
    return abilities;
  }
  void Cast(const glm::vec3& combination, BaseCharacter* baseCharacter) override {
    casts.push_back(combination);
    casters.push_back(baseCharacter);
  }
};

}  // namespace Korvath
