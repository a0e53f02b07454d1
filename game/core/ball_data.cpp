/*
 * Builds a BallData from a data node and checks the values as it reads them. Unknown keys are
 * rejected first, and the radius is read before the detection radius that depends on it.
 */
#include "game/core/ball_data.h"

#include <fmt/format.h>

#include "engine/resources/data_node.h"
#include "game/core/data_checks.h"

namespace Korvath {

BallData BallData::FromData(const engine::DataNode& node, const engine::render::MaterialLibrary& materials) {
  // Keep this list in step with the reads below; a key missing here is rejected even if it is read
  // later.
  node.RejectUnknown({"radius", "detectionRadius", "mass", "drag", "angularDrag", "friction", "bounciness",
                      "continuousCollision", "model"});
  BallData ball;
  ball.radius = data::Positive(node, "radius");
  // The ball's radius is the fallback, which passes the check below; with radius 0.5, a given 0.4
  // fails it.
  ball.detectionRadius = data::Positive(node, "detectionRadius", ball.radius);
  if (ball.detectionRadius < ball.radius) {
    node.Child("detectionRadius")
        .Fail(fmt::format("the detection sphere covers the ball (at least {}), got {}", ball.radius,
                          ball.detectionRadius));
  }
  ball.mass = data::Positive(node, "mass");
  ball.drag = data::NonNegative(node, "drag", ball.drag);
  ball.angularDrag = data::NonNegative(node, "angularDrag", ball.angularDrag);
  ball.friction = data::NonNegative(node, "friction", ball.friction);
  ball.bounciness = data::Unit(node, "bounciness", ball.bounciness);
  ball.continuousCollision = node.Optional("continuousCollision", ball.continuousCollision);
  ball.model = ModelData::FromData(node.Child("model"), materials);
  return ball;
}

}  // namespace Korvath
