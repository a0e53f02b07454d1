/*
 * Runs coroutines through a table of reusable records, each addressed by an index and a
 * generation. Start fills a record and resumes the coroutine up to its first wait; that wait calls
 * SetWait, which notes what the routine waits for, and a later Resume pass finds the record due
 * and continues it. Drop ends a routine and frees its index for the next Start. Each pass first
 * collects indices in the shared _due list and only then resumes them, because a resumed routine
 * may start or stop others; entries are therefore checked again before use.
 */
#include "engine/routines/scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Float frame deltas summed in double drift by a few ulps; a wait that is due "now" must not slip a frame.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

RoutineScheduler::RoutineScheduler(World& world) : _world(world) {
  _blocks.push_back(std::make_unique<RoutineRecord[]>(kReservedRecords));
  _capacity = kReservedRecords;
  // An index sits at most once in _free and in _due, so with all three vectors reserved to the
  // record capacity, pushing to them does not reallocate until NewRecord adds a block.
  _records.reserve(_capacity);
  _free.reserve(_capacity);
  _due.reserve(_capacity);
}

// Doubles the capacity when full. With 256 records in use, the next call adds a block of 256 that
// starts at index 256, and index 300 is then slot 44 of it. Existing blocks stay where they are,
// so the record pointers held by promises and by a Resume in progress remain valid.
RoutineRecord& RoutineScheduler::NewRecord() {
  if (_records.size() == _capacity) {
    _blocks.push_back(std::make_unique<RoutineRecord[]>(_capacity));
    _blockStart = _capacity;
    _capacity *= 2;
    _records.reserve(_capacity);
    _free.reserve(_capacity);
    _due.reserve(_capacity);
  }
  RoutineRecord* record = &_blocks.back()[_records.size() - _blockStart];
  _records.push_back(record);
  return *record;
}

RoutineScheduler::~RoutineScheduler() {
  // Destroying the root is enough: an awaited child Routine lives in its parent's frame, and its
  // destructor destroys the child's frame in turn.
  for (RoutineRecord* record : _records) {
    if (record->active && record->root) record->root.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  std::uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(_records.size());
    NewRecord();
  }
  RoutineRecord& record = *_records[index];
  record.scheduler = this;
  record.owner = &owner;
  record.root = routine.Release();
  record.current = record.root;
  // SetWait reaches the record through the promise, so this must be set before the first resume.
  // Child routines copy the pointer from their parent when awaited.
  record.root.promise().record = &record;
  record.kind = WaitKind::None;
  record.predicate = nullptr;
  record.active = true;
  record.running = false;
  record.stopRequested = false;
  ++_activeCount;
  // The handle is built before Resume because a routine that ends at once is dropped, which raises
  // the generation. IsRunning then fails for it and the caller gets an invalid handle.
  const RoutineHandle handle{index, record.generation};
  Resume(index);
  return IsRunning(handle) ? handle : RoutineHandle{};
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle.valid() || handle.index >= _records.size()) return false;
  const RoutineRecord& record = *_records[handle.index];
  // A routine that was told to stop while running already counts as not running, although its
  // record stays active until it suspends or ends.
  return record.active && !record.stopRequested && record.generation == handle.generation;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  RoutineRecord& record = *_records[handle.index];
  // A coroutine may only be destroyed while suspended, so one that stops itself, directly or
  // through code it calls, is just marked here and Resume drops it once control returns.
  if (record.running) {
    record.stopRequested = true;  // dropped as soon as it suspends
  } else {
    Drop(handle.index);
  }
}

void RoutineScheduler::StopAll(const Component& owner) {
  if (_activeCount == 0) return;
  // The size is read again on each turn, and records are reached by index, because Drop runs
  // destructors of the routine's locals, which may start routines and grow _records.
  for (std::uint32_t i = 0; i < _records.size(); ++i) {
    RoutineRecord& record = *_records[i];
    if (!record.active || record.owner != &owner) continue;
    if (record.running) {
      record.stopRequested = true;
    } else {
      Drop(i);
    }
  }
}

