/*
 * Resets a transform to a neutral pose, either relative to its parent or in the world.
 */
#include "game/common/kx_transform_extensions.h"

namespace Korvath {

namespace {
// The w component comes first here.
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);
}

engine::Transform& KXTransformExtensions::ResetLocalTransform(engine::Transform& t) {
  t.SetLocalPosition(glm::vec3(0.0f));
  t.SetLocalRotation(kIdentity);
  t.SetLocalScale(glm::vec3(1.0f));
  return t;
}

engine::Transform& KXTransformExtensions::ResetWorldTransform(engine::Transform& t) {
  t.SetPositionAndRotation(glm::vec3(0.0f), kIdentity);
  // Scale is reset locally, so a scaled parent still affects the world size.
  t.SetLocalScale(glm::vec3(1.0f));
  return t;
}

}  // namespace Korvath
