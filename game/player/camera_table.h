#pragma once
/// `CameraTable`: the named virtual cameras of a match scene with their framing, the blends
/// between them and the shake of the impulse source (data/cameras.json, docs/data.md
/// "Camera table"). Priorities are distinct, so one camera is live at the top at start.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/camera/camera_blends.h"
#include "engine/camera/impulse.h"
#include "engine/resources/data_node.h"

namespace Korvath {

struct CameraEntry {
  std::string name;
  /// The framing keys of engine::camera::ReadVirtualCamera (validated at load).
  engine::DataNode framing;
  int priority = 10;
  /// Where the camera stands while it has no follow target, and the point it faces while it has
  /// no look-at target.
  glm::vec3 position{0.0f};
  std::optional<glm::vec3> lookAtPosition;
  /// Names of scene targets the rig resolves ("Ball", "Stage", ...); empty for none.
  std::string follow;
  std::string lookAt;
};

struct CameraTable {
  /// The names every match scene needs.
  static constexpr std::string_view kRequiredNames[] = {"StartCam", "GoalCam",     "PlayerCam",
                                                        "BallCam",  "HalfTimeCam", "PowerCastCam"};

  std::vector<CameraEntry> cameras;  // file order
  engine::camera::CameraBlends blends;
  engine::camera::ImpulseDefinition impulse;

  /// The camera with the highest priority (live at start).
  const CameraEntry& Top() const;
  const CameraEntry* Find(std::string_view name) const;

  /// Throws DataError naming file and JSON path: a missing required camera, two cameras with
  /// the same priority, a bad framing, blend or impulse.
  static CameraTable FromData(const engine::DataNode& node);
};

}  // namespace Korvath