std::size_t RoutineScheduler::CountOwnedBy(const Component& owner) const {
  std::size_t n = 0;
  for (const RoutineRecord* record : _records) {
    if (record->active && !record->stopRequested && record->owner == &owner) ++n;
  }
  return n;
}

void RoutineScheduler::SetWait(RoutineRecord& record, Routine::Handle current, WaitKind kind, double seconds,
                               std::function<bool()> until) {
  const Time& time = _world.time();
  // The innermost coroutine is the one to continue, which may be a child; root stays the outermost
  // one and decides when the whole routine is done.
  record.current = current;
  record.kind = kind;
  record.waitFrame = time.frameCount();
  record.waitStep = time.fixedStepCount();
  record.waitOrder = ++_waitOrder;
  record.waitInEndPhase = _inEndPhase;
  record.predicate = std::move(until);
  // Waiting 0.5 s at scaled time 10.0 gives 10.5. The two kinds read different clocks, so their
  // deadlines are not comparable with each other.
  if (kind == WaitKind::Seconds) record.until = time.time() + seconds;
  if (kind == WaitKind::Realtime) record.until = time.realtimeSinceStartup() + seconds;
}

bool RoutineScheduler::OwnerLost(const RoutineRecord& record) { return record.owner && record.owner->destroyPending(); }

bool RoutineScheduler::Due(const RoutineRecord& record) const {
  const Time& time = _world.time();
  // Even a wait of zero seconds needs a later frame, so a loop around such a wait runs once per
  // frame instead of spinning inside one pass.
  const bool laterFrame = time.frameCount() > record.waitFrame;
  switch (record.kind) {
    case WaitKind::Seconds:
      return laterFrame && time.time() + kTimeTolerance >= record.until;
    case WaitKind::Realtime:
      return laterFrame && time.realtimeSinceStartup() + kTimeTolerance >= record.until;
    case WaitKind::NextFrame:
      return laterFrame;
    default:  // condition waits are checked by ResumeFrame, which guards the predicate
      return false;
  }
}

void RoutineScheduler::Resume(std::uint32_t index) {
  RoutineRecord& record = *_records[index];
  // Checked here as well as in ResumeFrame, since the fixed and end-of-frame passes do not look at
  // the owner themselves.
  if (OwnerLost(record)) {
    Drop(index);
    return;
  }
  // Cleared so that the value after resume() tells what happened: an engine wait sets a new kind
  // through SetWait, while None on an unfinished routine means it suspended on something no pass
  // would ever resume.
  record.kind = WaitKind::None;
  record.running = true;
  record.current.resume();
  record.running = false;
  // A finished child hands control straight to its parent within the same resume() call, so only
  // the root's end matters here.
  if (record.root.done()) {
    // Error, owner and stop flag are copied first, because Drop clears the record and destroys the
    // frame that holds the exception. An error from a routine already told to stop is not
    // reported.
    std::exception_ptr error = record.root.promise().exception;
    Component* owner = record.owner;
    const bool stopped = record.stopRequested;
    Drop(index);
    if (error && !stopped) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        _world.ReportError(owner, "routine", e.what());
      } catch (...) {
        _world.ReportError(owner, "routine", "unknown exception");
      }
    }
    return;
  }
  if (record.stopRequested) {
    Drop(index);
    return;
  }
  if (record.kind == WaitKind::None) {
    _world.ReportError(record.owner, "routine", "suspended on something that is not an engine wait");
    Drop(index);
  }
}

void RoutineScheduler::Drop(std::uint32_t index) {
  RoutineRecord& record = *_records[index];
  if (!record.active) return;
  // The record is cleared and its index freed before the frame is destroyed at the end.
  // Destructors of the routine's locals may call back into the scheduler, and they then find this
  // routine gone and its slot ready for reuse.
  Routine::Handle root = record.root;
  record.active = false;
  record.stopRequested = false;
  record.owner = nullptr;
  record.root = {};
  record.current = {};
  record.predicate = nullptr;
  record.kind = WaitKind::None;
  // Makes old handles stale: a handle with generation 1 no longer matches once the slot holds 2.
  // Zero is skipped on wrap-around because it is the generation of a default handle.
  if (++record.generation == 0) record.generation = 1;
  --_activeCount;
  _free.push_back(index);
  if (root) root.destroy();
}

