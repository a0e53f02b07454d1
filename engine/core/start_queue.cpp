/*
 * Keeps waiting components sorted by creation sequence. Add inserts into that order, and MergeBack
 * closes a Run by joining the entries that must wait longer with those queued while it ran.
 */
#include "engine/core/start_queue.h"

#include <algorithm>
#include <iterator>

namespace engine {

void StartQueue::Add(Component& component) {
  if (component._startQueued || component._started) return;
  component._startQueued = true;
  const Entry entry{component._sequence, Ref<Component>(component)};
  // A component newer than all queued ones is appended without a search.
  if (_queue.empty() || _queue.back().sequence < entry.sequence) {
    _queue.push_back(entry);
    return;
  }
  // Enabled again after being dropped: back to its place in creation order.
  auto at = std::upper_bound(_queue.begin(), _queue.end(), entry.sequence,
                             [](std::uint64_t sequence, const Entry& e) { return sequence < e.sequence; });
  _queue.insert(at, entry);
}

void StartQueue::MergeBack(std::size_t kept) {
  _batch.resize(kept);
  if (_queue.empty()) {
    _queue.swap(_batch);
  } else {
    _merged.clear();
    std::merge(_batch.begin(), _batch.end(), _queue.begin(), _queue.end(), std::back_inserter(_merged),
               [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; });
    // Swapping instead of copying lets the vectors keep their capacity for later runs.
    _queue.swap(_merged);
  }
  _batch.clear();
}

}  // namespace engine
