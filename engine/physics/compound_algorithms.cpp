/*
 * Gives Bullet a recycled algorithm for each pair that has a compound shape. Bullet calls a create
 * function, which takes an algorithm from the pool and returns a small handle that forwards to it.
 * When the pair ends, Bullet destroys the handle, and its destructor returns the algorithm to the
 * pool with its children freed and its list capacity kept. Register has to run before the
 * dispatcher makes the pairs that are to use the pool.
 */
#include "engine/physics/compound_algorithms.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <new>

namespace engine::physics {

/// Bullet's compound algorithm that can be unbound from its pair and bound to another one, keeping
/// the capacity of its lists.
class RecycledCompoundAlgorithm final : public btCompoundCollisionAlgorithm {
 public:
  RecycledCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                            const btCollisionObjectWrapper* body1, bool swapped)
      : btCompoundCollisionAlgorithm(info, body0, body1, swapped) {}

  /// Set up as Bullet's constructor does, for a new pair.
  void Bind(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
            const btCollisionObjectWrapper* body1, bool swapped) {
    // The constructor runs once per algorithm, so each later pair has its fields overwritten here.
    // They must be set before preallocateChildAlgorithms, which reads the dispatcher, the swap
    // flag and the shared manifold to build the children.
    m_dispatcher = info.m_dispatcher1;
    m_isSwapped = swapped;
    m_sharedManifold = info.m_manifold;
    m_ownsManifold = false;
    const btCollisionObjectWrapper* compound = swapped ? body1 : body0;
    // Bullet compares this number with the shape's own during processing and rebuilds the children
    // when they differ, so one left from the last pair could hide a change of shape.
    m_compoundShapeRevision = static_cast<const btCompoundShape*>(compound->getCollisionShape())->getUpdateRevision();
    preallocateChildAlgorithms(body0, body1);
  }

  /// Frees its child algorithms (and their manifolds) back to the dispatcher's pools.
  void Unbind() {
    // This call destroys the children but leaves their pointers in the list. Resizing to zero
    // drops them and keeps the capacity; otherwise the algorithm's destructor would free them a
    // second time.
    removeChildAlgorithms();
    m_childCollisionAlgorithms.resize(0);
  }
};

/// What Bullet holds for a compound pair: it destroys and frees the handle when the pair ends,
/// and the algorithm behind it goes back to the pool.
class CompoundPairHandle final : public btCollisionAlgorithm {
 public:
  CompoundPairHandle(const btCollisionAlgorithmConstructionInfo& info, CompoundAlgorithmPool& pool,
                     RecycledCompoundAlgorithm& algorithm)
      : btCollisionAlgorithm(info), _pool(pool), _algorithm(algorithm) {}
  ~CompoundPairHandle() override { _pool.Give(_algorithm); }

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    // The bodies go on in Bullet's order: the algorithm finds the compound by the swap flag it was
    // bound with.
    _algorithm.processCollision(body0, body1, info, result);
  }
  btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1, const btDispatcherInfo& info,
                                 btManifoldResult* result) override {
    return _algorithm.calculateTimeOfImpact(body0, body1, info, result);
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override { _algorithm.getAllContactManifolds(manifolds); }

 private:
  CompoundAlgorithmPool& _pool;
  RecycledCompoundAlgorithm& _algorithm;
};

struct CompoundAlgorithmPool::CreateFunc final : btCollisionAlgorithmCreateFunc {
  CreateFunc(CompoundAlgorithmPool& owner, bool compoundSecond) : pool(owner), swapped(compoundSecond) {}

  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1) override {
    RecycledCompoundAlgorithm& algorithm = pool.Take(info, body0, body1, swapped);
    // The handle lives in the dispatcher's memory, which Bullet frees after calling the
    // destructor; the algorithm behind it stays owned by the pool.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundPairHandle));
    return new (memory) CompoundPairHandle(info, pool, algorithm);
  }

  CompoundAlgorithmPool& pool;
  bool swapped;
};

CompoundAlgorithmPool::CompoundAlgorithmPool()
    : _direct(std::make_unique<CreateFunc>(*this, false)), _swapped(std::make_unique<CreateFunc>(*this, true)) {}

// Defined here because the header only declares the types its unique_ptr members delete.
CompoundAlgorithmPool::~CompoundAlgorithmPool() = default;

void CompoundAlgorithmPool::Register(btCollisionDispatcher& dispatcher) {
  for (int other = 0; other < MAX_BROADPHASE_COLLISION_TYPES; ++other) {
    dispatcher.registerCollisionCreateFunc(other, COMPOUND_SHAPE_PROXYTYPE, _swapped.get());
    dispatcher.registerClosestPointsCreateFunc(other, COMPOUND_SHAPE_PROXYTYPE, _swapped.get());
  }
  // Compound against compound too: its children meet the other compound through the pool again.
  for (int other = 0; other < MAX_BROADPHASE_COLLISION_TYPES; ++other) {
    // Both loops write the compound-compound entry and this later one wins, so body 0 is then
    // treated as the compound.
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, other, _direct.get());
    dispatcher.registerClosestPointsCreateFunc(COMPOUND_SHAPE_PROXYTYPE, other, _direct.get());
  }
}

RecycledCompoundAlgorithm& CompoundAlgorithmPool::Take(const btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1, bool swapped) {
  if (_waiting.empty()) {
    // Growing: the only allocation, and binding happens in Bullet's constructor.
    auto algorithm = std::make_unique<RecycledCompoundAlgorithm>(info, body0, body1, swapped);
    // The constructor may have called Take again for children that meet another compound. Those
    // are already in the list by now, so back() is this algorithm.
    _all.push_back(std::move(algorithm));
    // Room for every algorithm to wait at once keeps Give, which runs inside a destructor, from
    // allocating.
    _waiting.reserve(_all.size());
    return *_all.back();
  }
  RecycledCompoundAlgorithm& algorithm = *_waiting.back();
  // Taken off the list before Bind, which can re-enter Take for nested compounds and would
  // otherwise be handed this same algorithm.
  _waiting.pop_back();
  algorithm.Bind(info, body0, body1, swapped);
  return algorithm;
}

void CompoundAlgorithmPool::Give(RecycledCompoundAlgorithm& algorithm) {
  // Needs the dispatcher alive, since the children are freed through it. Children that are pool
  // handles themselves re-enter Give and go onto the waiting list before this one.
  algorithm.Unbind();
  _waiting.push_back(&algorithm);
}

}  // namespace engine::physics
