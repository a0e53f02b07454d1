#pragma once
/// Runs the routines of one World. Components start and stop routines through their own
/// StartRoutine/StopRoutine; the World calls the Resume* passes at fixed points of a frame.
/// Records of routines live in blocks that never move; the first block holds
/// `kReservedRecords`, so starting and ending routines allocates nothing until more than that
/// many run at once (coroutine frames come from their own pool, routine.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routines/routine.h"

namespace engine {

class World;
class Component;

struct RoutineRecord {
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  Routine::Handle root;
  Routine::Handle current;  // innermost coroutine, the one to resume
  WaitKind kind = WaitKind::None;
  double until = 0.0;           // Seconds: scaled time; Realtime: real time since startup
  std::uint64_t waitFrame = 0;  // frame at which the wait began
  std::uint64_t waitStep = 0;   // fixed step count at which the wait began
  std::uint64_t waitOrder = 0;  // order in which waits began, for ties
  bool waitInEndPhase = false;  // the wait began during the end-of-frame pass
  std::function<bool()> predicate;
  std::uint32_t generation = 1;
  bool active = false;
  bool running = false;
  bool stopRequested = false;
};

class RoutineScheduler {
 public:
  /// Routines that may run at once before the scheduler allocates more records.
  static constexpr std::size_t kReservedRecords = 256;

  explicit RoutineScheduler(World& world);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs `routine` at once up to its first wait, owned by `owner`. Returns an invalid
  /// handle when the routine is empty or finished without waiting.
  RoutineHandle Start(Component& owner, Routine routine);
  /// Drops one routine; stale or finished handles are ignored.
  void Stop(RoutineHandle handle);
  /// Drops every routine of `owner`.
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t activeCount() const { return _activeCount; }
  std::size_t CountOwnedBy(const Component& owner) const;

  /// Resumes routines waiting for the physics step that just ended.
  void ResumeFixed();
  /// The frame's routine pass: time waits (earliest expiry first), next-frame and until-waits.
  void ResumeFrame();
  /// Resumes end-of-frame waits.
  void ResumeEndOfFrame();

  /// Called from a wait inside a routine.
  void SetWait(RoutineRecord& record, Routine::Handle current, WaitKind kind, double seconds,
               std::function<bool()> until);

 private:
  /// The owner's destroy was asked for: its routines never resume again.
  static bool OwnerLost(const RoutineRecord& record);
  /// Time and next-frame waits only.
  bool Due(const RoutineRecord& record) const;
  void Resume(std::uint32_t index);
  void Drop(std::uint32_t index);
  /// A record for a new index: the next one of the latest block, or the first of a new block
  /// as large as every earlier one together.
  RoutineRecord& NewRecord();

  World& _world;
  std::vector<std::unique_ptr<RoutineRecord[]>> _blocks;
  std::size_t _capacity = 0;             // records in all blocks
  std::size_t _blockStart = 0;           // index of the latest block's first record
  std::vector<RoutineRecord*> _records;  // by index; every one ever used
  std::vector<std::uint32_t> _free;
  std::vector<std::uint32_t> _due;  // scratch, reused every pass
  std::size_t _activeCount = 0;
  std::uint64_t _waitOrder = 0;
  bool _inEndPhase = false;
};

}  // namespace engine
