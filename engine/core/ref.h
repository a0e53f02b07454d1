#pragma once
/// `Ref<T>`: a non-owning generational handle to a GameObject or Component. It reads as
/// null once its target has been destroyed, so it can be kept across frames safely.
/// A Ref must not outlive the World its target lived in.

#include <cstddef>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* object) {        // NOLINT(google-explicit-constructor)
    if (object) Bind(*object);
  }
  Ref(T& object) { Bind(object); }  // NOLINT(google-explicit-constructor)
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {  // NOLINT(google-explicit-constructor)
    if (U* target = other.Get()) Bind(*target);
  }

  /// The target, or nullptr when unset or destroyed.
  T* Get() const {
    if (!_table) return nullptr;
    Object* object = _table->Get(_id);
    return object ? static_cast<T*>(object) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }

  /// Same target slot (both may be stale).
  bool operator==(const Ref& other) const { return _table == other._table && _id == other._id; }
  bool operator==(const T* object) const { return Get() == object; }
  ObjectId id() const { return _id; }

 private:
  void Bind(T& object) {
    const Object& base = object;
    _table = base.table();
    _id = base.id();
  }
  const ObjectTable* _table = nullptr;
  ObjectId _id;
};

}  // namespace engine
