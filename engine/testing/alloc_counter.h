#pragma once
/// Heap allocation counting for zero-allocation tests and benchmarks.
///
/// Linking `engine_testing_alloc` replaces every global `operator new` form and the C
/// allocation functions (`malloc`, `calloc`, `realloc`, `aligned_alloc`, `posix_memalign`,
/// `memalign`), so a program links it only when it wants allocations counted. Under
/// AddressSanitizer the C functions belong to the sanitizer and only `operator new` is counted.
/// Bullet's allocator is counted once `HookBulletAllocator()` (engine_testing_physics) ran.

#include <cstddef>

namespace engine::testing {

/// Counts every allocation on any thread from construction until `Stop()` or destruction.
/// Counters nest: an allocation is counted by every live counter.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  /// Allocations seen so far (frozen once stopped).
  long count() const;
  /// Size in bytes of the first allocation seen (0 when none).
  std::size_t firstSize() const { return _firstSize; }
  void Stop();

 private:
  friend void RecordAllocation(std::size_t size);
  long _start;
  long _stopped = -1;
  std::size_t _firstSize = 0;
  AllocationCounter* _outer;
};

/// True when the C allocation functions are counted too (false under AddressSanitizer).
bool CountsMalloc();

/// Allocation entry points for other allocators routed through the counter (Bullet's hook).
void* CountedAllocate(std::size_t size);
void CountedFree(void* pointer);

/// Records one allocation of `size` bytes with every live counter.
void RecordAllocation(std::size_t size);

}  // namespace engine::testing
