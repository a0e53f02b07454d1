#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"
#include "game/teams/detector_brain.h"
#include "game/teams/sub_detector.h"

namespace Korvath {
namespace {

// Without a BuildScope every component wakes up as it is added: the zone's designer fields
// must be in place before that, or it registers under an empty id.
TEST(ZoneFields, AZoneAddedOutsideABuildScopeRegistersUnderItsDetectionId) {
  engine::testing::Harness h;
  engine::testing::LogCapture log(h.world().log());
  engine::World& w = h.world();
  engine::GameObject& detection = w.CreateObject("Detection");
  detection.AddComponent<engine::physics::Rigidbody>();
  DetectorBrain& brain = detection.AddComponent<DetectorBrain>();
  engine::GameObject& zone = w.CreateObject("InRange", &detection);
  zone.AddComponent<engine::physics::SphereCollider>(3.0f);
  SubDetector& detector = zone.AddComponentWith<SubDetector>([](SubDetector& d) {
    d.detectionID = "InRange";
    d.AcceptedTags = {"Ball"};
  });
  ASSERT_EQ(brain.Detections().size(), 1u);
  EXPECT_EQ(&brain.Detection("InRange"), &detector.eventDetection());
  EXPECT_FALSE(log.Contains("detection zone", engine::LogLevel::Error));
}

}  // namespace
}  // namespace Korvath
