#pragma once
/// Pose resets for transforms.

#include "engine/core/transform.h"

namespace Korvath {

class KXTransformExtensions {
 public:
  KXTransformExtensions() = delete;

  /// Local position zero, local rotation identity, local scale one; returns `t`.
  static engine::Transform& ResetLocalTransform(engine::Transform& t);
  /// World position zero, world rotation identity, local scale one; returns `t`.
  static engine::Transform& ResetWorldTransform(engine::Transform& t);
};

}  // namespace Korvath
