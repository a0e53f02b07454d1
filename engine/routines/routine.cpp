#include "engine/routines/routine.h"

#include <array>
#include <new>

#include "engine/core/error.h"
#include "engine/routines/scheduler.h"

namespace engine {

namespace {

// Recycles coroutine frames by size class (multiples of 64 bytes up to 4 KiB). A class that
// runs dry gets about 4 KiB of frames at once (each its own allocation), so that a new peak of
// routines alive at once in play finds frames made while warming up. Frames are returned to
// the pool of the thread that frees them; each thread's pool is released when the thread ends.
class FramePool {
 public:
  static constexpr std::size_t kGranule = 64;
  static constexpr std::size_t kClasses = 64;
  static constexpr std::size_t kRefillBytes = 4096;

  ~FramePool() {
    for (Node* head : _free) {
      while (head) {
        Node* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  }

  void* Allocate(std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses) return ::operator new(size);
    if (!_free[cls]) Refill(cls);
    Node* node = _free[cls];
    _free[cls] = node->next;
    return node;
  }

  void Release(void* frame, std::size_t size) noexcept {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses) {
      ::operator delete(frame);
      return;
    }
    Node* node = static_cast<Node*>(frame);
    node->next = _free[cls];
    _free[cls] = node;
  }

 private:
  struct Node {
    Node* next;
  };
  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }
  void Refill(std::size_t cls) {
    const std::size_t frameSize = (cls + 1) * kGranule;
    for (std::size_t made = 0; made == 0 || (made + 1) * frameSize <= kRefillBytes; ++made) {
      Node* node = static_cast<Node*>(::operator new(frameSize));
      node->next = _free[cls];
      _free[cls] = node;
    }
  }
  std::array<Node*, kClasses> _free{};
};

FramePool& Pool() {
  thread_local FramePool pool;
  return pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return Pool().Allocate(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { Pool().Release(frame, size); }

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& promise = h.promise();
  if (promise.continuation) {
    if (promise.record) promise.record->current = Handle::from_address(promise.continuation.address());
    return promise.continuation;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
  promise_type& child = _handle.promise();
  child.continuation = parent;
  child.record = parent.promise().record;
  if (child.record) child.record->current = _handle;
  return _handle;
}

void Routine::await_resume() {
  if (_handle && _handle.promise().exception) std::rethrow_exception(_handle.promise().exception);
}

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until) {
  RoutineRecord* record = h.promise().record;
  if (!record || !record->scheduler) throw GameError("a routine waited without being started by a component");
  record->scheduler->SetWait(*record, h, kind, seconds, std::move(until));
}
}  // namespace detail

}  // namespace engine
