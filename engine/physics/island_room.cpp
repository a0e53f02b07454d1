/*
 * Solves simulation islands in batches and grows Bullet's island lists ahead of play. In a step,
 * Setup comes first, the island manager then calls processIsland for each island, and a last Flush
 * solves what is still gathered. ReserveIslandRoom instead sends one large artificial island
 * through the manager. Both count on Bullet's arrays keeping their capacity when they are resized
 * to zero.
 */
#include "engine/physics/island_room.h"

#include <vector>

namespace engine::physics {

namespace {
/// Takes every island and does nothing with it.
class IgnoreIslands final : public btSimulationIslandManager::IslandCallback {
 public:
  void processIsland(btCollisionObject** /*bodies*/, int /*numBodies*/, btPersistentManifold** /*manifolds*/,
                     int /*numManifolds*/, int /*islandId*/) override {}
};
}  // namespace

int ConstraintIsland(const btTypedConstraint& constraint) {
  const int a = constraint.getRigidBodyA().getIslandTag();
  return a >= 0 ? a : constraint.getRigidBodyB().getIslandTag();
}

void IslandSolver::Reserve(int bodies, int manifolds, int constraints) {
  _bodies.reserve(bodies);
  _manifolds.reserve(manifolds);
  _batchConstraints.reserve(constraints);
}

void IslandSolver::Setup(btConstraintSolver& solver, btContactSolverInfo& info, btTypedConstraint** constraints,
                         int count, btIDebugDraw* debugDrawer, btDispatcher* dispatcher) {
  _solver = &solver;
  _info = &info;
  _constraints = constraints;
  _constraintCount = count;
  _debugDrawer = debugDrawer;
  _dispatcher = dispatcher;
  _bodies.resize(0);
  _manifolds.resize(0);
  _batchConstraints.resize(0);
}

void IslandSolver::processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                 int numManifolds, int islandId) {
  if (islandId < 0) {  // islands not split: everything at once
    _solver->solveGroup(bodies, numBodies, manifolds, numManifolds, _constraints, _constraintCount, *_info,
                        _debugDrawer, _dispatcher);
    return;
  }
  // The island's joints: a run of the sorted list.
  btTypedConstraint** first = nullptr;
  // Because the list is sorted by island, the matches are contiguous and first with count
  // describes them all. Tags 0, 2, 2, 5 and island 2 give index 1 and count 2; in an unsorted list
  // the run would take in joints of other islands.
  int count = 0;
  int i = 0;
  for (; i < _constraintCount; ++i) {
    if (ConstraintIsland(*_constraints[i]) == islandId) {
      first = &_constraints[i];
      break;
    }
  }
  for (; i < _constraintCount; ++i) {
    if (ConstraintIsland(*_constraints[i]) == islandId) ++count;
  }
  // A batch size of 1 or less turns batching off, so the island is solved straight from the
  // manager's arrays.
  if (_info->m_minimumSolverBatchSize <= 1) {
    _solver->solveGroup(bodies, numBodies, manifolds, numManifolds, first, count, *_info, _debugDrawer, _dispatcher);
    return;
  }
  // Copied because the manager reuses its body list for the next island, while the batch may wait.
  for (i = 0; i < numBodies; ++i) _bodies.push_back(bodies[i]);
  for (i = 0; i < numManifolds; ++i) _manifolds.push_back(manifolds[i]);
  for (i = 0; i < count; ++i) _batchConstraints.push_back(first[i]);
  // Joints and manifolds count towards the size, bodies do not. With a limit of 128, 100 manifolds
  // and 28 joints still wait; one more of either solves the batch.
  if (_batchConstraints.size() + _manifolds.size() > _info->m_minimumSolverBatchSize) Flush();
}

void IslandSolver::Flush() {
  // Element 0 of an empty array must not be indexed, so an empty list goes to the solver as null
  // with a count of zero.
  btCollisionObject** bodies = _bodies.size() ? &_bodies[0] : nullptr;
  btPersistentManifold** manifolds = _manifolds.size() ? &_manifolds[0] : nullptr;
  btTypedConstraint** constraints = _batchConstraints.size() ? &_batchConstraints[0] : nullptr;
  _solver->solveGroup(bodies, _bodies.size(), manifolds, _manifolds.size(), constraints, _batchConstraints.size(),
                      *_info, _debugDrawer, _dispatcher);
  _bodies.resize(0);
  _manifolds.resize(0);
  _batchConstraints.resize(0);
}

void ReserveIslandRoom(btSimulationIslandManager& islands, int bodies, int manifolds) {
  // With a single body, i % 1 and (i + 1) % 1 are both 0 and a manifold would join the body to
  // itself.
  if (bodies < 2) bodies = 2;
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = manifolds;
  // No collision detection runs in this world, so no algorithms are needed.
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1;
  btDefaultCollisionConfiguration configuration(info);
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSphereShape shape(0.5f);
  // Declared before the world, which unlinks them from the broadphase when it goes.
  std::vector<btCollisionObject> objects(static_cast<std::size_t>(bodies));
  btCollisionWorld world(&dispatcher, &broadphase, &configuration);
  for (btCollisionObject& o : objects) {
    o.setCollisionShape(&shape);
    o.setCollisionFlags(0);  // moving, so it takes part in islands
    // Group and mask 0 keep the broadphase from pairing the objects, which all overlap at the
    // origin.
    world.addCollisionObject(&o, 0, 0);
  }
  std::vector<btPersistentManifold*> made;
  made.reserve(static_cast<std::size_t>(manifolds));
  for (int i = 0; i < manifolds; ++i) {
    btCollisionObject& a = objects[static_cast<std::size_t>(i % bodies)];
    btCollisionObject& b = objects[static_cast<std::size_t>((i + 1) % bodies)];
    made.push_back(dispatcher.getNewManifold(&a, &b));
  }
  // Numbers the objects and resets the union-find, so it has to come before the unions.
  islands.updateActivationState(&world, &dispatcher);
  for (int i = 1; i < bodies; ++i) islands.getUnionFind().unite(0, i);  // one island of everything
  // Writes the merged island into each object's tag, which building the islands relies on.
  islands.storeIslandActivationState(&world);
  IgnoreIslands ignore;
  islands.buildAndProcessIslands(&dispatcher, &world, &ignore);
  // Released through the separate list, since each release reorders the dispatcher's own.
  for (btPersistentManifold* m : made) dispatcher.releaseManifold(m);
}

}  // namespace engine::physics
