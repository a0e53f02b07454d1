#include "engine/camera/virtual_camera_data.h"

#include "engine/camera/virtual_camera.h"
#include "engine/resources/data_node.h"
#include "engine/resources/data_vectors.h"

namespace engine::camera {

namespace {

/// Longest damping accepted from data, in seconds.
constexpr float kLongestDamping = 60.0f;
/// Narrowest and widest field of view accepted from data, in degrees.
constexpr float kNarrowest = 1.0f;
constexpr float kWidest = 179.0f;

}  // namespace

void ReadVirtualCamera(const DataNode& node, VirtualCamera& camera) {
  node.RejectUnknown({"priority", "fieldOfView", "followOffset", "followDamping", "lookAtOffset", "lookAtDamping"});
  // Read everything first so that a bad value leaves the camera as it was.
  const int priority = node.Optional("priority", camera.priority);
  const float fieldOfView = node.Has("fieldOfView") ? node.Get("fieldOfView", kNarrowest, kWidest) : camera.fieldOfView;
  const auto followOffset = node.Find("followOffset");
  const glm::vec3 follow = followOffset ? AsVec3(*followOffset) : camera.followOffset;
  const float followDamping =
      node.Has("followDamping") ? node.Get("followDamping", 0.0f, kLongestDamping) : camera.followDamping;
  const auto lookAtOffset = node.Find("lookAtOffset");
  const glm::vec3 lookAt = lookAtOffset ? AsVec3(*lookAtOffset) : camera.lookAtOffset;
  const float lookAtDamping =
      node.Has("lookAtDamping") ? node.Get("lookAtDamping", 0.0f, kLongestDamping) : camera.lookAtDamping;

  camera.priority = priority;
  camera.fieldOfView = fieldOfView;
  camera.followOffset = follow;
  camera.followDamping = followDamping;
  camera.lookAtOffset = lookAt;
  camera.lookAtDamping = lookAtDamping;
}

}  // namespace engine::camera
