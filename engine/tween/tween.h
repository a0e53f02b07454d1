#pragma once
/// `Tween`: a small copyable handle to one running tween of a TweenManager. It is
/// generational: once the tween is killed (completed with auto-kill, killed by hand or by
/// target, or its target destroyed) every call on the handle is a harmless no-op and the
/// queries report an inactive tween. A handle must not outlive the World of its manager.
///
/// Settings chain: `DoMove(t, to, 1.0f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(fn)`.
/// Settings that shape the start (SetDelay, SetRelative) take effect only before the tween
/// starts, i.e. before its delay has run out.

#include <cstdint>
#include <functional>

#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace engine {
class AnimationCurve;
class Object;
}  // namespace engine

namespace engine::tween {

class TweenManager;
namespace detail {
struct TweenRecord;
}

/// How a tween with several loops plays each loop after the first.
enum class LoopType : std::uint8_t {
  Restart,      ///< every loop goes from start to end again
  Yoyo,         ///< every other loop plays backwards, end to start
  Incremental,  ///< every loop continues from where the previous one ended (start += end - start)
};

class Tween {
 public:
  /// An empty handle: inactive, every call a no-op.
  Tween() = default;

  /// Default Ease::OutQuad (punch tweens default to Linear).
  Tween& SetEase(Ease ease);
  /// Eases with a designer curve: normalised time 0..1 maps onto the curve's first..last key
  /// time, and the curve's value is the progress (0 = start value, 1 = end value).
  Tween& SetEase(const AnimationCurve& curve);
  /// Waits `seconds` (in the tween's own time: scaled or unscaled) before starting. Once only,
  /// not per loop. Throws ArgumentOutOfRange for negative or non-finite values.
  Tween& SetDelay(float seconds);
  /// `loops` plays in all (1 = play once, -1 = forever; 0 counts as 1). Throws
  /// ArgumentOutOfRange for values below -1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Turns this into a from-tween: the target jumps at once to the given value (added to the
  /// current one when `relative`) and tweens back to where it was. No effect once started
  /// and on punch tweens.
  Tween& From(bool relative = false);
  /// The end value is an offset from the value at start rather than an absolute value.
  Tween& SetRelative(bool relative = true);
  /// true: advances with unscaled (real) time, ignoring the time scale; false (default): scaled time.
  Tween& SetUpdate(bool unscaled);
  /// When false the tween stays alive (paused at its end) after completing, so it can be
  /// restarted; kill it by hand. Default true.
  Tween& SetAutoKill(bool autoKill);
  /// The object the tween belongs to, for Kill/Complete by target. A set target that is later
  /// destroyed kills the tween silently (no callbacks) on the next update.
  Tween& SetTarget(Ref<Object> target);

  /// Called once when the tween reaches its end (not when killed early, never for infinite loops).
  Tween& OnComplete(std::function<void()> callback);
  /// Called after every update that moved the tween (not during the delay).
  Tween& OnUpdate(std::function<void()> callback);
  /// Called when the tween is killed by hand, by target, or after completing with auto-kill;
  /// not when it is dropped because its target was destroyed or its World ends.
  Tween& OnKill(std::function<void()> callback);

  Tween& Pause();
  Tween& Play();
  /// Back to the start value and plays again, delay included.
  Tween& Restart();
  /// Sends the tween to its end value and fires OnComplete (then OnKill with auto-kill).
  /// No effect on tweens with infinite loops.
  void Complete();
  /// Stops the tween where it is (at its end when `complete`) and fires OnKill.
  void Kill(bool complete = false);

  /// Alive: not killed yet (a completed tween with auto-kill off stays active).
  bool IsActive() const;
  /// Active, not paused and not complete.
  bool IsPlaying() const;
  bool IsComplete() const;
  /// Seconds played, delay excluded; within the current loop unless `includeLoops`.
  float Elapsed(bool includeLoops = true) const;
  /// Seconds of one loop, or of all loops when `includeLoops` (infinity for infinite loops).
  float Duration(bool includeLoops = true) const;
  /// Loops finished so far.
  int CompletedLoops() const;

  bool operator==(const Tween&) const = default;

 protected:
  friend class TweenManager;
  Tween(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
      : _manager(manager), _index(index), _generation(generation) {}
  detail::TweenRecord* Find() const;
  TweenManager* manager() const { return _manager; }

 private:
  TweenManager* _manager = nullptr;
  std::uint32_t _index = 0;
  std::uint32_t _generation = 0;
};

}  // namespace engine::tween
