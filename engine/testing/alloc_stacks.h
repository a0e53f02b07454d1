#pragma once
/// Call stacks of heap allocations, for finding where frames that should allocate nothing do.
/// Part of `engine_testing_alloc`: it sees every allocation the counting allocator sees.

#include <cstddef>
#include <string>
#include <vector>

namespace engine::testing {

/// Called by the counting allocator for every allocation it sees.
void RecordStack(std::size_t size);

/// Records the call stack of every allocation on any thread while recording (between `Resume()`
/// and `Pause()`; it starts paused). One recorder may exist at a time (a second one throws
/// std::logic_error). Allocations with the same stack are one site; once `maxSites` sites exist,
/// allocations at new sites are only counted in `unrecorded()`. The recorder allocates nothing
/// while it records.
class AllocationStacks {
 public:
  static constexpr int kDepth = 24;

  struct Site {
    /// Return addresses, innermost first (the allocator's own frames left out).
    std::vector<void*> frames;
    long count = 0;
    std::size_t bytes = 0;
  };

  explicit AllocationStacks(std::size_t maxSites = 512);
  ~AllocationStacks();
  AllocationStacks(const AllocationStacks&) = delete;
  AllocationStacks& operator=(const AllocationStacks&) = delete;

  void Resume();
  void Pause();
  /// Forgets what was recorded since the last `Resume()` (a frame that turned out not to be one
  /// of interest). Exact for up to `kJournal` allocations since then; beyond that the excess
  /// stays at its sites and `exact()` turns false.
  void DiscardSinceResume();
  static constexpr std::size_t kJournal = 1 << 16;
  bool exact() const { return _exact; }

  /// Allocations recorded (at a site or unrecorded).
  long count() const;
  long unrecorded() const;
  /// The sites seen, most allocations first.
  std::vector<Site> Sites() const;
  /// The `top` busiest sites, each with up to `frames` frames as "function at file:line" when
  /// addr2line is installed, else as module+offset.
  std::string Report(std::size_t top = 10, int frames = 12) const;

 private:
  struct Slot;
  friend void RecordStack(std::size_t size);
  Slot* _slots;
  std::size_t _maxSites;
  std::size_t _used = 0;
  long _count = 0;
  long _unrecorded = 0;
  /// Since the last Resume(): the slot of each allocation (-1 when unrecorded) and its size.
  struct Entry {
    long slot;
    std::size_t size;
  };
  Entry* _journal;
  std::size_t _journalUsed = 0;
  long _journalLost = 0;
  bool _exact = true;
};

}  // namespace engine::testing
