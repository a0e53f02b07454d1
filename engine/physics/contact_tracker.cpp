/*
 * Keeps the touching pairs of two steps and compares them to produce events. Each step calls
 * BeginStep, then AddPoint and AddPair in any mix, then Finish, which sorts and merges the
 * arrivals before walking both sorted lists. Exit events point into the older step's storage, so
 * both buffers must stay untouched until the next BeginStep.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <utility>

namespace engine::physics {

namespace {
constexpr std::size_t kInitialCapacity = 256;

// With the lower serial in the upper half, keys sort by lower serial first, then by the higher:
// serials 2 and 5 give 0x0000000200000005.
std::uint64_t PairKey(std::uint32_t low, std::uint32_t high) {
  return (static_cast<std::uint64_t>(low) << 32) | static_cast<std::uint64_t>(high);
}
}  // namespace

ContactTracker::ContactTracker() {
  for (StepPairs* step : {&_current, &_previous}) {
    step->pairs.reserve(kInitialCapacity);
    step->sorted.reserve(kInitialCapacity);
  }
  // Each event uses up at least one pair of either step, so two full steps of pairs bound the
  // count.
  _events.reserve(2 * kInitialCapacity);
}

TrackedPair& ContactTracker::StepPairs::Append() {
  if (count == pairs.size()) pairs.emplace_back();
  return pairs[count++];
}

void ContactTracker::BeginStep() {
  // Swapping vectors swaps their buffers, so the sorted pointers stay valid.
  std::swap(_previous, _current);
  _current.Reset();
  _events.clear();
}

TrackedPair& ContactTracker::Arrive(ColliderKey a, ColliderKey b, bool trigger) {
  const std::uint64_t key = PairKey(a.serial, b.serial);
  // Only the latest arrival is compared, which suits points that come in a row. A pair that
  // returns later gets a second entry, merged in SortArrivals.
  if (_current.empty() || _current.back().key != key) {
    TrackedPair& pair = _current.Append();
    pair.key = key;
    pair.a = a;
    pair.b = b;
    pair.trigger = trigger;
    pair.pointCount = 0;
  }
  return _current.back();
}

void ContactTracker::AddPoint(ColliderKey a, ColliderKey b, bool trigger, const glm::vec3& point,
                              const glm::vec3& normalTowardsA, float separation) {
  glm::vec3 normal = normalTowardsA;
  // One order per pair gives one key. Serials 7 and 3 with normal (0, 1, 0) become 3 and 7 with
  // (0, -1, 0).
  if (b.serial < a.serial) {
    std::swap(a, b);
    normal = -normal;
  }
  TrackedPair& pair = Arrive(a, b, trigger);
  // Points past the limit are dropped; the pair itself still counts.
  if (pair.pointCount < Collision::kMaxContacts)
    pair.points[pair.pointCount++] = ContactPoint{point, normal, separation};
}

void ContactTracker::AddPair(ColliderKey a, ColliderKey b, bool trigger) {
  if (b.serial < a.serial) std::swap(a, b);
  Arrive(a, b, trigger);
}

void ContactTracker::Finish() {
  SortArrivals();
  DeriveEvents();
}

void ContactTracker::SortArrivals() {
  std::vector<TrackedPair*>& sorted = _current.sorted;
  // Taken once every pair has arrived: the storage no longer moves.
  sorted.clear();
  for (std::size_t i = 0; i < _current.count; ++i) sorted.push_back(&_current.pairs[i]);
  // Pairs that arrived one each and in key order stand as they are.
  const bool inOrder = std::adjacent_find(sorted.begin(), sorted.end(), [](const TrackedPair* l, const TrackedPair* r) {
                         // Equal neighbours count as out of order too, so that duplicates reach
                         // the merge below.
                         return l->key >= r->key;
                       }) == sorted.end();
  if (inOrder) return;
  // Storage order is arrival order, so address order breaks ties between arrivals of one pair.
  std::sort(sorted.begin(), sorted.end(),
            [](const TrackedPair* l, const TrackedPair* r) { return l->key != r->key ? l->key < r->key : l < r; });
  // Compacts in place, writing never ahead of reading: keys 5, 5, 9 become 5, 9.
  std::size_t kept = 0;
  for (TrackedPair* arrival : sorted) {
    if (kept > 0 && sorted[kept - 1]->key == arrival->key) {
      TrackedPair& pair = *sorted[kept - 1];
      for (int i = 0; i < arrival->pointCount && pair.pointCount < Collision::kMaxContacts; ++i) {
        pair.points[static_cast<std::size_t>(pair.pointCount++)] = arrival->points[static_cast<std::size_t>(i)];
      }
      continue;
    }
    sorted[kept++] = arrival;
  }
  sorted.resize(kept);
}

void ContactTracker::DeriveEvents() {
  const std::vector<TrackedPair*>& previous = _previous.sorted;
  const std::vector<TrackedPair*>& current = _current.sorted;
  std::size_t p = 0;
  std::size_t c = 0;
  while (p < previous.size() || c < current.size()) {
    // Previous keys 3, 5 against current 5, 8 give Exit 3, Stay 5, Enter 8.
    if (c == current.size() || (p < previous.size() && previous[p]->key < current[c]->key)) {
      _events.push_back({ContactPhase::Exit, previous[p++]});
    } else if (p == previous.size() || current[c]->key < previous[p]->key) {
      _events.push_back({ContactPhase::Enter, current[c++]});
    } else if (previous[p]->trigger != current[c]->trigger) {
      _events.push_back({ContactPhase::Exit, previous[p++]});
      _events.push_back({ContactPhase::Enter, current[c++]});
    } else {
      // Stay reports the current record, which has this step's points.
      _events.push_back({ContactPhase::Stay, current[c++]});
      ++p;
    }
  }
}

void ContactTracker::Clear() {
  _current.Reset();
  _previous.Reset();
  _events.clear();
}

}  // namespace engine::physics
