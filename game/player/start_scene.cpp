/*
 * Builds and clears the line-up shown before a match. Set empties the stage, instantiates three
 * templates of the human team, dresses the copies and then makes them inert; Unset destroys them
 * through the three stored references. A missing team record, template or component throws
 * MissingObject.
 */
#include "game/player/start_scene.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "game/core/a_player.h"
#include "game/core/team_data.h"
#include "game/teams/base_character.h"
#include "game/teams/set_player_colors.h"

namespace Korvath {
namespace {

void SetLayerRecursively(engine::GameObject& object, int layer) {
  object.SetLayer(layer);
  for (engine::GameObject* child : object.children()) SetLayerRecursively(*child, layer);
}

}  // namespace

void StartScene::Set() {
  // Runs before the team check, so a repeated call doesn't stack copies, and a call without a team
  // leaves the stage empty.
  Unset();
  const std::shared_ptr<const TeamMainData>& team = player<APlayer>()->playerTeamData;
  if (!team) throw engine::MissingObject("playerTeamData of PLAYER for " + name());

  auto& templates = world().Get<engine::Templates>();
  const glm::quat noRotation(1.0f, 0.0f, 0.0f, 0.0f);
  auto copy = [&](const std::shared_ptr<const CharacterTemplate>& prefab, const glm::vec3& at) -> BaseCharacter& {
    if (!prefab) throw engine::MissingObject("character template of " + team->name);
    engine::GameObject& object = templates.Instantiate(prefab->name, at, noRotation);
    auto* character = object.GetComponent<BaseCharacter>();
    if (!character) throw engine::MissingObject("BaseCharacter on " + object.name());
    return *character;
  };
  BaseCharacter& center = copy(team->characterCenterPrefab, _center);
  BaseCharacter& left = copy(team->characterLeftPrefab, _left);
  BaseCharacter& right = copy(team->characterRightPrefab, _right);
  // The references are stored before the kits are applied: if a copy lacks SetPlayerColors and the
  // next loop throws, Unset can still find and destroy all three.
  characterC = center;
  characterL = left;
  characterR = right;

  for (BaseCharacter* character : {&center, &left, &right}) {
    auto* colors = character->gameObject().GetComponentInChildren<SetPlayerColors>(true);
    if (!colors) throw engine::MissingObject("SetPlayerColors in " + character->name());
    colors->SetColor(TeamColor::Blue);
  }
  for (BaseCharacter* character : {&center, &left, &right}) {
    character->SetEnabled(false);
    // A display copy stands still and meets nothing: its body does not fall and no zone of it
    // pairs with anything in the match.
    SetLayerRecursively(character->gameObject(), engine::physics::layers::kLineUp);
    // The body is optional; a copy without one needs no further step.
    if (auto* body = character->gameObject().GetComponent<engine::physics::Rigidbody>()) body->SetKinematic(true);
  }
}

void StartScene::Unset() {
  for (engine::Ref<BaseCharacter>* copy : {&characterC, &characterR, &characterL}) {
    // A copy destroyed elsewhere reads null here and is skipped, but its reference is reset all
    // the same. Calling this on an empty stage does nothing.
    if (BaseCharacter* character = copy->Get()) world().Destroy(character->gameObject());
    copy->Reset();
  }
}

}  // namespace Korvath
