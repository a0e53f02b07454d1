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
  _raw.reserve(kInitialCapacity);
  _current.reserve(kInitialCapacity);
  _previous.reserve(kInitialCapacity);
  _events.reserve(2 * kInitialCapacity);
}

void ContactTracker::BeginStep() {
  _previous.swap(_current);
  _current.clear();
  _raw.clear();
  _events.clear();
}

void ContactTracker::AddPoint(ColliderKey a, ColliderKey b, bool trigger, const glm::vec3& point,
                              const glm::vec3& normalTowardsA, float separation) {
  glm::vec3 normal = normalTowardsA;
  if (b.serial < a.serial) {
    std::swap(a, b);
    normal = -normal;
  }
  _raw.push_back(RawPoint{PairKey(a.serial, b.serial), static_cast<std::uint32_t>(_raw.size()), a, b, trigger,
                          ContactPoint{point, normal, separation}});
}

void ContactTracker::Finish() {
  std::sort(_raw.begin(), _raw.end(),
            [](const RawPoint& l, const RawPoint& r) { return l.key != r.key ? l.key < r.key : l.order < r.order; });
  for (const RawPoint& raw : _raw) {
    if (_current.empty() || _current.back().key != raw.key) {
      TrackedPair& pair = _current.emplace_back();
      pair.key = raw.key;
      pair.a = raw.a;
      pair.b = raw.b;
      pair.trigger = raw.trigger;
    }
    TrackedPair& pair = _current.back();
    if (pair.pointCount < Collision::kMaxContacts) pair.points[pair.pointCount++] = raw.point;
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
  _raw.clear();
  _current.clear();
  _previous.clear();
  _events.clear();
}

}  // namespace engine::physics
