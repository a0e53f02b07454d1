#pragma once
/// `Event<Args...>`: a multicast event. Listeners are added and removed by identity
/// (owner object + member function, or owner + key for callables) and are called
/// synchronously in the order they were added. A raise walks a snapshot: a listener
/// removed during a raise is not called afterwards, one added during a raise is called
/// from the next raise. Raising never allocates.

#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) = default;
  Event& operator=(Event&&) = default;

  /// Adds `owner->method` (duplicates are allowed and called once per add, as usual).
  template <class T, class U>
  void Add(T* owner, void (U::*method)(Args...)) {
    static_assert(std::is_base_of_v<U, T>, "method must belong to the owner's type");
    Listener listener;
    listener.owner = static_cast<U*>(owner);
    StoreMethod(listener, method);
    listener.call = &CallMethod<U>;
    _listeners.push_back(std::move(listener));
  }

  /// Removes the first listener added with the same owner and method; no-op when absent.
  template <class T, class U>
  void Remove(T* owner, void (U::*method)(Args...)) {
    Listener probe;
    probe.owner = static_cast<U*>(owner);
    StoreMethod(probe, method);
    probe.call = &CallMethod<U>;
    RemoveWhere([&](const Listener& l) {
      return l.owner == probe.owner && l.call == probe.call &&
             std::memcmp(l.method, probe.method, sizeof(l.method)) == 0;
    });
  }

  /// Adds a callable identified by `key` (any address the caller owns, usually `this`).
  void Add(const void* key, std::function<void(Args...)> callable) {
    Listener listener;
    listener.owner = key;
    listener.callable = std::move(callable);
    _listeners.push_back(std::move(listener));
  }

  /// Removes the first callable added with `key`.
  void Remove(const void* key) {
    RemoveWhere([&](const Listener& l) { return l.owner == key && l.call == nullptr; });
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
    for (std::size_t i = 0; i < count; ++i) {
      Listener& l = _listeners[i];
      if (l.dead) continue;
      if (l.call) {
        l.call(l.owner, l.method, args...);
      } else {
        // Elements of a deque stay put while listeners are appended during the call.
        if (l.callable) l.callable(args...);
      }
    }
  }

  std::size_t size() const { return _listeners.size() - _dead; }
  bool empty() const { return size() == 0; }

  /// True when `owner->method` is currently a listener.
  template <class T, class U>
  bool Contains(T* owner, void (U::*method)(Args...)) const {
    Listener probe;
    probe.owner = static_cast<U*>(owner);
    StoreMethod(probe, method);
    for (const Listener& l : _listeners) {
      if (!l.dead && l.owner == probe.owner && l.call == &CallMethod<U> &&
          std::memcmp(l.method, probe.method, sizeof(l.method)) == 0)
        return true;
    }
    return false;
  }

 private:
  // Itanium ABI member function pointers are two words; keep room for one more.
  static constexpr std::size_t kMethodBytes = 3 * sizeof(void*);
  using Thunk = void (*)(const void* owner, const unsigned char* method, Args&... args);

  struct Listener {
    const void* owner = nullptr;
    alignas(void*) unsigned char method[kMethodBytes] = {};
    Thunk call = nullptr;
    std::function<void(Args...)> callable;
    bool dead = false;
  };

  template <class M>
  static void StoreMethod(Listener& l, M method) {
    static_assert(sizeof(M) <= kMethodBytes, "member function pointer too large");
    std::memcpy(l.method, &method, sizeof(M));
  }

  template <class U>
  static void CallMethod(const void* owner, const unsigned char* bytes, Args&... args) {
    void (U::*method)(Args...);
    std::memcpy(&method, bytes, sizeof(method));
    (static_cast<U*>(const_cast<void*>(owner))->*method)(std::forward<Args>(args)...);
  }

  void Kill(Listener& l) {
    if (l.dead) return;
    l.dead = true;
    ++_dead;
  }

  template <class Pred>
  void RemoveWhere(Pred pred) {
    for (Listener& l : _listeners) {
      if (!l.dead && pred(l)) {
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

  std::deque<Listener> _listeners;
  std::size_t _dead = 0;
  int _raising = 0;
};

}  // namespace engine
