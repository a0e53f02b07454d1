#pragma once
/// `ArenaBounds`: keeps a free ball inside the walled pitch. A held ball is carried at its
/// holder's container, ahead of the holder, so a holder pressed against a wall carries it into or
/// through the wall (a held ball collides with nothing); released there, the physics would push
/// it out on the far side, where nobody can reach it and play stalls. Before every physics step
/// a free ball found beyond a wall's inner face is put back just inside it, its outward speed
/// dropped. Inside a goal cage (behind the mouth, up to the back net) the ball is left alone.

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine::physics {
class Rigidbody;
}

namespace Korvath {

class ArenaBounds : public engine::Component {
 public:
  /// The pitch's half extents (x across, z along) less the ball's radius, and the cages' room
  /// behind each goal line: half the mouth less the radius across, the cage depth along. Metres.
  struct Limits {
    float halfWidth = 0.0f;
    float halfLength = 0.0f;
    float cageHalfWidth = 0.0f;
    float cageDepth = 0.0f;
  };

  void Set(const Limits& limits, engine::physics::Rigidbody* body);

  /// Where a free ball at `position` belongs: the same point when it is inside, else the nearest
  /// point just inside the walls.
  glm::vec3 Inside(const glm::vec3& position) const;

 protected:
  void FixedUpdate() override;

 private:
  Limits _limits;
  engine::physics::Rigidbody* _body = nullptr;
};

}  // namespace Korvath
