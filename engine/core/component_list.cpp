/*
 * Each component's `_listSlots` entry mirrors its index here, so adding, removing and compacting
 * update both sides together.
 */
#include "engine/core/component_list.h"

namespace engine {

void ComponentList::Add(Component& component) {
  component._listSlots[_kind] = static_cast<std::uint32_t>(_items.size());
  _items.push_back(&component);
}

void ComponentList::Remove(Component& component) {
  std::uint32_t& slot = component._listSlots[_kind];
  if (slot == Component::kNoSlot) return;
  _items[slot] = nullptr;
  slot = Component::kNoSlot;
  _holes = true;
}

void ComponentList::Compact() {
  if (!_holes) return;
  std::size_t kept = 0;
  for (Component* c : _items) {
    if (!c) continue;
    // From A, null, C, C moves from slot 2 to 1; a stale slot would misdirect Remove.
    c->_listSlots[_kind] = static_cast<std::uint32_t>(kept);
    _items[kept++] = c;
  }
  _items.resize(kept);
  _holes = false;
}

}  // namespace engine
