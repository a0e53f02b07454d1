/*
 * Counts heap allocations by replacing operator new and, outside AddressSanitizer builds, the C
 * allocation functions. Each replacement passes the requested size to RecordAllocation, then takes
 * memory straight from the underlying allocator. RecordAllocation advances a process-wide total
 * while an AllocationCounter is alive, and a counter reports the difference between two readings
 * of it. Counters form a chain from innermost outward and must be destroyed in reverse order of
 * creation, because each destructor puts its outer counter back as the head.
 */
#include "engine/testing/alloc_counter.h"
#include "engine/testing/alloc_stacks.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SHURIKEN_COUNT_MALLOC 0
#else
#define SHURIKEN_COUNT_MALLOC 1
#endif

#if SHURIKEN_COUNT_MALLOC
// glibc's own entry points: the replacements below forward to them.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}
#endif

namespace engine::testing {
namespace {
// Never reset: counters only compare two readings, and allocations from every thread add to it.
std::atomic<long> totalAllocations{0};
std::atomic<AllocationCounter*> innermost{nullptr};
std::atomic<bool> anyCounter{false};
}  // namespace

static void* RawAllocate(std::size_t size) {
#if SHURIKEN_COUNT_MALLOC
  // A zero-byte new must still yield a non-null pointer, and null is how the callers recognise
  // failure. Calling malloc here instead would enter the replacement below and count the request
  // twice.
  return __libc_malloc(size == 0 ? 1 : size);
#else
  return std::malloc(size == 0 ? 1 : size);
#endif
}

static void* RawAllocateAligned(std::size_t size, std::size_t alignment) {
  // posix_memalign rejects an alignment below the pointer size, so on a 64-bit platform a request
  // for 4 becomes 8.
  if (alignment < sizeof(void*)) alignment = sizeof(void*);
#if SHURIKEN_COUNT_MALLOC
  return __libc_memalign(alignment, size == 0 ? 1 : size);
#else
  void* p = nullptr;
  return posix_memalign(&p, alignment, size == 0 ? 1 : size) == 0 ? p : nullptr;
#endif
}

static void RawFree(void* pointer) {
#if SHURIKEN_COUNT_MALLOC
  __libc_free(pointer);
#else
  std::free(pointer);
#endif
}

// Code here runs inside malloc, so an allocation added to it would re-enter this function.
void RecordAllocation(std::size_t size) {
  RecordStack(size);
  if (!anyCounter.load(std::memory_order_relaxed)) return;
  // fetch_add returns the total before this allocation: a counter with _start 10 recognises its
  // first allocation by index 10, while one created after it starts at 11.
  const long index = totalAllocations.fetch_add(1, std::memory_order_relaxed);
  for (AllocationCounter* c = innermost.load(std::memory_order_acquire); c; c = c->_outer) {
    if (c->_stopped < 0 && index == c->_start && c->_firstSize == 0) c->_firstSize = size;
  }
}

AllocationCounter::AllocationCounter()
    : _start(totalAllocations.load(std::memory_order_relaxed)), _outer(innermost.load(std::memory_order_relaxed)) {
  // Release pairs with the acquire load in RecordAllocation, so a thread that finds this counter
  // also sees its _start and _outer.
  innermost.store(this, std::memory_order_release);
  anyCounter.store(true, std::memory_order_relaxed);
}

AllocationCounter::~AllocationCounter() {
  Stop();
  innermost.store(_outer, std::memory_order_release);
  // Only the outermost counter has no _outer; clearing the flag earlier would stop the counting
  // for counters still alive.
  if (!_outer) anyCounter.store(false, std::memory_order_relaxed);
}

long AllocationCounter::count() const {
  // A negative _stopped means still running. With _start 10 and _stopped 13 the result stays 3
  // even if an enclosing counter keeps the total growing.
  const long end = _stopped >= 0 ? _stopped : totalAllocations.load(std::memory_order_relaxed);
  return end - _start;
}

void AllocationCounter::Stop() {
  if (_stopped < 0) _stopped = totalAllocations.load(std::memory_order_relaxed);
}

bool CountsMalloc() { return SHURIKEN_COUNT_MALLOC != 0; }

void* CountedAllocate(std::size_t size) {
  RecordAllocation(size);
  return RawAllocate(size);
}

void CountedFree(void* pointer) { RawFree(pointer); }

}  // namespace engine::testing

// The replacements. Out of line, so that a compiler never pairs a visible free() with a
// new-expression and elides the pair.
namespace {

void* CountedNew(std::size_t size) {
  engine::testing::RecordAllocation(size);
  if (void* p = engine::testing::RawAllocate(size)) return p;
  throw std::bad_alloc();
}

void* CountedNewAligned(std::size_t size, std::align_val_t alignment) {
  engine::testing::RecordAllocation(size);
  if (void* p = engine::testing::RawAllocateAligned(size, static_cast<std::size_t>(alignment))) return p;
  throw std::bad_alloc();
}

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) { return CountedNew(size); }
[[gnu::noinline]] void* operator new[](std::size_t size) { return CountedNew(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  engine::testing::RecordAllocation(size);
  return engine::testing::RawAllocate(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  engine::testing::RecordAllocation(size);
  return engine::testing::RawAllocate(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t alignment) {
  return CountedNewAligned(size, alignment);
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t alignment) {
  return CountedNewAligned(size, alignment);
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  engine::testing::RecordAllocation(size);
  return engine::testing::RawAllocateAligned(size, static_cast<std::size_t>(alignment));
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  engine::testing::RecordAllocation(size);
  return engine::testing::RawAllocateAligned(size, static_cast<std::size_t>(alignment));
}
// Releases are not counted. Every form can ignore size and alignment because the one raw free
// accepts plain and aligned blocks alike.
[[gnu::noinline]] void operator delete(void* p) noexcept { engine::testing::RawFree(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { engine::testing::RawFree(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { engine::testing::RawFree(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { engine::testing::RawFree(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { engine::testing::RawFree(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { engine::testing::RawFree(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { engine::testing::RawFree(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { engine::testing::RawFree(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { engine::testing::RawFree(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  engine::testing::RawFree(p);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  engine::testing::RawFree(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  engine::testing::RawFree(p);
}

#if SHURIKEN_COUNT_MALLOC
// The C allocation functions, counted and forwarded to glibc.
extern "C" {
void* malloc(std::size_t size) {
  engine::testing::RecordAllocation(size);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  engine::testing::RecordAllocation(count * size);
  // Both factors are forwarded so that glibc can detect an overflowing product and return null.
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
  // Counts as a new allocation even when the block shrinks or stays in place.
  engine::testing::RecordAllocation(size);
  return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  engine::testing::RecordAllocation(size);
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  engine::testing::RecordAllocation(size);
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  // A power of two shares no bit with its predecessor: 16 & 15 is 0, but 24 & 23 is 16, so 24 is
  // rejected before anything is counted.
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  engine::testing::RecordAllocation(size);
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif
