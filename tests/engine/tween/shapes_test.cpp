/*
 * Follows transform tweens along their way as well as to their end: jumps, punches, moves,
 * rotations and scales are sampled at chosen frames. Values on the way are compared with a
 * tolerance, while most landings must match the target exactly. Rotations are compared by the
 * angle between them, because a quaternion and its negation describe the same rotation. Tests that
 * change the frame length do so before stepping, and their frame counts follow from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "tween_fixture.h"

namespace engine::tween::test {
namespace {

struct Shapes : TweenTest {
  /// Angle in degrees between two rotations.
  static float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // The absolute value treats q and -q as equal. The cap at 1 matters because rounding can push
    // the product slightly above it, and acos would then return NaN.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    // The dot product is the cosine of half the angle: for rotations 90 degrees apart it is
    // 0.7071, acos gives 45 degrees, and doubling gives 90.
    return glm::degrees(2.0f * std::acos(d));
  }
};

// The height is a straight line from 1 to 3 with the hop added on top. Twenty frames of 0.05 s
// cover the whole second and put frame 10 exactly on the crest.
TEST_F(Shapes, JumpPeaksAtJumpPowerMidwayAndLandsOnTheEnd) {
  h.SetFrameDelta(0.05f);
  transform.SetPosition({0, 1, 0});
  DoJump(transform, {4, 3, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
  float highestAboveLine = -1.0f;
  for (int frame = 1; frame <= 20; ++frame) {
    h.StepFrames(1);
    const glm::vec3 p = transform.position();
    const float t = 0.05f * static_cast<float>(frame);
    EXPECT_NEAR(p.x, 4.0f * t, 1e-4f);
    const float line = 1.0f + 2.0f * t;
    // The hop may only add height, so y must not drop below the line, apart from rounding.
    EXPECT_GE(p.y, line - 1e-4f);
    highestAboveLine = std::max(highestAboveLine, p.y - line);
    if (frame == 10) ExpectNear(p, {2, 2 + 2, 0});  // halfway: on the line (2) plus the full hop
  }
  EXPECT_NEAR(highestAboveLine, 2.0f, 1e-4f);
  EXPECT_EQ(transform.position(), glm::vec3(4, 3, 0));
}

TEST_F(Shapes, SeveralJumpsTouchDownBetweenHops) {
  DoJump(transform, {3, 0, 0}, 1.0f, 3, 0.6f).SetEase(Ease::Linear);
  // Hops of 0.2 s at 0.1 s frames: peaks at odd frames, touch-downs at even ones.
  for (int frame = 1; frame <= 6; ++frame) {
    h.StepFrames(1);
    // Start and end are both at height 0, so y is the hop alone.
    EXPECT_NEAR(transform.position().y, frame % 2 == 1 ? 1.0f : 0.0f, 1e-4f) << "frame " << frame;
  }
  EXPECT_EQ(transform.position(), glm::vec3(3, 0, 0));
}

TEST_F(Shapes, PunchSwingsBothWaysThenReturnsExactly) {
  struct Case {
    float elasticity;
    bool swingsPastStart;
  };
  // Elasticity decides how far the punch swings back past the start: at 1 it goes clearly to the
  // other side, at 0 it stays on the punch's side.
  for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
    SCOPED_TRACE(c.elasticity);
    h.SetFrameDelta(0.01f);
    const glm::vec3 original(1.5f, 1.5f, 1.5f);
    transform.SetLocalScale(original);
    DoPunchScale(transform, {1, 0, 0}, 0.5f, 10, c.elasticity);
    float most = 0.0f;
    float least = 0.0f;
    // Stops one frame before the 0.5 s are over, so that the exact return to the original is
    // checked on its own with frame 50.
    for (int frame = 0; frame < 49; ++frame) {
      h.StepFrames(1);
      const float offset = transform.localScale().x - original.x;
      most = std::max(most, offset);
      least = std::min(least, offset);
      // The punch is zero on y, which must therefore stay bit for bit the same while x swings.
      EXPECT_EQ(transform.localScale().y, original.y);
    }
    EXPECT_GT(most, 0.8f);  // the first swing goes nearly the full punch
    if (c.swingsPastStart) {
      EXPECT_LT(least, -0.5f);
    } else {
      EXPECT_GE(least, 0.0f);
    }
    h.StepFrames(1);
    EXPECT_EQ(transform.localScale(), original);
    EXPECT_EQ(tweens.activeCount(), 0u);
  }
}

TEST_F(Shapes, PunchPositionStaysLocal) {
  GameObject& parent = world.CreateObject("Parent");
  parent.transform().SetPosition({10, 0, 0});
  GameObject& child = world.CreateObject("Child", &parent);
  child.transform().SetLocalPosition({1, 0, 0});
  // Frames of 0.05 s place the first sample in the middle of a 0.1 s swing, at its crest. By then
  // one eighth of the 0.4 s has passed, leaving 0.875 of the 0.5 punch.
  h.SetFrameDelta(0.05f);
  DoPunchPosition(child.transform(), {0, 0.5f, 0}, 0.4f);  // four swings of 0.1 s
  h.StepFrames(1);
  EXPECT_NEAR(child.transform().localPosition().y, 0.875f * 0.5f, 1e-4f);  // crest of the first swing
  h.StepFrames(7);
  EXPECT_EQ(child.transform().localPosition(), glm::vec3(1, 0, 0));
  EXPECT_EQ(child.transform().position(), glm::vec3(11, 0, 0));
}

TEST_F(Shapes, LocalAndWorldMovesUnderAParent) {
  GameObject& parent = world.CreateObject("Parent");
  parent.transform().SetPosition({0, 5, 0});
  GameObject& child = world.CreateObject("Child", &parent);
  // The child's target is relative to its parent at height 5, so it ends at (1, 5, 0) in the
  // world. The other object has no parent, so the same numbers are its world position.
  DoLocalMove(child.transform(), {1, 0, 0}, 0.2f);
  DoMove(transform, {1, 0, 0}, 0.2f);
  h.StepFrames(2);
  ExpectNear(child.transform().position(), {1, 5, 0});
  ExpectNear(transform.position(), {1, 0, 0});
}

// Two tweens drive one position at the same time. Each must write only its own axis, or the later
// one would undo the other's progress.
TEST_F(Shapes, SingleAxisMoveLeavesTheOtherAxesToOthers) {
  DoMoveY(transform, 4.0f, 0.4f).SetEase(Ease::Linear);
  DoMoveX(transform, -2.0f, 0.4f).SetEase(Ease::Linear);
  h.StepFrames(2);
  ExpectNear(transform.position(), {-1, 2, 0});
  h.StepFrames(2);
  EXPECT_EQ(transform.position(), glm::vec3(-2, 4, 0));
}

TEST_F(Shapes, EulerRotationTakesTheShortWayUnlessAskedNotTo) {
  struct Case {
    RotateMode mode;
    float midwayYaw;  // after half the time, Linear
  };
  // A yaw of 320 degrees is the same orientation as -40. Fast turns the short way and passes -20
  // at half time, while FastBeyond360 turns the full 320 and passes 160. Both end alike, so only
  // the midpoint tells them apart.
  for (const Case c : {Case{RotateMode::Fast, -20.0f}, Case{RotateMode::FastBeyond360, 160.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The previous case left the object at 320 degrees, so each case starts from zero again.
    transform.SetEulerAngles({0, 0, 0});
    DoRotate(transform, glm::vec3(0, 320, 0), 0.4f, c.mode).SetEase(Ease::Linear);
    h.StepFrames(2);
    EXPECT_LT(AngleBetween(transform.rotation(), Transform::EulerToQuat({0, c.midwayYaw, 0})), 0.01f);
    h.StepFrames(2);
    EXPECT_LT(AngleBetween(transform.rotation(), Transform::EulerToQuat({0, 320, 0})), 0.01f);
  }
}

TEST_F(Shapes, RelativeEulerSpinsTheFullAngle) {
  DoLocalRotate(transform, glm::vec3(0, 0, 360), 0.4f).SetRelative().SetEase(Ease::Linear);
  // A full turn ends where it began, so the end alone could not show that anything moved. Half
  // time must show 180 degrees.
  h.StepFrames(2);
  EXPECT_LT(AngleBetween(transform.localRotation(), Transform::EulerToQuat({0, 0, 180})), 0.01f);
  h.StepFrames(2);
  EXPECT_LT(AngleBetween(transform.localRotation(), glm::quat(1, 0, 0, 0)), 0.01f);
}

TEST_F(Shapes, QuaternionRotationSlerpsAndLandsExactly) {
  const glm::quat to = glm::angleAxis(glm::radians(90.0f), glm::normalize(glm::vec3(1, 1, 0)));
  DoRotate(transform, to, 0.4f).SetEase(Ease::Linear);
  h.StepFrames(2);
  // Being 45 degrees from both ends of a 90 degree turn puts the midpoint on the direct arc
  // between them.
  EXPECT_NEAR(AngleBetween(transform.rotation(), glm::quat(1, 0, 0, 0)), 45.0f, 0.01f);
  EXPECT_NEAR(AngleBetween(transform.rotation(), to), 45.0f, 0.01f);
  h.StepFrames(2);
  // The limit is tight: one float step below 1 in the dot product already reads as about 0.04
  // degrees.
  EXPECT_LT(AngleBetween(transform.rotation(), to), 1e-3f);
}

TEST_F(Shapes, IncrementalQuaternionLoopsKeepTurning) {
  const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // Each loop starts from where the last one ended, so three quarter turns add up to 270 degrees
  // instead of ending at 90 again.
  DoLocalRotate(transform, quarter, 0.2f).SetLoops(3, LoopType::Incremental).SetEase(Ease::Linear);
  h.StepFrames(6);
  EXPECT_LT(AngleBetween(transform.localRotation(), glm::angleAxis(glm::radians(270.0f), glm::vec3(0, 1, 0))), 0.01f);
}

TEST_F(Shapes, UniformAndPerAxisScale) {
  DoScale(transform, 3.0f, 0.2f);
  h.StepFrames(2);
  EXPECT_EQ(transform.localScale(), glm::vec3(3, 3, 3));
  // From swaps the roles: the given scale is applied at once as the start, and the current (3, 3,
  // 3) becomes the end.
  DoScale(transform, glm::vec3(1, 2, 3), 0.2f).From();
  EXPECT_EQ(transform.localScale(), glm::vec3(1, 2, 3));
  h.StepFrames(2);
  EXPECT_EQ(transform.localScale(), glm::vec3(3, 3, 3));
}

}  // namespace
}  // namespace engine::tween::test
