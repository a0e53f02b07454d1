#pragma once
/// Base of every behaviour attached to a GameObject.
///
/// Lifecycle (driven by the World): Awake once when the component first becomes part of
/// an active object (after the whole build scope when added inside one), OnEnable and
/// OnDisable at once when `enabled` or the object's activation changes, Start before the
/// first FixedUpdate/Update (in creation order, never in the frame the component was
/// created), OnDestroy when destroyed (only for components that were awoken).
/// Update, FixedUpdate and LateUpdate run only for started components that are enabled on
/// active objects, and only for types that override them: whether a type overrides each of
/// the three is decided when it is added, so a component without per-frame work costs
/// nothing per frame. Trigger and collision callbacks reach enabled components on active
/// objects.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/object.h"
#include "engine/routines/routine.h"

namespace engine {

class GameObject;
class Transform;
namespace physics {
class Collider;
struct Collision;
}  // namespace physics

/// Argument of a by-name call (animation events pass an int, a float or a string).
using MessageArg = std::variant<std::monostate, int, float, std::string>;

class Component : public Object {
 public:
  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;
  /// The name of the object this component sits on.
  const std::string& name() const;
  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return _started; }
  bool awoken() const { return _awoken; }
  /// True once Destroy was asked for this component or its object (it still runs until the
  /// end of the frame, but its routines and delayed calls do not).
  bool destroyPending() const { return _destroyPending; }

  // Routines. They belong to this component: destroying it (from the moment Destroy is asked),
  // deactivating its object or disabling it drops them. Starting one on a component in any of
  // those states is refused with a warning.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // By-name calls: a component exposes operations under a name; animation events, SendMessage
  // and Invoke call them.
  void Expose(std::string name, std::function<void()> action);
  void Expose(std::string name, std::function<void(const MessageArg&)> action);
  bool Exposes(std::string_view name) const;
  /// Calls the exposed operation `name`; false when this component has none of that name.
  bool Call(std::string_view name, const MessageArg& arg = {});
  /// Calls exposed operation `name` after `delay` scaled seconds (a routine of this component).
  /// Throws MissingKey when nothing is exposed under that name.
  void Invoke(std::string_view name, float delay);

  /// Demangled type name, for logs.
  std::string typeName() const;

  /// The World's component lists: every component, and one per per-frame callback.
  enum ListKind : std::uint8_t { kAllList, kFixedUpdateList, kUpdateList, kLateUpdateList, kListCount };
  /// Bit `1 << kind` set for each per-frame list a component of type T joins: set when T (or a
  /// base between T and Component) declares that callback. A declaration that cannot be named
  /// here (protected, private, overloaded) is taken as an override: the component then joins
  /// the list, which is always correct, only not free.
  template <class T>
  static constexpr std::uint8_t FrameCallbacksOf();
  /// True when T (or a base between T and Component) declares a trigger or collision callback,
  /// by the same rule: physics delivers contacts only to such components.
  template <class T>
  static constexpr bool HearsContactsOf();

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(physics::Collider& /*other*/) {}
  virtual void OnTriggerStay(physics::Collider& /*other*/) {}
  virtual void OnTriggerExit(physics::Collider& /*other*/) {}
  virtual void OnCollisionEnter(const physics::Collision& /*collision*/) {}
  virtual void OnCollisionExit(const physics::Collision& /*collision*/) {}

 private:
  friend class World;
  friend class GameObject;
  friend class ComponentCalls;
  friend class ComponentList;
  friend class StartQueue;

  static constexpr std::uint32_t kNoSlot = 0xffffffffu;

  struct Exposed {
    std::string name;
    std::function<void(const MessageArg&)> action;
  };

  GameObject* _gameObject = nullptr;
  std::vector<Exposed> _exposed;
  std::uint64_t _createdFrame = 0;
  std::uint64_t _sequence = 0;  // creation order within the World
  std::array<std::uint32_t, kListCount> _listSlots{kNoSlot, kNoSlot, kNoSlot, kNoSlot};
  std::uint8_t _frameCallbacks = 0;
  bool _hearsContacts = true;
  bool _startQueued = false;
  bool _quitDelivered = false;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable delivered without a matching OnDisable
  bool _destroyPending = false;
  bool _destroyed = false;
};

template <class T>
constexpr std::uint8_t Component::FrameCallbacksOf() {
  std::uint8_t mask = 0;
  if constexpr (requires { &T::FixedUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= 1u << kFixedUpdateList;
  } else {
    mask |= 1u << kFixedUpdateList;
  }
  if constexpr (requires { &T::Update; }) {
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= 1u << kUpdateList;
  } else {
    mask |= 1u << kUpdateList;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= 1u << kLateUpdateList;
  } else {
    mask |= 1u << kLateUpdateList;
  }
  return mask;
}

template <class T>
constexpr bool Component::HearsContactsOf() {
  bool hears = false;
  if constexpr (requires { &T::OnTriggerEnter; }) {
    hears |= !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(physics::Collider&)>;
  } else {
    hears = true;
  }
  if constexpr (requires { &T::OnTriggerStay; }) {
    hears |= !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(physics::Collider&)>;
  } else {
    hears = true;
  }
  if constexpr (requires { &T::OnTriggerExit; }) {
    hears |= !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(physics::Collider&)>;
  } else {
    hears = true;
  }
  if constexpr (requires { &T::OnCollisionEnter; }) {
    hears |= !std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const physics::Collision&)>;
  } else {
    hears = true;
  }
  if constexpr (requires { &T::OnCollisionExit; }) {
    hears |= !std::is_same_v<decltype(&T::OnCollisionExit), void (Component::*)(const physics::Collision&)>;
  } else {
    hears = true;
  }
  return hears;
}

}  // namespace engine
