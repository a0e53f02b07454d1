#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <utility>

namespace engine::physics {

namespace {
constexpr std::size_t kInitialCapacity = 256;

std::uint64_t PairKey(std::uint32_t low, std::uint32_t high) {
  return (static_cast<std::uint64_t>(low) << 32) | static_cast<std::uint64_t>(high);
}
}  // namespace

ContactTracker::ContactTracker() {
  _arrived.pairs.reserve(kInitialCapacity);
  _order.reserve(kInitialCapacity);
  _current.pairs.reserve(kInitialCapacity);
  _previous.pairs.reserve(kInitialCapacity);
  _events.reserve(2 * kInitialCapacity);
}

TrackedPair& ContactTracker::PairList::Append() {
  if (count == pairs.size()) pairs.emplace_back();
  return pairs[count++];
}

void ContactTracker::BeginStep() {
  _previous.swap(_current);
  _current.count = 0;
  _arrived.count = 0;
  _order.clear();
  _events.clear();
}

TrackedPair& ContactTracker::Arrive(ColliderKey a, ColliderKey b, bool trigger) {
  const std::uint64_t key = PairKey(a.serial, b.serial);
  if (_arrived.empty() || _arrived.back().key != key) {
    _order.push_back(Arrival{key, static_cast<std::uint32_t>(_arrived.count)});
    TrackedPair& pair = _arrived.Append();
    pair.key = key;
    pair.a = a;
    pair.b = b;
    pair.trigger = trigger;
    pair.pointCount = 0;
  }
  return _arrived.back();
}

void ContactTracker::AddPoint(ColliderKey a, ColliderKey b, bool trigger, const glm::vec3& point,
                              const glm::vec3& normalTowardsA, float separation) {
  glm::vec3 normal = normalTowardsA;
  if (b.serial < a.serial) {
    std::swap(a, b);
    normal = -normal;
  }
  TrackedPair& pair = Arrive(a, b, trigger);
  if (pair.pointCount < Collision::kMaxContacts)
    pair.points[pair.pointCount++] = ContactPoint{point, normal, separation};
}

void ContactTracker::AddPair(ColliderKey a, ColliderKey b, bool trigger) {
  if (b.serial < a.serial) std::swap(a, b);
  Arrive(a, b, trigger);
}

void ContactTracker::Finish() {
  // Pairs that arrived one each and in key order are this step's pairs as they stand.
  const bool inOrder = std::adjacent_find(_order.begin(), _order.end(), [](const Arrival& l, const Arrival& r) {
                         return l.key >= r.key;
                       }) == _order.end();
  if (inOrder) {
    _current.swap(_arrived);
  } else {
    MergeArrivals();
  }
  DeriveEvents();
}

void ContactTracker::MergeArrivals() {
  // Points of one pair that arrived apart (several manifolds) merge in arrival order.
  std::sort(_order.begin(), _order.end(),
            [](const Arrival& l, const Arrival& r) { return l.key != r.key ? l.key < r.key : l.index < r.index; });
  for (const Arrival& arrival : _order) {
    const TrackedPair& from = _arrived.pairs[arrival.index];
    const bool samePair = !_current.empty() && _current.back().key == arrival.key;
    TrackedPair& pair = samePair ? _current.back() : _current.Append();
    if (!samePair) {
      pair.key = from.key;
      pair.a = from.a;
      pair.b = from.b;
      pair.trigger = from.trigger;
      pair.pointCount = 0;
    }
    for (int i = 0; i < from.pointCount && pair.pointCount < Collision::kMaxContacts; ++i) {
      pair.points[static_cast<std::size_t>(pair.pointCount++)] = from.points[static_cast<std::size_t>(i)];
    }
  }
}

void ContactTracker::DeriveEvents() {
  const std::span<TrackedPair> previous(_previous.pairs.data(), _previous.count);
  const std::span<TrackedPair> current(_current.pairs.data(), _current.count);
  std::size_t p = 0;
  std::size_t c = 0;
  while (p < previous.size() || c < current.size()) {
    if (c == current.size() || (p < previous.size() && previous[p].key < current[c].key)) {
      _events.push_back({ContactPhase::Exit, &previous[p++]});
    } else if (p == previous.size() || current[c].key < previous[p].key) {
      _events.push_back({ContactPhase::Enter, &current[c++]});
    } else if (previous[p].trigger != current[c].trigger) {
      _events.push_back({ContactPhase::Exit, &previous[p++]});
      _events.push_back({ContactPhase::Enter, &current[c++]});
    } else {
      _events.push_back({ContactPhase::Stay, &current[c++]});
      ++p;
    }
  }
}

void ContactTracker::Clear() {
  _arrived.count = 0;
  _order.clear();
  _current.count = 0;
  _previous.count = 0;
  _events.clear();
}

}  // namespace engine::physics
