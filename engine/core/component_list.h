#pragma once
/// Components of one World in creation order, with O(1) removal: a removed entry reads null
/// until `Compact`, so a list may be walked by index while callbacks destroy components.
/// Each component remembers its index in every list it joined.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class ComponentList {
 public:
  /// `kind` is the slot the components keep their index in (Component::ListKind).
  explicit ComponentList(std::size_t kind) : _kind(kind) {}

  void Add(Component& component);
  /// Leaves a null entry behind; no-op for a component not in this list.
  void Remove(Component& component);
  /// Drops the null entries, keeping the order.
  void Compact();

  std::size_t size() const { return _items.size(); }
  Component* operator[](std::size_t i) const { return _items[i]; }
  const std::vector<Component*>& items() const { return _items; }
  void Reserve(std::size_t n) { _items.reserve(n); }

 private:
  std::size_t _kind;
  std::vector<Component*> _items;
  bool _holes = false;
};

}  // namespace engine
