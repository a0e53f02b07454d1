#pragma once
/// Turns the touching points of each physics step into Enter/Stay/Exit events: the pairs of one
/// step, sorted by key, are compared with those of the step before. Knows nothing of Bullet;
/// colliders are named by their registration serial (never reused) and table slot.
/// After warm-up it allocates nothing: its vectors keep their capacity.

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/physics/collision.h"

namespace engine::physics {

/// A collider in the physics tables: its slot and the serial of its registration.
struct ColliderKey {
  int slot = -1;
  std::uint32_t serial = 0;
};

/// One touching pair of a step. `a` has the lower serial; normals point from `b` towards `a`.
struct TrackedPair {
  std::uint64_t key = 0;
  ColliderKey a;
  ColliderKey b;
  bool trigger = false;
  int pointCount = 0;
  std::array<ContactPoint, Collision::kMaxContacts> points{};
};

enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };

/// An event of the latest step; `pair` stays valid until the next BeginStep.
struct ContactEvent {
  ContactPhase phase = ContactPhase::Enter;
  const TrackedPair* pair = nullptr;
};

class ContactTracker {
 public:
  /// A step's pairs in key order (they stay where they arrived).
  class PairView {
   public:
    std::size_t size() const { return _pairs.size(); }
    bool empty() const { return _pairs.empty(); }
    const TrackedPair& operator[](std::size_t i) const { return *_pairs[i]; }

   private:
    friend class ContactTracker;
    explicit PairView(std::span<TrackedPair* const> pairs) : _pairs(pairs) {}
    std::span<TrackedPair* const> _pairs;
  };

  ContactTracker();

  /// Starts a step: this step's pairs become the previous ones.
  void BeginStep();
  /// Adds a touching point between `a` and `b` (any order); `normalTowardsA` points from b to a.
  void AddPoint(ColliderKey a, ColliderKey b, bool trigger, const glm::vec3& point, const glm::vec3& normalTowardsA,
                float separation);
  /// Adds a touching pair without points (a trigger pair decided by a shape test).
  void AddPair(ColliderKey a, ColliderKey b, bool trigger);
  /// Merges the points into pairs and derives the events: Exit (pair gone, or its trigger kind
  /// changed), Enter (new pair, or new kind), Stay (still touching). Events come in key order.
  void Finish();

  /// This step's pairs in key order; valid until the next BeginStep.
  PairView pairs() const { return PairView(_current.sorted); }
  const std::vector<ContactEvent>& events() const { return _events; }
  /// Forgets every pair (no events).
  void Clear();

 private:
  /// The pairs of one step: storage that outlives the steps (the first `count` are in use, the
  /// others keep their room and stale points for later steps) and, once the step is finished,
  /// the pairs in key order.
  struct StepPairs {
    std::vector<TrackedPair> pairs;
    std::size_t count = 0;
    std::vector<TrackedPair*> sorted;
    /// The next pair, with only its points left as they were.
    TrackedPair& Append();
    TrackedPair& back() { return pairs[count - 1]; }
    bool empty() const { return count == 0; }
    void Reset() {
      count = 0;
      sorted.clear();
    }
  };

  /// The pair of `a` and `b` (a has the lower serial) as the latest arrival.
  TrackedPair& Arrive(ColliderKey a, ColliderKey b, bool trigger);
  /// Puts the arrivals in key order; the points of a pair that arrived more than once (several
  /// manifolds) join its first arrival, in arrival order.
  void SortArrivals();
  /// Compares `_current` with `_previous` (both in key order) into `_events`.
  void DeriveEvents();

  StepPairs _current;
  StepPairs _previous;
  std::vector<ContactEvent> _events;
};

}  // namespace engine::physics
