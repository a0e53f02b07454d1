#pragma once
/// Bullet's collision dispatcher, except that it decides trigger pairs with exact shape tests
/// (shape_overlap.h) instead of contact algorithms: a pair where either object has no contact
/// response and both shapes are spheres, capsules, boxes or planes gets no algorithm and no
/// manifold; when the shapes touch it is listed in `touchingTriggers()` for that step. Every
/// other pair (solid pairs, compounds) goes through Bullet as usual. Uses Bullet's per-dispatcher
/// near callback, never a process-wide one.
///
/// A trigger only needs to know whether the shapes touch; GJK and EPA work out penetration depth
/// and contact points for the same answer, which dominated the cost of a step with many zones.
/// Usable by any Bullet world (the engine's and the benchmark's raw one).
///
/// Each object's placed shape is worked out once per dispatch, however many trigger pairs it is
/// part of (objects keep their poses while pairs are dispatched).

#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include "engine/physics/shape_overlap.h"

namespace engine::physics {

class TriggerDispatcher : public btCollisionDispatcher {
 public:
  /// Two objects of a touching trigger pair, in the order of Bullet's pair.
  struct Touch {
    const btCollisionObject* first;
    const btCollisionObject* second;
  };

  /// `capacity`: touching trigger pairs per step, and objects in the world, that fit without
  /// growing a list.
  TriggerDispatcher(btCollisionConfiguration* configuration, int capacity);

  /// Trigger pairs whose shapes touched in the latest dispatch, in Bullet's pair order.
  const std::vector<Touch>& touchingTriggers() const { return _touching; }

  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;

 private:
  /// An object's placed shape as of this dispatch (by its index in the world).
  struct CachedShape {
    std::uint32_t dispatch = 0;  // the dispatch it was worked out in; 0: never
    bool exact = false;          // a shape the exact tests handle
    PlacedShape shape;
  };

  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  /// `object`'s placed shape in this dispatch, or nullptr when the exact tests do not handle it.
  const PlacedShape* ShapeOf(const btCollisionObject& object);

  std::vector<Touch> _touching;
  std::vector<CachedShape> _shapes;
  std::uint32_t _dispatch = 0;
};

}  // namespace engine::physics
