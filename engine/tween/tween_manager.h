#pragma once
/// `TweenManager`: the World's tween system. It advances every tween once per frame in
/// FramePhase::Tweens (after Update and routines, before animators and LateUpdate).
///
/// - Tweens advance by the scaled frame delta (`world.time().deltaTime()`), or the unscaled
///   one with `SetUpdate(true)`; a time scale of 0 freezes scaled tweens only.
/// - A tween created during frame N first moves in frame N+1, so a 1 s tween driven by
///   0.1 s frames lands exactly on its end value in the tenth frame after it was created.
/// - Records are pooled: a killed tween's record is reused by a later one, and running
///   tweens do not allocate. Creating a tween may allocate while the pool grows, and
///   callbacks with large captures may allocate inside std::function.
/// - Callbacks run inside the tween phase (or inside Complete/Kill calls). A callback may
///   create, complete or kill any tween, itself included. An exception thrown by a callback,
///   getter or setter is reported through World::ReportError ("tween <callback>") against
///   the tween's target when it is a component; a failing getter or setter kills its tween
///   without further callbacks.
/// - A tween whose target (or tweened transform's object) has been destroyed is killed
///   silently before it would write anything.
/// - Sequences (sequence.h) are tweens too: they share the pool, the handle and these rules.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/world.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace engine {
class Transform;
}

namespace engine::tween {

namespace detail {
enum class Channel : std::uint8_t;
struct TweenRecord;
struct TweenAccess;
}  // namespace detail

class TweenManager final : public System {
 public:
  using FloatGetter = std::function<float()>;
  using FloatSetter = std::function<void(float)>;
  using Vec3Getter = std::function<glm::vec3()>;
  using Vec3Setter = std::function<void(const glm::vec3&)>;

  explicit TweenManager(World& world);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  void OnPhase(FramePhase phase) override;

  /// Tweens any float from `getter()` (read when the tween starts) to `endValue` over
  /// `duration` seconds (>= 0, finite; else ArgumentOutOfRange). Set a target with SetTarget
  /// when the getter or setter refers to an object that may be destroyed.
  Tween To(FloatGetter getter, FloatSetter setter, float endValue, float duration);
  Tween To(Vec3Getter getter, Vec3Setter setter, const glm::vec3& endValue, float duration);
  /// An empty sequence (see sequence.h); fill it before the next frame.
  Sequence NewSequence();

  /// Kills every tween whose target is `target` (sent to its end first when `complete`).
  /// Returns how many were killed.
  int Kill(const Object& target, bool complete = false);
  /// Same for tweens on the transform's object.
  int Kill(const Transform& target, bool complete = false);
  /// Completes every finite tween whose target is `target`; returns how many completed.
  int Complete(const Object& target);
  int Complete(const Transform& target);
  /// Pauses or resumes every tween whose target is `target`; returns how many changed.
  int Pause(const Object& target);
  int Play(const Object& target);
  /// Kills every tween; returns how many were killed.
  int KillAll(bool complete = false);
  /// Whether any live tween has `target` as its target (tweens nested in sequences included).
  bool IsTweening(const Object& target) const;

  /// Live tweens (playing, paused or complete without auto-kill).
  std::size_t activeCount() const { return _activeCount; }
  /// Records allocated so far (live plus reusable).
  std::size_t poolSize() const { return _records.size(); }
  World& world() const { return _world; }

 private:
  friend class Tween;
  friend class Sequence;
  friend struct detail::TweenAccess;
  using Record = detail::TweenRecord;
  using Callback = std::function<void()> Record::*;

  /// Defers the reuse of killed records until no tween code is running.
  class Busy {
   public:
    explicit Busy(TweenManager& manager) : _manager(manager) { ++_manager._depth; }
    ~Busy() {
      if (--_manager._depth == 0) _manager.ReleaseKilled();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    TweenManager& _manager;
  };

  Tween Create(detail::Channel channel, float duration, Record*& record);
  Record* Find(std::uint32_t index, std::uint32_t generation) const;
  Tween HandleOf(std::uint32_t index) const;

  bool TargetsAlive(const Record& record) const;
  void Advance(Record& record, double delta);
  bool Startup(Record& record);
  void Render(Record& record);
  bool Write(Record& record, std::int64_t loop, float t);
  void Finish(Record& record);
  void CompleteRecord(Record& record);
  void RestartRecord(Record& record);
  void ApplyFrom(Record& record, bool relative);
  void KillRecord(Record& record, bool notify);
  void Invoke(Record& record, Callback slot, std::string_view name);
  void ReportFailure(const Record& record, std::string_view name, std::string_view what);
  void ReleaseKilled();

  // Sequences (tween_sequence.cpp).
  bool SequenceOpen(const Record& sequence, std::string_view action);
  bool AddToSequence(Record& sequence, const Tween& child, double at);
  void RenderSequence(Record& sequence, std::int64_t loop, float t);
  void RenderSequenceAt(Record& sequence, double time, bool callbacks);
  void RenderChild(Record& child, double position, double tolerance);
  void KillChildren(Record& sequence, bool notify);
  template <class F>
  int ForTarget(const Object& target, F&& action);

  World& _world;
  std::vector<std::unique_ptr<Record>> _records;  // stable addresses: callbacks may add records
  std::vector<std::uint32_t> _active;             // live records in creation order
  std::vector<std::uint32_t> _free;
  std::vector<std::uint32_t> _killed;  // dead, waiting for ReleaseKilled
  std::size_t _activeCount = 0;
  int _depth = 0;
};

}  // namespace engine::tween
