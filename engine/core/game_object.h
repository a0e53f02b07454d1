#pragma once
/// A scene object: name, tag, layer, activation, a place in the hierarchy, a Transform and
/// the components it owns. Created and destroyed only through its World.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/tag_id.h"
#include "engine/core/transform.h"
#include "engine/core/type_key.h"

namespace engine {

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  /// The tag's interned id in this World (Tags): compare these where tags are compared often.
  TagId tagId() const { return _tagId; }
  bool CompareTag(TagId tag) const { return _tagId == tag; }
  /// Layer index 0..31, used by the physics layer matrix.
  int layer() const { return _layer; }
  void SetLayer(int layer);

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  /// Activates or deactivates this object; OnEnable/OnDisable run at once on the subtree.
  /// Deactivation drops the routines of the affected components.
  void SetActive(bool active);
  /// True once Destroy was requested (the object lives until the end of the frame).
  bool destroyPending() const { return _destroyPending; }

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  GameObject* parent() const { return _parent; }
  /// Re-parents (nullptr: to the root); keeps the world pose when `worldPositionStays`.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  const std::vector<GameObject*>& children() const { return _children; }
  /// Room for `count` children: attaching up to that many allocates nothing (an object that
  /// children come and go under during play, such as a ball holder's container).
  void ReserveChildren(std::size_t count) { _children.reserve(count); }
  bool IsChildOf(const GameObject& ancestor) const;
  /// Direct child with this name, or nullptr.
  GameObject* FindChild(std::string_view name) const;
  /// Descendant at a '/'-separated path of names ("Body/Detection/InRange"), or nullptr.
  GameObject* FindPath(std::string_view path) const;

  /// Adds a T built from `args`; Awake/OnEnable run at once (after the BuildScope when one is open).
  template <class T, class... A>
  T& AddComponent(A&&... args);
  /// Adds a T built from `args` and calls `init(T&)` on it before Awake/OnEnable, so designer
  /// fields are in place when the component first looks at them, inside a BuildScope or not.
  /// In `init` the component knows its object (gameObject(), transform(), world()) but is not
  /// registered yet (Refs to it read null, it receives nothing). If `init` throws, the
  /// component is discarded and the exception goes to the caller.
  template <class T, class Init, class... A>
  T& AddComponentWith(Init&& init, A&&... args);
  /// The first live T in add order, or nullptr. The latest answers are remembered (forgotten
  /// whenever a component is added or destroyed), so asking again for the same type is a
  /// lookup, not a search.
  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  /// First T on this object or its descendants (depth first); inactive ones only on request.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  /// First T on this object or its ancestors.
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
  /// The components whose types declare a trigger or collision callback, in the order they
  /// were added: physics delivers contacts to these only.
  const std::vector<Component*>& contactListeners() const { return _contactListeners; }

  /// Calls exposed operation `name` on every component of this object that has one.
  /// Returns how many were called.
  int SendMessage(std::string_view name, const MessageArg& arg = {});

 private:
  friend class World;
  explicit GameObject(std::string name) : _name(std::move(name)), _transform(*this) {}
  /// Binds a new component to this object before it is attached.
  void Bind(Component& component, std::uint8_t frameCallbacks, bool hearsContacts);
  Component& Attach(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);
  /// Drops the remembered GetComponent answers (the components changed).
  void ForgetLookups() const { _lookups = {}; }

  /// A remembered GetComponent answer: the type asked for (its key) and the T* found, or null.
  struct Lookup {
    const void* type = nullptr;
    void* found = nullptr;
  };

  std::string _name;
  std::string _tag = "Untagged";
  TagId _tagId = 0;  // "Untagged" is always 0
  int _layer = 0;
  std::uint64_t _sequence = 0;  // creation order within the World
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyPending = false;
  GameObject* _parent = nullptr;
  std::vector<GameObject*> _children;
  std::vector<std::unique_ptr<Component>> _components;
  std::vector<Component*> _contactListeners;
  mutable std::array<Lookup, 2> _lookups{};
  mutable std::uint8_t _nextLookup = 0;
  Transform _transform;
};

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto component = std::make_unique<T>(std::forward<A>(args)...);
  T& ref = *component;
  Bind(ref, Component::FrameCallbacksOf<T>(), Component::HearsContactsOf<T>());
  Attach(std::move(component));
  return ref;
}

template <class T, class Init, class... A>
T& GameObject::AddComponentWith(Init&& init, A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  static_assert(std::is_invocable_v<Init&, T&>, "init is called as init(T&)");
  auto component = std::make_unique<T>(std::forward<A>(args)...);
  T& ref = *component;
  Bind(ref, Component::FrameCallbacksOf<T>(), Component::HearsContactsOf<T>());
  init(ref);
  Attach(std::move(component));
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  const void* key = TypeKey<T>();
  for (const Lookup& lookup : _lookups) {
    if (lookup.type == key) return static_cast<T*>(lookup.found);
  }
  T* found = nullptr;
  for (const auto& c : _components) {
    if (c->_destroyed) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) {
      found = t;
      break;
    }
  }
  _lookups[_nextLookup] = Lookup{key, const_cast<std::remove_const_t<T>*>(found)};
  _nextLookup = static_cast<std::uint8_t>((_nextLookup + 1) % _lookups.size());
  return found;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : _components) {
    if (c->_destroyed) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (GameObject* child : _children) {
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return;
  GetComponents(out);
  for (GameObject* child : _children) child->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->_parent) {
    if (T* found = o->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace engine
