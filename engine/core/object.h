#pragma once
/// Identity shared by scene objects and components: a generational id in the World's
/// object table, so that references can detect a destroyed target instead of dangling.

#include <cstdint>
#include <vector>

namespace engine {

class World;

/// Index into the object table plus the generation the slot had when the object was added.
/// A default id (generation 0) never matches a live object.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

/// Base of GameObject and Component.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  World& world() const { return *_world; }
  ObjectId id() const { return _id; }
  /// The table this object lives in (null before it is added).
  const class ObjectTable* table() const { return _table; }

 private:
  friend class World;
  friend class ObjectTable;
  friend class GameObject;
  World* _world = nullptr;
  const ObjectTable* _table = nullptr;
  ObjectId _id;
};

/// Slot table of every live Object of one World. Slots are reused; each reuse bumps the
/// generation so that old ids read as empty.
class ObjectTable {
 public:
  ObjectId Add(Object& object);
  void Remove(const Object& object);
  /// The live object with this id, or nullptr once it has been removed.
  Object* Get(ObjectId id) const {
    if (id.index >= _slots.size()) return nullptr;
    const Slot& slot = _slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  std::size_t liveCount() const { return _slots.size() - _free.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> _slots;
  std::vector<std::uint32_t> _free;
};

}  // namespace engine
