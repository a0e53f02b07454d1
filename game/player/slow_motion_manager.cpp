/*
 * Holds the time scale down for a span of real time with a single routine, Timed. Awake claims the
 * per-World slot that Instance reads, and SlowMotion stops the running routine before starting
 * another.
 */
#include "game/player/slow_motion_manager.h"

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace Korvath {

namespace {

/// The World's `SlowMotionManager.instance`.
struct SlowMotionInstance : engine::System {
  explicit SlowMotionInstance(engine::World& /*world*/) {}
  engine::Ref<SlowMotionManager> instance;
};

}  // namespace

SlowMotionManager* SlowMotionManager::Instance(const engine::World& world) {
  const auto* slot = world.TryGet<SlowMotionInstance>();
  return slot ? slot->instance.Get() : nullptr;
}

void SlowMotionManager::Awake() {
  auto& slot = world().Get<SlowMotionInstance>();
  if (SlowMotionManager* existing = slot.instance.Get(); existing && existing != this) {
    world().Destroy(gameObject());
    return;
  }
  slot.instance = this;
}

void SlowMotionManager::SlowMotion(float intensity, float slowMotionDuration) {
  // Without this, an earlier routine reaching its end would set the scale back to 1 during the new
  // slow motion.
  StopSlowMotion();
  routine = StartRoutine(Timed(intensity, slowMotionDuration, 0.0f));
}

void SlowMotionManager::StopSlowMotion() {
  if (!routine) return;
  world().time().SetTimeScale(1.0f);
  StopRoutine(*routine);
}

engine::Routine SlowMotionManager::Timed(float intensity, float duration, float delay) {
  // Even a delay of 0 resumes on the next frame: the new scale applies from then on.
  co_await engine::WaitRealtime{delay};
  engine::Time& time = world().time();
  time.SetTimeScale(intensity);
  // Measured after the wait above, on the real clock: at 12.0 with duration 50, the scale stays
  // down until the clock passes 62.0.
  const double end = time.realtimeSinceStartup() + duration;
  while (!(time.realtimeSinceStartup() > end)) co_await engine::NextFrame{};
  time.SetTimeScale(1.0f);
}

}  // namespace Korvath
