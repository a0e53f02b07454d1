#pragma once
/// Room for Bullet's per-step island lists (internal to engine/physics), so that an island larger
/// than any before does not grow an array in the middle of play.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace engine::physics {

/// Hands each simulation island to the constraint solver, gathering small islands into batches
/// as Bullet's own dynamics world does (same batches, same order), with its batch lists
/// reserved up front.
class IslandSolver final : public btSimulationIslandManager::IslandCallback {
 public:
  /// Room for `bodies` moving bodies, `manifolds` contact manifolds and `constraints` joints in
  /// one step.
  void Reserve(int bodies, int manifolds, int constraints);

  /// Starts a step: `constraints` (sorted by island, `count` of them) stay owned by the caller.
  void Setup(btConstraintSolver& solver, btContactSolverInfo& info, btTypedConstraint** constraints, int count,
             btIDebugDraw* debugDrawer, btDispatcher* dispatcher);
  void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                     int islandId) override;
  /// Solves the batch gathered so far.
  void Flush();

 private:
  btConstraintSolver* _solver = nullptr;
  btContactSolverInfo* _info = nullptr;
  btTypedConstraint** _constraints = nullptr;
  int _constraintCount = 0;
  btIDebugDraw* _debugDrawer = nullptr;
  btDispatcher* _dispatcher = nullptr;
  btAlignedObjectArray<btCollisionObject*> _bodies;
  btAlignedObjectArray<btPersistentManifold*> _manifolds;
  btAlignedObjectArray<btTypedConstraint*> _batchConstraints;
};

/// The island of a joint: that of its first body unless that one is static (-1), then the other's.
int ConstraintIsland(const btTypedConstraint& constraint);

/// Grows the island manager's own lists (the bodies of one island, the manifolds of a step) to
/// hold `bodies` bodies in one island and `manifolds` manifolds, by building those islands once
/// over a throwaway world of placeholder objects. Leaves nothing behind but the room; allocates.
void ReserveIslandRoom(btSimulationIslandManager& islands, int bodies, int manifolds);

}  // namespace engine::physics
