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
  std::span<const TrackedPair> pairs() const { return {_current.pairs.data(), _current.count}; }
  const std::vector<ContactEvent>& events() const { return _events; }
  /// Forgets every pair (no events).
  void Clear();

 private:
  /// A pair as it arrived (consecutive points of one pair share one), and its place in line.
  struct Arrival {
    std::uint64_t key;
    std::uint32_t index;  // into _arrived, so that sorting keeps arrival order within a key
  };
  /// Pairs whose storage outlives the steps: the first `count` are in use, the others keep
  /// their room (and stale points) for later steps.
  struct PairList {
    std::vector<TrackedPair> pairs;
    std::size_t count = 0;
    /// The next pair, with only its points left as they were.
    TrackedPair& Append();
    TrackedPair& back() { return pairs[count - 1]; }
    bool empty() const { return count == 0; }
    void swap(PairList& other) noexcept {
      pairs.swap(other.pairs);
      std::swap(count, other.count);
    }
  };

  /// The pair of `a` and `b` (a has the lower serial) as the latest arrival.
  TrackedPair& Arrive(ColliderKey a, ColliderKey b, bool trigger);
  /// Sorts the arrivals by key and merges those of one pair into `_current`.
  void MergeArrivals();
  /// Compares `_current` with `_previous` (both in key order) into `_events`.
  void DeriveEvents();

  PairList _arrived;
  std::vector<Arrival> _order;
  PairList _current;
  PairList _previous;
  std::vector<ContactEvent> _events;
};

}  // namespace engine::physics
