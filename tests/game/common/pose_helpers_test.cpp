/*
 * Checks helpers that copy, turn, set, scale and reset object poses. Most tests use two objects
 * under parents that are moved and turned, one of them also scaled, so mixing up local and world
 * values changes the result. The FaceTarget tests use a single object without a parent and follow
 * its heading from call to call. Computed values are compared with a tolerance, while values that
 * must be stored or left untouched are compared exactly.
 */
#include <gtest/gtest.h>

#include "engine/testing/expect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/testing/harness.h"
#include "game/common/kvo_helper.h"
#include "game/common/kx_transform_extensions.h"

namespace Korvath::test {
namespace {

using engine::testing::ExpectNear;

// A quaternion and its negation describe the same rotation, so the absolute dot product is
// compared with 1. Both arguments must have unit length.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

/// Angle in degrees between two ground-plane directions.
float FlatAngle(const glm::vec3& a, const glm::vec3& b) {
  // Both directions need a part on the ground plane, since a vertical one would leave a zero
  // vector to normalize.
  const glm::vec3 fa = glm::normalize(KvoHelper::WithoutY(a));
  const glm::vec3 fb = glm::normalize(KvoHelper::WithoutY(b));
  // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
  return glm::degrees(std::acos(std::clamp(glm::dot(fa, fb), -1.0f, 1.0f)));
}

/// Two objects under differently posed parents, so that world and local poses differ.
struct TwoPoses {
  engine::testing::Harness h;
  engine::GameObject& parentA = h.world().CreateObject("ParentA");
  engine::GameObject& a = h.world().CreateObject("A", &parentA);
  engine::GameObject& parentB = h.world().CreateObject("ParentB");
  engine::GameObject& b = h.world().CreateObject("B", &parentB);
  TwoPoses() {
    parentA.transform().SetPosition({5, 0, -2});
    parentA.transform().SetEulerAngles({0, 90, 0});
    parentA.transform().SetLocalScale({2, 2, 2});
    // In the world this is (7, 2, -4): scaling by 2 gives (2, 2, 2), the 90 degree yaw turns that
    // into (2, 2, -2), and the parent's position (5, 0, -2) is added.
    a.transform().SetLocalPosition({1, 1, 1});
    parentB.transform().SetPosition({-3, 1, 4});
    parentB.transform().SetEulerAngles({0, -30, 0});
    b.transform().SetLocalPosition({0, 0, 2});
    b.transform().SetLocalEulerAngles({10, 45, 0});
  }
};

TEST(KvoHelperPoses, CopyPositionAndRotationMovesTheFirstArgument) {
  TwoPoses p;
  // The source pose is saved before the call, so a copy in the wrong direction would show up as a
  // moved b.
  const glm::vec3 bPosition = p.b.transform().position();
  const glm::quat bRotation = p.b.transform().rotation();
  const glm::vec3 bLocal = p.b.transform().localPosition();

  KvoHelper::CopyPositionAndRotation(p.a.transform(), p.b.transform());

  ExpectNear(p.a.transform().position(), bPosition);
  ExpectSameRotation(p.a.transform().rotation(), bRotation);
  // The source stays where it was, and the mover keeps its parent.
  EXPECT_EQ(p.b.transform().position(), bPosition);
  EXPECT_EQ(p.b.transform().localPosition(), bLocal);
  EXPECT_EQ(p.a.parent(), &p.parentA);
}

TEST(KvoHelperPoses, FaceTargetTurnsOnTheGroundPlaneAndConverges) {
  engine::testing::Harness h;
  engine::Transform& t = h.world().CreateObject("Keeper").transform();
  t.SetPosition({1, 0, 1});
  const glm::vec3 target(11, 7, 1);  // +x of the keeper, well above it
  ASSERT_NEAR(FlatAngle(t.forward(), {1, 0, 0}), 90.0f, 1e-3f);

  // Each call closes a tenth of the remaining angle (slerp factor 0.02 × 5).
  float expected = 90.0f;
  // The expected angles run 81, 72.9, 65.6 and so on, down to about 53.1 degrees after the fifth
  // call.
  for (int i = 0; i < 5; ++i) {
    KvoHelper::FaceTarget(t, target);
    expected *= 0.9f;
    EXPECT_NEAR(FlatAngle(t.forward(), {1, 0, 0}), expected, 1e-2f) << "call " << i;
  }
  // After this many calls the remaining angle is far below the tolerance, so any lasting tilt
  // towards the target's height of 7 would show.
  for (int i = 0; i < 200; ++i) KvoHelper::FaceTarget(t, target);
  ExpectNear(t.forward(), {1, 0, 0}, 1e-3f);  // never pitches toward the target's height
}

TEST(KvoHelperPoses, FaceTargetTakesTheShortWayAndIgnoresPointsStraightAbove) {
  engine::testing::Harness h;
  engine::Transform& t = h.world().CreateObject("Keeper").transform();
  t.SetEulerAngles({0, 170, 0});
  KvoHelper::FaceTarget(t, {-5, 0, -5});  // at yaw 225: 55 degrees further, not 305 back
  // A tenth of 55 degrees is 5.5, hence 170 + 5.5. Turning the long way would have given 139.5.
  EXPECT_NEAR(t.eulerAngles().y, 175.5f, 1e-2f);

  const glm::quat before = t.rotation();
  // Straight above, the direction has no ground part to face, so the rotation must stay exactly as
  // it was.
  KvoHelper::FaceTarget(t, t.position() + glm::vec3(0, 3, 0));
  EXPECT_EQ(t.rotation(), before);
}

TEST(KvoHelperPoses, ChangeTransformSetsTheLocalPose) {
  TwoPoses p;
  const TransformInfo info{{1, 2, 3}, {0, 90, 0}, {2, 3, 4}};
  KvoHelper::ChangeTransform(p.a.transform(), info);
  EXPECT_EQ(p.a.transform().localPosition(), info.position);
  ExpectSameRotation(p.a.transform().localRotation(), engine::Transform::EulerToQuat(info.rotation));
  EXPECT_EQ(p.a.transform().localScale(), info.scale);
}

TEST(KvoHelperPoses, GetRealSizeUsesTheWorldScale) {
  TwoPoses p;  // parentA has scale 2
  p.a.transform().SetLocalScale({1, 0.5f, 3});
  // The parent's scale of 2 makes the world scale (2, 1, 6), and multiplying by the size (1, 2, 3)
  // gives (2, 2, 18).
  ExpectNear(KvoHelper::GetRealSize({1, 2, 3}, p.a.transform()), {2, 2, 18});
  ExpectNear(KvoHelper::GetRealSize({1, 2, 3}, p.b.transform()), {1, 2, 3});
}

TEST(KXTransformExtensions, ResetLocalAndWorldPoses) {
  TwoPoses p;
  p.a.transform().SetLocalScale({3, 3, 3});
  engine::Transform& local = KXTransformExtensions::ResetLocalTransform(p.a.transform());
  EXPECT_EQ(&local, &p.a.transform());
  EXPECT_EQ(p.a.transform().localPosition(), glm::vec3(0));
  ExpectSameRotation(p.a.transform().localRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(p.a.transform().localScale(), glm::vec3(1));
  ExpectNear(p.a.transform().position(), p.parentA.transform().position());  // sits on its parent

  p.b.transform().SetLocalScale({3, 3, 3});
  // ParentB stands at (-3, 1, 4) and is turned, so reaching the world origin needs a local pose
  // that is not zero. The parent link itself must survive.
  EXPECT_EQ(&KXTransformExtensions::ResetWorldTransform(p.b.transform()), &p.b.transform());
  ExpectNear(p.b.transform().position(), glm::vec3(0));
  ExpectSameRotation(p.b.transform().rotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(p.b.transform().localScale(), glm::vec3(1));
  EXPECT_EQ(p.b.parent(), &p.parentB);
}

}  // namespace
}  // namespace Korvath::test