void RoutineScheduler::ResumeFixed() {
  if (_activeCount == 0) return;
  const std::uint64_t step = _world.time().fixedStepCount();
  _due.clear();
  for (std::uint32_t i = 0; i < _records.size(); ++i) {
    const RoutineRecord& r = *_records[i];
    // A wait that began at step count 7 is due once the count reaches 8, so it does not resume
    // within the step that it started in.
    if (r.active && !r.running && r.kind == WaitKind::Fixed && step > r.waitStep) _due.push_back(i);
  }
  for (std::size_t k = 0; k < _due.size(); ++k) {
    const std::uint32_t i = _due[k];
    // An earlier resume may have stopped it, or the slot may have been reused.
    if (_records[i]->active && _records[i]->kind == WaitKind::Fixed) Resume(i);
  }
}

void RoutineScheduler::ResumeFrame() {
  if (_activeCount == 0) return;
  _due.clear();
  for (std::uint32_t i = 0; i < _records.size(); ++i) {
    const RoutineRecord& r = *_records[i];
    if (!r.active || r.running || r.stopRequested) continue;
    if (OwnerLost(r)) {
      Drop(i);
      continue;
    }
    if (r.kind == WaitKind::Until) {
      bool due = false;
      if (_world.time().frameCount() > r.waitFrame) {
        try {
          // An empty predicate counts as true, so such a wait ends on the next frame. One that
          // throws drops its routine, which would otherwise report the same error every frame.
          due = !r.predicate || r.predicate();
        } catch (const std::exception& e) {
          _world.ReportError(r.owner, "routine condition", e.what());
          Drop(i);
          continue;
        }
      }
      if (due) _due.push_back(i);
    } else if (Due(r)) {
      _due.push_back(i);
    }
  }
  // Time waits first, earliest expiry first; then next-frame and condition waits, in wait order.
  std::sort(_due.begin(), _due.end(), [this](std::uint32_t a, std::uint32_t b) {
    const RoutineRecord& x = *_records[a];
    const RoutineRecord& y = *_records[b];
    const bool xt = x.kind == WaitKind::Seconds || x.kind == WaitKind::Realtime;
    const bool yt = y.kind == WaitKind::Seconds || y.kind == WaitKind::Realtime;
    if (xt != yt) return xt;
    if (xt && x.kind == y.kind && x.until != y.until) return x.until < y.until;
    return x.waitOrder < y.waitOrder;
  });
  // Waits begun during this pass get higher numbers. If the counter stands at 40, a routine
  // started now in a freed slot waits with 41 and is left for a later frame.
  const std::uint64_t order = _waitOrder;
  for (std::size_t k = 0; k < _due.size(); ++k) {
    RoutineRecord& r = *_records[_due[k]];
    // Skip routines stopped by an earlier resume and slots reused by a routine started in this pass.
    if (!r.active || r.kind == WaitKind::None || r.waitOrder > order) continue;
    Resume(_due[k]);
  }
}

void RoutineScheduler::ResumeEndOfFrame() {
  if (_activeCount == 0) return;
  const std::uint64_t frame = _world.time().frameCount();
  _inEndPhase = true;
  _due.clear();
  for (std::uint32_t i = 0; i < _records.size(); ++i) {
    const RoutineRecord& r = *_records[i];
    if (!r.active || r.running || r.kind != WaitKind::EndOfFrame) continue;
    // A wait begun earlier in frame 12 resumes at the end of frame 12; one begun inside this pass
    // has waitInEndPhase set and resumes at the end of frame 13. Without the flag, the two could
    // not be told apart by frame number.
    if (r.waitFrame < frame || !r.waitInEndPhase) _due.push_back(i);
  }
  const std::uint64_t order = _waitOrder;
  for (std::size_t k = 0; k < _due.size(); ++k) {
    RoutineRecord& r = *_records[_due[k]];
    if (!r.active || r.kind != WaitKind::EndOfFrame || r.waitOrder > order) continue;
    Resume(_due[k]);
  }
  _inEndPhase = false;
}

}  // namespace engine
