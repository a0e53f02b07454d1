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
  _arrived.reserve(kInitialCapacity);
  _order.reserve(kInitialCapacity);
  _current.reserve(kInitialCapacity);
  _previous.reserve(kInitialCapacity);
  _events.reserve(2 * kInitialCapacity);
}

void ContactTracker::BeginStep() {
  _previous.swap(_current);
  _current.clear();
  _arrived.clear();
  _order.clear();
  _events.clear();
}

TrackedPair& ContactTracker::Arrive(ColliderKey a, ColliderKey b, bool trigger) {
  const std::uint64_t key = PairKey(a.serial, b.serial);
  if (_arrived.empty() || _arrived.back().key != key) {
    _order.push_back(Arrival{key, static_cast<std::uint32_t>(_arrived.size())});
    TrackedPair& pair = _arrived.emplace_back();
    pair.key = key;
    pair.a = a;
    pair.b = b;
    pair.trigger = trigger;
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
  // Points of one pair that arrived apart (several manifolds) merge in arrival order.
  std::sort(_order.begin(), _order.end(),
            [](const Arrival& l, const Arrival& r) { return l.key != r.key ? l.key < r.key : l.index < r.index; });
  for (const Arrival& arrival : _order) {
    const TrackedPair& from = _arrived[arrival.index];
    if (_current.empty() || _current.back().key != arrival.key) {
      _current.push_back(from);
      continue;
    }
    TrackedPair& pair = _current.back();
    for (int i = 0; i < from.pointCount && pair.pointCount < Collision::kMaxContacts; ++i) {
      pair.points[pair.pointCount++] = from.points[i];
    }
  }

  std::size_t p = 0;
  std::size_t c = 0;
  while (p < _previous.size() || c < _current.size()) {
    if (c == _current.size() || (p < _previous.size() && _previous[p].key < _current[c].key)) {
      _events.push_back({ContactPhase::Exit, &_previous[p++]});
    } else if (p == _previous.size() || _current[c].key < _previous[p].key) {
      _events.push_back({ContactPhase::Enter, &_current[c++]});
    } else if (_previous[p].trigger != _current[c].trigger) {
      _events.push_back({ContactPhase::Exit, &_previous[p++]});
      _events.push_back({ContactPhase::Enter, &_current[c++]});
    } else {
      _events.push_back({ContactPhase::Stay, &_current[c++]});
      ++p;
    }
  }
}

void ContactTracker::Clear() {
  _arrived.clear();
  _order.clear();
  _current.clear();
  _previous.clear();
  _events.clear();
}

}  // namespace engine::physics
