/*
 * Checks the yes or no that Overlap gives for two PlacedShapes, first on hand-placed pairs with
 * known gaps, then against Bullet on random placements; the segment distance is also tested on its
 * own. The random tests wrap Bullet shapes in collision objects, convert those with PlacedShapeOf
 * and compare Overlap's answer with the sign of a distance obtained from Bullet's side. Both
 * functions return an optional, and an empty one means that the pair or shape is declined, not
 * that it is apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/bullet_math.h"
#include "engine/physics/shape_overlap.h"

namespace engine::physics {
namespace {

// The radius reaches beyond both ends of the segment: from y = 0 to 4 with radius 0.5, the capsule
// extends to 4.5. A sphere is written as a capsule whose two ends coincide.
PlacedShape Capsule(glm::vec3 a, glm::vec3 b, float radius) {
  PlacedShape s;
  s.kind = PlacedShape::Kind::Capsule;
  s.a = a;
  s.b = b;
  s.radius = radius;
  return s;
}

// Takes half extents, unlike BoxCollider. The columns of the axes matrix are the box's own axes in
// world space.
PlacedShape Box(glm::vec3 centre, glm::vec3 half, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
  PlacedShape s;
  s.kind = PlacedShape::Kind::Box;
  s.a = centre;
  s.half = half;
  s.axes = glm::mat3_cast(rotation);
  return s;
}

// The normal points to the free side, and everything behind the plane counts as touching it. The
// normal is stored as given, so pass a unit vector.
PlacedShape Plane(glm::vec3 point, glm::vec3 normal) {
  PlacedShape s;
  s.kind = PlacedShape::Kind::Plane;
  s.a = point;
  s.normal = normal;
  return s;
}

TEST(ShapeOverlap, HandPlacedPairs) {
  const glm::quat yaw45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  const glm::quat tilt = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
  const glm::quat roll45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
  struct Case {
    const char* name;
    PlacedShape first;
    PlacedShape second;
    bool touching;
  };
  // Most rows come in pairs just either side of contact. A unit box turned by 45 degrees reaches
  // 1.414 from its centre, so at height 1.4 it touches the plane and at 1.5 it clears it. Likewise
  // a capsule line at x = 1.5 is 0.086 from the turned box's edge, within a radius of 0.1. The
  // sphere off the corner is 0.4 away on each axis, 0.69 in all, which is more than its radius of
  // 0.6.
  const Case cases[] = {
      {"spheres apart", Capsule({0, 0, 0}, {0, 0, 0}, 1), Capsule({2.01f, 0, 0}, {2.01f, 0, 0}, 1), false},
      {"spheres touching at a point", Capsule({0, 0, 0}, {0, 0, 0}, 1), Capsule({2, 0, 0}, {2, 0, 0}, 1), true},
      {"parallel capsules side by side", Capsule({0, 0, 0}, {0, 4, 0}, 0.5f), Capsule({0.9f, 1, 0}, {0.9f, 6, 0}, 0.5f),
       true},
      {"parallel capsules end to end", Capsule({0, 0, 0}, {0, 4, 0}, 0.5f), Capsule({0, 5.1f, 0}, {0, 8, 0}, 0.5f),
       false},
      {"crossing capsules", Capsule({-3, 0, 0}, {3, 0, 0}, 0.2f), Capsule({0, -3, 0.3f}, {0, 3, 0.3f}, 0.2f), true},
      {"skew capsules apart", Capsule({-3, 0, 0}, {3, 0, 0}, 0.2f), Capsule({0, -3, 0.5f}, {0, 3, 0.5f}, 0.2f), false},
      {"sphere near a box face", Capsule({1.4f, 0, 0}, {1.4f, 0, 0}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), true},
      {"sphere off a box corner", Capsule({1.4f, 1.4f, 1.4f}, {1.4f, 1.4f, 1.4f}, 0.6f), Box({0, 0, 0}, {1, 1, 1}),
       false},
      {"sphere inside a box", Capsule({0.1f, 0, 0}, {0.1f, 0, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}), true},
      {"capsule through a box, ends outside", Capsule({-5, 0, 0}, {5, 0, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}), true},
      // The edge at (1, y, 1) is 0.424 from the capsule's line.
      {"capsule past a box edge", Capsule({1.3f, -5, 1.3f}, {1.3f, 5, 1.3f}, 0.4f), Box({0, 0, 0}, {1, 1, 1}), false},
      {"capsule grazing a box edge", Capsule({1.3f, -5, 1.3f}, {1.3f, 5, 1.3f}, 0.45f), Box({0, 0, 0}, {1, 1, 1}),
       true},
      {"capsule beside a turned box", Capsule({1.5f, -5, 0}, {1.5f, 5, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}, yaw45),
       true},
      {"capsule beyond a turned box", Capsule({1.5f, -5, 0}, {1.5f, 5, 0}, 0.05f),
       Box({0, 0, 0}, {0.9f, 1, 0.9f}, yaw45), false},
      {"boxes face to face", Box({0, 0, 0}, {1, 1, 1}), Box({1.99f, 0, 0}, {1, 1, 1}), true},
      {"boxes apart", Box({0, 0, 0}, {1, 1, 1}), Box({2.01f, 0, 0}, {1, 1, 1}), false},
      // An edge along z on top of the first, an edge along x under the second, 2.83 apart at
      // touching: no face normal separates them, only the cross product of the two edges.
      {"boxes crossed edge over edge", Box({0, 0, 0}, {1, 1, 1}, roll45), Box({0, 2.88f, 0}, {1, 1, 1}, tilt), false},
      {"boxes crossed edge into edge", Box({0, 0, 0}, {1, 1, 1}, roll45), Box({0, 2.78f, 0}, {1, 1, 1}, tilt), true},
      {"capsule standing on a plane", Capsule({0, 0.5f, 0}, {0, 2, 0}, 0.5f), Plane({0, 0, 0}, {0, 1, 0}), true},
      {"capsule above a plane", Capsule({0, 0.51f, 0}, {0, 2, 0}, 0.5f), Plane({0, 0, 0}, {0, 1, 0}), false},
      {"capsule lying under a raised plane", Capsule({-2, 1, 0}, {2, 1, 0}, 0.5f), Plane({0, 1.2f, 0}, {0, 1, 0}),
       true},
      {"turned box on a plane", Box({0, 1.4f, 0}, {1, 1, 1}, tilt), Plane({0, 0, 0}, {0, 1, 0}), true},
      {"turned box above a plane", Box({0, 1.5f, 0}, {1, 1, 1}, tilt), Plane({0, 0, 0}, {0, 1, 0}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing against a filled optional makes a declined pair fail as well, instead of passing
    // for "apart".
    EXPECT_EQ(Overlap(c.first, c.second), std::optional<bool>(c.touching));
    EXPECT_EQ(Overlap(c.second, c.first), std::optional<bool>(c.touching));  // either order
  }
  EXPECT_EQ(Overlap(Plane({0, 0, 0}, {0, 1, 0}), Plane({0, 1, 0}, {0, -1, 0})), std::nullopt);
}

TEST(ShapeOverlap, SegmentDistanceCoversPointsAndParallelSegments) {
  struct Case {
    const char* name;
    glm::vec3 p1, q1, p2, q2;
    // The square of the distance: points 3 apart in x and 4 in y expect 25, not 5.
    float distanceSquared;
  };
  // Segments of zero length and parallel segments both make the denominator of the general
  // closest-point formula zero, so they need rows of their own. The end-to-end row has a gap from
  // x = 1 to 3, which gives 4.
  const Case cases[] = {
      {"two points", {0, 0, 0}, {0, 0, 0}, {3, 4, 0}, {3, 4, 0}, 25},
      {"point and segment", {0, 2, 0}, {0, 2, 0}, {-1, 0, 0}, {1, 0, 0}, 4},
      {"segment and point past its end", {-1, 0, 0}, {1, 0, 0}, {3, 0, 0}, {3, 0, 0}, 4},
      {"parallel, overlapping", {0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {6, 1, 0}, 1},
      {"parallel, end to end", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {5, 0, 0}, 4},
      {"crossing", {-1, 0, 0}, {1, 0, 0}, {0, -1, 2}, {0, 1, 2}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(SegmentSegmentDistanceSquared(c.p1, c.q1, c.p2, c.q2), c.distanceSquared, 1e-5f);
    EXPECT_NEAR(SegmentSegmentDistanceSquared(c.p2, c.q2, c.p1, c.q1), c.distanceSquared, 1e-5f);
  }
}

// Bullet's own answer for random placements: the shape tests must agree with the signed
// distance Bullet computes, away from a thin band around touching.
class ShapeOverlapAgainstBullet : public ::testing::Test {
 protected:
  // The fixed seed lets a failing placement number be reproduced, and each test gets a fresh
  // fixture and so starts from the same state. The placements can still differ between toolchains,
  // because the distribution's algorithm and the evaluation order of function arguments are not
  // fixed by the standard.
  std::mt19937 random{1234};

  float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
  glm::vec3 Point(float reach) { return {Uniform(-reach, reach), Uniform(-reach, reach), Uniform(-reach, reach)}; }
  glm::quat Rotation() {
    return glm::normalize(glm::quat(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)));
  }

  /// A sphere, capsule (any axis) or box (sharp: no rounding margin) of random size.
  std::unique_ptr<btConvexShape> RandomShape(int kind) {
    switch (kind) {
      case 0:
        return std::make_unique<btSphereShape>(Uniform(0.2f, 2.0f));
      case 1:
        return std::make_unique<btCapsuleShapeX>(Uniform(0.2f, 1.0f), Uniform(0.1f, 3.0f));
      case 2:
        return std::make_unique<btCapsuleShape>(Uniform(0.2f, 1.0f), Uniform(0.1f, 3.0f));
      default: {
        auto box =
            std::make_unique<btBoxShape>(btVector3(Uniform(0.1f, 2.0f), Uniform(0.1f, 2.0f), Uniform(0.1f, 2.0f)));
        // Bullet keeps the box's outer size when the margin changes, so the core becomes the whole
        // box and the margin subtracted in the GJK test is zero.
        box->setMargin(0.0f);
        return box;
      }
    }
  }

  // The object keeps only a pointer to the shape, so the shape must stay alive for as long as the
  // object is used.
  static std::unique_ptr<btCollisionObject> Place(btCollisionShape& shape, const glm::vec3& position,
                                                  const glm::quat& rotation) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&shape);
    object->setWorldTransform(ToBullet(position, rotation));
    return object;
  }
};

TEST_F(ShapeOverlapAgainstBullet, ConvexPairsAgreeWithGjk) {
  int decided = 0;
  for (int i = 0; i < 4000; ++i) {
    // The first kind changes at every placement and the second at every fourth, so all 16 ordered
    // pairs of kinds come up, 250 times each.
    const int kindA = i % 4;
    const int kindB = (i / 4) % 4;
    std::unique_ptr<btConvexShape> shapeA = RandomShape(kindA);
    std::unique_ptr<btConvexShape> shapeB = RandomShape(kindB);
    // The first shape stays near the origin while the second ranges up to 4 along each axis, which
    // yields both overlapping and separate pairs.
    const auto a = Place(*shapeA, Point(0.5f), Rotation());
    const auto b = Place(*shapeB, Point(4.0f), Rotation());
    btGjkEpaSolver2::sResults results;
    if (!btGjkEpaSolver2::SignedDistance(shapeA.get(), a->getWorldTransform(), shapeB.get(), b->getWorldTransform(),
                                         btVector3(1, 0, 0), results)) {
      // Bullet has no usable distance for this placement. It is not counted as decided, and the
      // bound after the loop allows fewer than 100 skipped placements in total.
      continue;
    }
    // Bullet measures between the cores (a sphere's centre, a capsule's segment); the margins
    // around them make the shapes. Cores that overlap come back as a negative distance.
    const btScalar distance =
        results.distance < 0.0f ? results.distance : results.distance - shapeA->getMargin() - shapeB->getMargin();
    // Two unit spheres with centres 2.5 apart give 2.5 - 1 - 1 = 0.5. This close to zero, rounding
    // alone could tip either side's answer, so the placement is not compared.
    if (std::fabs(distance) < 1e-3f) continue;
    const std::optional<PlacedShape> placedA = PlacedShapeOf(*a);
    const std::optional<PlacedShape> placedB = PlacedShapeOf(*b);
    // All four kinds must convert, and the optionals are dereferenced below.
    ASSERT_TRUE(placedA && placedB);
    SCOPED_TRACE("placement " + std::to_string(i) + ", kinds " + std::to_string(kindA) + "/" + std::to_string(kindB));
    ASSERT_EQ(Overlap(*placedA, *placedB), std::optional<bool>(distance < 0.0f));
    ++decided;
  }
  EXPECT_GT(decided, 3900);
}

TEST_F(ShapeOverlapAgainstBullet, ConvexShapesAgainstTurnedPlanes) {
  for (int i = 0; i < 2000; ++i) {
    std::unique_ptr<btConvexShape> shape = RandomShape(i % 4);
    const auto object = Place(*shape, Point(2.0f), Rotation());
    // The small shift in z gives even a point drawn at the origin a direction to normalise.
    const btVector3 localNormal = ToBullet(glm::normalize(Point(1.0f) + glm::vec3(0, 0, 0.01f)));
    btStaticPlaneShape planeShape(localNormal, Uniform(-1.0f, 1.0f));
    const auto plane = Place(planeShape, Point(1.0f), Rotation());
    // Bullet's plane test: the shape's deepest point along the plane's normal.
    const btTransform& planePose = plane->getWorldTransform();
    const btTransform& pose = object->getWorldTransform();
    // A direction is only rotated, while the point on the plane below takes the full pose,
    // translation included.
    const btVector3 normal = planePose.getBasis() * localNormal;
    const btVector3 onPlane = planePose(localNormal * planeShape.getPlaneConstant());
    // The transpose of a rotation is its inverse, so this brings the reversed plane normal into
    // the shape's own space. The supporting vertex already includes the margin, so none is
    // subtracted here, unlike in the GJK test.
    const btVector3 localDeepest = shape->localGetSupportingVertex(pose.getBasis().transpose() * -normal);
    // Negative once the deepest point is behind the plane: a unit sphere centred 0.4 in front of
    // it gives 0.4 - 1 = -0.6.
    const btScalar distance = normal.dot(pose(localDeepest) - onPlane);
    if (std::fabs(distance) < 1e-3f) continue;
    SCOPED_TRACE("placement " + std::to_string(i));
    const std::optional<PlacedShape> placedShape = PlacedShapeOf(*object);
    const std::optional<PlacedShape> placedPlane = PlacedShapeOf(*plane);
    ASSERT_TRUE(placedShape && placedPlane);
    ASSERT_EQ(Overlap(*placedShape, *placedPlane), std::optional<bool>(distance < 0.0f));
  }
}

TEST_F(ShapeOverlapAgainstBullet, ScaledAndOtherShapesAreLeftToBullet) {
  btSphereShape scaled(1.0f);
  // A sphere is a kind that PlacedShapeOf handles, so here it is the scaling that has to make it
  // decline.
  scaled.setLocalScaling(btVector3(2, 1, 1));
  const auto object = Place(scaled, glm::vec3(0), glm::quat(1, 0, 0, 0));
  EXPECT_FALSE(PlacedShapeOf(*object).has_value());
  btCylinderShape cylinder(btVector3(1, 1, 1));
  // The cylinder is unscaled and the pose unchanged, so this time the shape's type alone must
  // cause the refusal.
  object->setCollisionShape(&cylinder);
  EXPECT_FALSE(PlacedShapeOf(*object).has_value());
}

}  // namespace
}  // namespace engine::physics
