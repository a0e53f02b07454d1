#pragma once
/// `BallEffects`: the ball's two power looks, switched on by scene events (animation events or
/// by-name calls: it exposes "LightningBall" and "WindBall"). A plain component, outside the
/// game's registry. Nothing in the game switches the looks off again.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
namespace render {
class TrailRenderer;
}
}  // namespace engine

namespace Korvath {

class BallEffects : public engine::Component {
 public:
  /// Scene references: the ball's trail and the two orb objects (inactive at first).
  engine::Ref<engine::render::TrailRenderer> trailRenderer;
  engine::Ref<engine::GameObject> lightingOrb;
  engine::Ref<engine::GameObject> windOrb;

  /// Activates `lightingOrb`. MissingObject when it is not set (or destroyed).
  void LightningBall();
  /// Enables `trailRenderer` and activates `windOrb`. MissingObject when either is missing;
  /// nothing changes then.
  void WindBall();

 protected:
  /// Exposes LightningBall and WindBall by name.
  void Awake() override;
};

}  // namespace Korvath
