#pragma once
/// `Event<Args...>`: a multicast event. Listeners are added and removed by identity
/// (owner object + member function, or owner + key for callables) and are called
/// synchronously in the order they were added. A raise walks a snapshot: a listener
/// removed during a raise is not called afterwards, one added during a raise is called
/// from the next raise.
///
/// Safety rules:
/// - A listener whose owner is a scene object (a Component, usually) is tied to that owner's
///   life: once the owner is destroyed the listener is skipped and dropped, so forgetting to
///   unsubscribe never calls freed memory. The owner must already belong to its World when it
///   subscribes (Awake, OnEnable or later), and the Event must not be raised after that World
///   is gone.
/// - Every listener receives the raised values unmoved: a by-value argument is copied per
///   listener, a reference argument is passed through.
/// - A listener that throws does not end the raise. When its owner is a Component the error is
///   reported through the owner's World ("<name> listener of <object> (<type>) failed: ...")
///   and counted; otherwise the first such error is rethrown to the raiser once every listener
///   has run.
/// - An Event without listeners allocates nothing; raising never allocates.

#include <cstddef>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

namespace detail {
/// Reports `error`, thrown by a listener of event `eventName` owned by `owner`, through the
/// owner's World. Returns false when `owner` is not a Component (nothing reported).
bool ReportListenerError(const Object& owner, const char* eventName, const std::exception_ptr& error);
}  // namespace detail

template <class... Args>
class Event {
  static_assert((!std::is_rvalue_reference_v<Args> && ...),
                "every listener gets the same values: rvalue reference arguments cannot be shared");

