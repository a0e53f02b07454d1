#pragma once
/// Pairs with a compound body shape (several or offset solid colliders on one body) that
/// allocate nothing once warm (internal to engine/physics).
///
/// Bullet's compound algorithm allocates lists of its own (its child algorithms, the child
/// manifolds it refreshes) for every new pair and frees them when the pair ends, and it also
/// serves compound against compound. This pool keeps each compound algorithm when its pair
/// ends and binds it to the next one, so that the pool grows to the most compound pairs alive at
/// once (overlap queries included) and then only reuses. Bullet sees small handles from its own
/// algorithm pool in front of them.

#include <cstddef>
#include <memory>
#include <vector>

class btCollisionDispatcher;
class btCollisionObjectWrapper;
struct btCollisionAlgorithmConstructionInfo;

namespace engine::physics {

class RecycledCompoundAlgorithm;

class CompoundAlgorithmPool {
 public:
  CompoundAlgorithmPool();
  ~CompoundAlgorithmPool();
  CompoundAlgorithmPool(const CompoundAlgorithmPool&) = delete;
  CompoundAlgorithmPool& operator=(const CompoundAlgorithmPool&) = delete;

  /// Makes `dispatcher` build every pair and overlap test with a compound shape through this
  /// pool. The pool must outlive the dispatcher's pairs.
  void Register(btCollisionDispatcher& dispatcher);

  /// Compound algorithms made so far, in use or waiting.
  std::size_t size() const { return _all.size(); }
  /// Compound algorithms bound to a pair now.
  std::size_t inUse() const { return _all.size() - _waiting.size(); }

 private:
  friend class CompoundPairHandle;
  struct CreateFunc;

  RecycledCompoundAlgorithm& Take(const btCollisionAlgorithmConstructionInfo& info,
                                  const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                  bool swapped);
  void Give(RecycledCompoundAlgorithm& algorithm);

  std::unique_ptr<CreateFunc> _direct;   // the compound is body 0
  std::unique_ptr<CreateFunc> _swapped;  // the compound is body 1
  std::vector<std::unique_ptr<RecycledCompoundAlgorithm>> _all;
  std::vector<RecycledCompoundAlgorithm*> _waiting;  // capacity kept at least _all.size()
};

}  // namespace engine::physics
