/*
 * Splits the overlapping pairs of a dispatch between exact trigger tests and Bullet's own contact
 * work. dispatchAllCollisionPairs empties the touch list and moves to a new dispatch number, then
 * Bullet's loop hands the pairs to NearCallback. For a trigger pair, NearCallback gets both placed
 * shapes from ShapeOf and lets Overlap decide. A missing shape or an empty answer sends the pair
 * back to Bullet's default callback.
 */
#include "engine/physics/trigger_dispatcher.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/shape_overlap.h"

namespace engine::physics {

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* configuration, int capacity)
    : btCollisionDispatcher(configuration) {
  _touching.reserve(static_cast<std::size_t>(capacity));
  _shapes.reserve(static_cast<std::size_t>(capacity));
  setNearCallback(&TriggerDispatcher::NearCallback);
}

void TriggerDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher) {
  _touching.clear();
  // A new number makes the shapes cached in earlier dispatches stale at once, without visiting
  // them.
  if (++_dispatch == 0) {
    // After 2^32 dispatches: start the marks over.
    for (CachedShape& cached : _shapes) cached.dispatch = 0;
    _dispatch = 1;
  }
  btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
}

const PlacedShape* TriggerDispatcher::ShapeOf(const btCollisionObject& object) {
  const int index = object.getWorldArrayIndex();
  if (index < 0) return nullptr;  // not in a world: never in a pair
  const auto slot = static_cast<std::size_t>(index);
  if (slot >= _shapes.size()) _shapes.resize(slot + 1);  // grows only with the world
  CachedShape& cached = _shapes[slot];
  if (cached.dispatch != _dispatch) {
    // Marked before the result is known, so an object the exact tests do not handle is not
    // converted again in this dispatch.
    cached.dispatch = _dispatch;
    const std::optional<PlacedShape> placed = PlacedShapeOf(object);
    cached.exact = placed.has_value();
    if (placed) cached.shape = *placed;
  }
  return cached.exact ? &cached.shape : nullptr;
}

void TriggerDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
  const auto* first = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* second = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Two solid objects need contact points to push each other apart, so they keep Bullet's path.
  if (first->hasContactResponse() && second->hasContactResponse()) {
    defaultNearCallback(pair, dispatcher, info);
    return;
  }
  auto& self = static_cast<TriggerDispatcher&>(dispatcher);
  const PlacedShape* a = self.ShapeOf(*first);
  const PlacedShape* b = a ? self.ShapeOf(*second) : nullptr;
  const std::optional<bool> touching = b ? Overlap(*a, *b) : std::nullopt;
  if (!touching) {
    defaultNearCallback(pair, dispatcher, info);
    return;
  }
  // The algorithm lives in memory handed out by the dispatcher, so it is destroyed by hand before
  // that memory goes back, and the null keeps Bullet from using it again. This comes before the
  // touch check, so a pair that no longer touches drops its algorithm too.
  if (pair.m_algorithm) {
    // Made while the pair was still solid: its manifold would keep reporting old points.
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
  }
  // Unlike Bullet, the test runs while both sides sleep too: unmoved shapes give the same answer.
  if (!*touching || !first->checkCollideWith(second) || !second->checkCollideWith(first)) return;
  self._touching.push_back(Touch{first, second});
}

}  // namespace engine::physics
