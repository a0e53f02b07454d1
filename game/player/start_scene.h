#pragma once
/// `StartScene`: the human team lined up on a small stage before a match (seen by "StartCam"):
/// display copies of the team's three characters in the Blue kit, inert. Every object of a copy
/// is on the line-up physics layer, which pairs with nothing, and the stage is off the pitch.

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class BaseCharacter;

class StartScene : public KXBehaviour {
 public:
  /// Where each copy stands (scene data, world positions).
  glm::vec3 _center{0.0f};
  glm::vec3 _right{0.0f};
  glm::vec3 _left{0.0f};

  // The display copies, or none.
  engine::Ref<BaseCharacter> characterC;
  engine::Ref<BaseCharacter> characterR;
  engine::Ref<BaseCharacter> characterL;

  /// Unset(); then copies of PLAYER's playerTeamData centre, left and right templates at their
  /// spots with no rotation, each dressed Blue and its BaseCharacter switched off (in the order
  /// centre, left, right). MissingObject without a human team record.
  void Set();
  /// Destroys each copy that exists.
  void Unset();
};

}  // namespace Korvath
