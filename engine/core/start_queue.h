#pragma once
/// The components waiting for their Start, in creation order. A component joins when it is
/// enabled on an active object and has not started; it leaves when it starts, when it is
/// found disabled or inactive (it joins again on its next OnEnable) or once destroyed.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class StartQueue {
 public:
  /// Queues `component` unless it is queued or started already.
  void Add(Component& component);

  /// Calls `start(component)` for each queued component that may start in frame `frame`
  /// (awoken, enabled, on an active object, created before this frame), marking it started
  /// first. Components queued by those calls wait for the next Run.
  template <class F>
  void Run(std::uint64_t frame, F&& start);

  bool empty() const { return _queue.empty(); }

 private:
  struct Entry {
    std::uint64_t sequence;
    Ref<Component> component;
  };
  /// Puts the kept entries of the batch back among those queued meanwhile, in creation order.
  void MergeBack(std::size_t kept);

  std::vector<Entry> _queue;
  std::vector<Entry> _batch;
  std::vector<Entry> _merged;
};

template <class F>
void StartQueue::Run(std::uint64_t frame, F&& start) {
  if (_queue.empty()) return;
  _batch.swap(_queue);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _batch.size(); ++i) {
    Component* c = _batch[i].component.Get();
    if (!c || c->_destroyed || c->_started) continue;
    if (!c->_awoken || !c->isActiveAndEnabled()) {
      c->_startQueued = false;
      continue;
    }
    if (c->_createdFrame >= frame) {
      _batch[kept++] = _batch[i];
      continue;
    }
    c->_startQueued = false;
    c->_started = true;
    start(*c);
  }
  MergeBack(kept);
}

}  // namespace engine
