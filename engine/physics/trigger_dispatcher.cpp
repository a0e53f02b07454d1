#include "engine/physics/trigger_dispatcher.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/shape_overlap.h"

namespace engine::physics {

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* configuration, int capacity)
    : btCollisionDispatcher(configuration) {
  _touching.reserve(static_cast<std::size_t>(capacity));
  setNearCallback(&TriggerDispatcher::NearCallback);
}

void TriggerDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher) {
  _touching.clear();
  btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
}

void TriggerDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
  const auto* first = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* second = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (first->hasContactResponse() && second->hasContactResponse()) {
    defaultNearCallback(pair, dispatcher, info);
    return;
  }
  const std::optional<PlacedShape> a = PlacedShapeOf(*first);
  const std::optional<PlacedShape> b = a ? PlacedShapeOf(*second) : std::nullopt;
  const std::optional<bool> touching = b ? Overlap(*a, *b) : std::nullopt;
  if (!touching) {
    defaultNearCallback(pair, dispatcher, info);
    return;
  }
  if (pair.m_algorithm) {
    // Made while the pair was still solid: its manifold would keep reporting old points.
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
  }
  // Unlike Bullet, the test runs while both sides sleep too: unmoved shapes give the same answer.
  if (!*touching || !first->checkCollideWith(second) || !second->checkCollideWith(first)) return;
  static_cast<TriggerDispatcher&>(dispatcher)._touching.push_back(Touch{first, second});
}

}  // namespace engine::physics