 public:
  /// `name` (a string literal) appears in the log line of a failing listener.
  explicit Event(const char* name = "event") : _name(name) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) = default;
  Event& operator=(Event&&) = default;

  /// Adds `owner->method` (duplicates are allowed and called once per add, as usual).
  template <class T, class U>
  void Add(T* owner, void (U::*method)(Args...)) {
    static_assert(std::is_base_of_v<U, T>, "method must belong to the owner's type");
    Listener listener = MethodListener(static_cast<U*>(owner), method);
    Track(listener, owner);
    _listeners.push_back(std::move(listener));
  }

  /// Removes the first listener added with the same owner and method; no-op when absent.
  template <class T, class U>
  void Remove(T* owner, void (U::*method)(Args...)) {
    const Listener probe = MethodListener(static_cast<U*>(owner), method);
    RemoveWhere([&](const Listener& l) { return SameMethod(l, probe); });
  }

  /// Adds a callable identified by `key` (any address the caller owns, usually `this`). When
  /// `key` is a scene object the callable lives only as long as that object.
  template <class T>
  void Add(T* key, std::function<void(Args...)> callable) {
    Listener listener;
    listener.owner = key;
    listener.function = std::make_unique<std::function<void(Args...)>>(std::move(callable));
    Function* target = listener.function.get();
    std::memcpy(listener.method, &target, sizeof(target));
    listener.call = &CallFunction;
    Track(listener, key);
    _listeners.push_back(std::move(listener));
  }

  /// Removes the first callable added with `key`.
  void Remove(const void* key) {
    RemoveWhere([&](const Listener& l) { return l.owner == key && l.call == &CallFunction; });
  }

  /// Removes every listener (methods and callables) of `owner`.
  void RemoveAll(const void* owner) {
    for (Listener& l : _listeners) {
      if (l.owner == owner) Kill(l);
    }
    Compact();
  }

  void Clear() {
    for (Listener& l : _listeners) Kill(l);
    Compact();
  }

  /// Calls every listener present when the raise began, in add order.
  void Raise(Args... args) {
    const std::size_t count = _listeners.size();
    ++_raising;
    struct Guard {
      Event* self;
      ~Guard() {
        if (--self->_raising == 0 && self->_dead > 0) self->Compact();
      }
    } guard{this};
    std::exception_ptr unreported;
    for (std::size_t i = 0; i < count; ++i) {
      Listener& l = _listeners[i];
      if (l.dead) continue;
      if (!OwnerAlive(l)) {
        Kill(l);
        continue;
      }
      // The listener may add listeners (moving the list) or remove itself while it runs: `l`
      // is not touched after the call starts, and the thunks read `method` before calling.
      const Object* object = l.object;
      try {
        l.call(l.owner, l.method, args...);
      } catch (...) {
        if (!(object && detail::ReportListenerError(*object, _name, std::current_exception())) && !unreported) {
          unreported = std::current_exception();
        }
      }
    }
    if (unreported) std::rethrow_exception(unreported);
  }

  /// Room for `count` listeners: adding up to that many allocates nothing (an event whose
  /// listeners change hands during play, such as a zone the human's controller takes over).
  void Reserve(std::size_t count) { _listeners.reserve(count); }

  /// Listeners that a raise would call now.
  std::size_t size() const {
    std::size_t n = 0;
    for (const Listener& l : _listeners) n += Live(l) ? 1 : 0;
    return n;
  }
  bool empty() const { return size() == 0; }
  const char* name() const { return _name; }

  /// True when `owner->method` is currently a listener.
  template <class T, class U>
  bool Contains(T* owner, void (U::*method)(Args...)) const {
    const Listener probe = MethodListener(static_cast<U*>(owner), method);
    for (const Listener& l : _listeners) {
      if (Live(l) && SameMethod(l, probe)) return true;
    }
    return false;
  }

 private:
  // Itanium ABI member function pointers are two words; keep room for one more.
  static constexpr std::size_t kMethodBytes = 3 * sizeof(void*);
  using Thunk = void (*)(const void* owner, const unsigned char* method, Args&... args);
  using Function = std::function<void(Args...)>;

  struct Listener {
    const void* owner = nullptr;
    // Set when the owner is a scene object: its table slot tells whether it still lives.
    const Object* object = nullptr;
    const ObjectTable* table = nullptr;
    ObjectId id;
    // A member function pointer, or for callables the address of `function`.
    alignas(void*) unsigned char method[kMethodBytes] = {};
    Thunk call = nullptr;
    // Kept on the heap so that it stays put while it runs, whatever happens to the list.
    std::unique_ptr<Function> function;
    bool dead = false;
  };

  template <class U>
  static Listener MethodListener(U* owner, void (U::*method)(Args...)) {
    static_assert(sizeof(method) <= kMethodBytes, "member function pointer too large");
    Listener l;
    l.owner = owner;
    std::memcpy(l.method, &method, sizeof(method));
    l.call = &CallMethod<U>;
    return l;
  }

  template <class T>
  static void Track(Listener& l, T* owner) {
    if constexpr (std::is_base_of_v<Object, T>) {
      const Object* object = owner;
      if (object && object->table()) {
        l.object = object;
        l.table = object->table();
        l.id = object->id();
      }
    }
  }

  static bool SameMethod(const Listener& l, const Listener& probe) {
    return l.owner == probe.owner && l.call == probe.call && std::memcmp(l.method, probe.method, kMethodBytes) == 0;
  }

  static bool OwnerAlive(const Listener& l) { return !l.object || l.table->Get(l.id) == l.object; }
  static bool Live(const Listener& l) { return !l.dead && OwnerAlive(l); }

  template <class U>
  static void CallMethod(const void* owner, const unsigned char* bytes, Args&... args) {
    void (U::*method)(Args...);
    std::memcpy(&method, bytes, sizeof(method));
    (static_cast<U*>(const_cast<void*>(owner))->*method)(args...);
  }

  static void CallFunction(const void* /*owner*/, const unsigned char* bytes, Args&... args) {
    Function* function;
    std::memcpy(&function, bytes, sizeof(function));
    if (*function) (*function)(args...);
  }

  void Kill(Listener& l) {
    if (l.dead) return;
    l.dead = true;
    ++_dead;
  }

  // Removes the first live listener matching `pred`; listeners of destroyed owners never match
  // (their address may now belong to a new object).
  template <class Pred>
  void RemoveWhere(Pred pred) {
    for (Listener& l : _listeners) {
      if (l.dead) continue;
      if (!OwnerAlive(l)) {
        Kill(l);
      } else if (pred(l)) {
        Kill(l);
        break;
      }
    }
    Compact();
  }

  // Dead entries are erased only when no raise is walking the list.
  void Compact() {
    if (_raising > 0 || _dead == 0) return;
    std::erase_if(_listeners, [](const Listener& l) { return l.dead; });
    _dead = 0;
  }

  std::vector<Listener> _listeners;
  const char* _name;
  std::size_t _dead = 0;
  int _raising = 0;
};

}  // namespace engine
