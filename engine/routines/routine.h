#pragma once
/// Routines: C++20 coroutines owned by a component and resumed by the World.
///
///   engine::Routine Blink(Foo& self) { co_await engine::WaitSeconds(0.5f); self.Hide(); }
///   StartRoutine(Blink(*this));
///
/// A started routine runs at once up to its first wait. Waits resume on a later frame
/// (never inside the call that started the wait): scaled seconds, real seconds, the next
/// frame, after the next physics step, at the end of the frame, or when a predicate holds.
/// A routine may `co_await` another Routine, which then runs to completion first.
/// Deactivating the owner's object, disabling the owner, asking for the owner's destroy or
/// StopRoutine drops it; a dropped routine never resumes (its frame is destroyed, running the
/// destructors of its locals).
///
/// Pitfalls: a coroutine keeps its parameters in its frame, but not what they refer to, and
/// it outlives the expression that started it.
/// - A lambda coroutine must not capture: `[this] () -> Routine {...}` stores the captures in
///   the lambda object, which is gone after the first suspension. Write a capture-less lambda
///   or a member/free function and pass what it needs as parameters (`Blink(*this)` above).
/// - A `const T&` (or `std::string_view`, `std::span`) parameter bound to a temporary dangles
///   after the first suspension: `Say(const std::string& text)` called as `Say("hi")` reads a
///   destroyed string. Take such parameters by value.
/// - References to locals of the starter, or to objects that may be destroyed meanwhile, dangle
///   the same way; keep an engine::Ref and test it after each wait.
/// Frames come from a per-thread recycling pool, so starting routines in steady play does not
/// touch the heap (frames larger than 4 KiB do).

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;
struct RoutineRecord;

enum class WaitKind : std::uint8_t { None, Seconds, Realtime, NextFrame, Fixed, EndOfFrame, Until };

class Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;
    std::coroutine_handle<> continuation;  // the awaiting parent routine, if any
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    // Coroutine frames come from a per-thread recycling pool so that steady play does not
    // touch the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : _handle(handle) {}
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(_handle); }
  /// Gives up ownership of the coroutine (the scheduler takes it).
  Handle Release() { return std::exchange(_handle, {}); }

  // Awaiting a routine from another routine runs it as a child.
  bool await_ready() const noexcept { return !_handle || _handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent);
  void await_resume();

 private:
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
};

/// Identifies one started routine; stale handles are ignored by StopRoutine.
struct RoutineHandle {
  std::uint32_t index = UINT32_MAX;
  std::uint32_t generation = 0;
  bool valid() const { return index != UINT32_MAX; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
/// Sets the wait state of the routine that owns `h`; throws if it was not started by a scheduler.
void SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until = {});
}  // namespace detail

/// Waits `seconds` of scaled game time (slow motion stretches it, time scale 0 suspends it).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Seconds, seconds); }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of unscaled (real) time.
struct WaitRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Realtime, seconds); }
  void await_resume() const noexcept {}
};

/// Resumes in the routine phase of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::NextFrame, 0.0); }
  void await_resume() const noexcept {}
};

/// Resumes right after the next physics step.
struct WaitFixed {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Fixed, 0.0); }
  void await_resume() const noexcept {}
};

/// Resumes at the end of the frame (after LateUpdate and rendering); the first resume is
/// at the end of the current frame when the wait starts before it, else of the next.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::EndOfFrame, 0.0); }
  void await_resume() const noexcept {}
};

/// Resumes on the first later frame at which `predicate` returns true (checked once per frame).
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::SetWait(h, WaitKind::Until, 0.0, std::move(predicate)); }
  void await_resume() const noexcept {}
};

}  // namespace engine
