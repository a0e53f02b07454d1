/*
 * Applies the motion prediction to Bullet's broadphase and supplies the empty shape with constant
 * bounds.
 */
#include "engine/physics/broadphase_settings.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

namespace engine::physics {

namespace {
class ShapelessBodyShape final : public btEmptyShape {
 public:
  void getAabb(const btTransform&, btVector3& aabbMin, btVector3& aabbMax) const override {
    // The transform is ignored: wherever the body goes, its box spans y from -1000 to -999.99.
    aabbMin = btVector3(0.0f, -1000.0f, 0.0f);
    aabbMax = btVector3(0.01f, -999.99f, 0.01f);
  }
};
}  // namespace

void ConfigureBroadphase(btDbvtBroadphase& broadphase) { broadphase.m_prediction = kBoundsPrediction; }

std::unique_ptr<btEmptyShape> MakeShapelessBodyShape() { return std::make_unique<ShapelessBodyShape>(); }

}  // namespace engine::physics
