// Ray and overlap queries against the colliders in physics.

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

namespace {
// An unbounded ray stops this far away (metres); Bullet needs an end point.
constexpr float kFarRay = 1.0e5f;

/// Objects parked or otherwise out of pairs are out of queries too.
bool LiveObject(const btBroadphaseProxy* proxy) {
  // Parked objects keep their proxy in Bullet's broadphase, so rays and probes still reach them
  // there. This flag is what takes them out, before any shape is tested.
  return (static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex3() & PairFlags::kLive) != 0;
}

// Both callbacks judge a collider by this one function, whether it is a standalone object or one
// child of a body's compound shape.
bool Accepts(const ColliderSlot& s, LayerMask mask, TriggerQuery triggers) {
  // In physics: its own live object, or a part of its body's Bullet shape.
  if (!s.enabled || !s.collider.Get() || (!s.live && s.member < 0)) return false;
  if (s.trigger && triggers == TriggerQuery::Ignore) return false;
  // Layer 3 with mask 0b1010 shifts down to 0b1, so it is accepted; layer 2 gives 0b10, whose
  // lowest bit is 0. The `& 31u` keeps the shift count between 0 and 31.
  return ((mask >> (static_cast<unsigned>(s.layer) & 31u)) & 1u) != 0;
}

class NearestRay final : public btCollisionWorld::RayResultCallback {
 public:
  NearestRay(const PhysicsScene& scene, LayerMask mask, TriggerQuery triggers)
      : _scene(scene), _mask(mask), _triggers(triggers) {}

  // Stays -1 until a hit is accepted, which is how Raycast tells a miss.
  int slot = -1;
  btVector3 normal{0, 0, 0};

  // Rejecting a standalone collider here saves its narrow-phase test. A body has no collider slot
  // in user index 1, and its children may differ in layer, so it has to pass at this point.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!LiveObject(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const int standalone = object->getUserIndex();
    // Bodies are judged per collider in addSingleResult.
    return standalone < 0 || Accepts(_scene.colliderSlot(standalone), _mask, _triggers);
  }

  // A rejected hit returns the current closest fraction, so it does not shorten the ray. With an
  // ignored trigger at 0.2 and a wall at 0.5, the fraction stays 1 after the trigger and the wall
  // is still found.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a compound shape Bullet reports the child index in m_triangleIndex. Without shape info
    // the child is -1, which ColliderSlotOf still resolves when the body has a single solid
    // collider.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const int hit = _scene.ColliderSlotOf(*result.m_collisionObject, child);
    if (hit < 0 || !Accepts(_scene.colliderSlot(hit), _mask, _triggers)) return m_closestHitFraction;
    // On equal fractions the hit reported first is kept.
    if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    slot = hit;
    // A local normal needs only the rotation of the object's transform; the translation must not
    // be applied to a direction.
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
  }

 private:
  const PhysicsScene& _scene;
  LayerMask _mask;
  TriggerQuery _triggers;
};

class SphereOverlap final : public btCollisionWorld::ContactResultCallback {
 public:
  SphereOverlap(const PhysicsScene& scene, const btCollisionObject& probe, LayerMask mask, TriggerQuery triggers,
                std::vector<int>& found)
      : _scene(scene), _probe(probe), _mask(mask), _triggers(triggers), _found(found) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == &_probe || !LiveObject(proxy)) return false;
    const int standalone = object->getUserIndex();
    return standalone < 0 || Accepts(_scene.colliderSlot(standalone), _mask, _triggers);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int /*part0*/, int index0,
                           const btCollisionObjectWrapper* wrap1, int /*part1*/, int index1) override {
    // Bullet can also report points that are still apart, with a positive distance. Exact
    // touching, at distance 0, counts as overlap.
    if (point.getDistance() > 0.0f) return 0.0f;
    // Bullet may hand over the two objects in either order, so the probe's side is looked up
    // first. The child index has to come from the same side as the other object.
    const bool probeFirst = wrap0->getCollisionObject() == &_probe;
    const btCollisionObject& other = *(probeFirst ? wrap1 : wrap0)->getCollisionObject();
    const int hit = _scene.ColliderSlotOf(other, probeFirst ? index1 : index0);
    if (hit < 0 || !Accepts(_scene.colliderSlot(hit), _mask, _triggers)) return 0.0f;
    // One collider can produce several contact points, but its slot may be listed only once.
    if (std::find(_found.begin(), _found.end(), hit) == _found.end()) _found.push_back(hit);
    return 0.0f;
  }

 private:
  const PhysicsScene& _scene;
  const btCollisionObject& _probe;
  LayerMask _mask;
  TriggerQuery _triggers;
  std::vector<int>& _found;
};
}  // namespace

std::optional<RaycastHit> PhysicsScene::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                LayerMask layerMask, TriggerQuery triggers) {
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // The negated comparisons also reject NaN, which fails every ordering test. An infinite
  // maxDistance passes here and is replaced by kFarRay below.
  if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return std::nullopt;
  // Must run before the ray is cast, or Bullet would test poses and structure from before the
  // latest changes.
  SyncForQuery();
  const float reach = std::isfinite(maxDistance) ? maxDistance : kFarRay;
  const glm::vec3 unit = direction / length;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + unit * reach);
  NearestRay callback(*this, layerMask, triggers);
  _dynamics->rayTest(from, to, callback);
  if (callback.slot < 0) return std::nullopt;

  const ColliderSlot& s = _colliders[static_cast<std::size_t>(callback.slot)];
  RaycastHit hit;
  hit.collider = s.collider.Get();
  hit.rigidbody = s.body >= 0 ? _bodies[static_cast<std::size_t>(s.body)].rigidbody.Get() : nullptr;
  // The fraction runs along the whole ray, so a reach of 20 and a fraction of 0.25 give a distance
  // of 5. The length of `direction` has no effect, because the ray was built from the unit vector.
  hit.distance = callback.m_closestHitFraction * reach;
  hit.point = origin + unit * hit.distance;
  hit.normal = ToGlm(callback.normal.normalized());
  return hit;
}

std::size_t PhysicsScene::OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask,
                                        std::vector<Collider*>& out, TriggerQuery triggers) {
  // Cleared before the radius check, so a rejected call leaves no results of an earlier query
  // behind.
  out.clear();
  // Zero is a valid radius; negative, NaN and infinite ones find nothing.
  if (!(radius >= 0.0f) || !std::isfinite(radius)) return 0;
  SyncForQuery();
  // The probe is shared by all calls and keeps its last radius and pose, so both have to be set
  // before contactTest.
  _probeShape->setUnscaledRadius(radius);
  btTransform pose;
  pose.setIdentity();
  pose.setOrigin(ToBullet(center));
  _probe->setWorldTransform(pose);
  _scratch.clear();
  SphereOverlap callback(*this, *_probe, layerMask, triggers, _scratch);
  _dynamics->contactTest(_probe.get(), callback);
  // Registration order.
  std::sort(_scratch.begin(), _scratch.end(), [this](int l, int r) {
    // Slot numbers are reused and say nothing about age, so the serial decides. Slot 0 with serial
    // 7 comes after slot 3 with serial 4.
    return _colliders[static_cast<std::size_t>(l)].serial < _colliders[static_cast<std::size_t>(r)].serial;
  });
  for (int slot : _scratch) out.push_back(_colliders[static_cast<std::size_t>(slot)].collider.Get());
  return out.size();
}

}  // namespace engine::physics
