/*
 * Gives each live object a slot, reusing the most recently freed index before the vector grows.
 */
#include <cassert>

#include "engine/core/object.h"

namespace engine {

ObjectId ObjectTable::Add(Object& object) {
  std::uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(_slots.size());
    _slots.emplace_back();
  }
  _slots[index].object = &object;
  object._id = ObjectId{index, _slots[index].generation};
  object._table = this;
  return object._id;
}

void ObjectTable::Remove(const Object& object) {
  const ObjectId id = object.id();
  assert(Get(id) == &object);
  Slot& slot = _slots[id.index];
  slot.object = nullptr;
  // On wraparound generation 0 is skipped, because a default ObjectId carries it and must match no
  // slot.
  if (++slot.generation == 0) slot.generation = 1;
  _free.push_back(id.index);
}

}  // namespace engine
