#pragma once
/// `BallData`: the ball's physics and look (data/ball.json, docs/data.md "Ball").

#include "game/core/model_data.h"

namespace engine {
class DataNode;
namespace render {
class MaterialLibrary;
}
}  // namespace engine

namespace Korvath {

struct BallData {
  /// Radius of the solid sphere (`_physicCollider`, enabled only while the ball is free), metres, > 0.
  float radius = 0.3f;
  /// Radius of the trigger sphere tagged "Ball" that detection zones see, enabled in both
  /// modes; >= radius.
  float detectionRadius = 0.35f;
  /// Kilograms, > 0.
  float mass = 0.45f;
  /// Linear and angular drag in 1/s, >= 0.
  float drag = 0.3f;
  float angularDrag = 0.6f;
  /// Friction >= 0 and bounciness in [0, 1] of the solid sphere.
  float friction = 0.5f;
  float bounciness = 0.55f;
  /// Swept collision so fast shots do not pass through the goal frame.
  bool continuousCollision = true;
  ModelData model;

  static BallData FromData(const engine::DataNode& node, const engine::render::MaterialLibrary& materials);
};

}  // namespace Korvath
