/*
 * Turns calls on a small handle into reads and writes of the pooled record behind it. Plain
 * settings go straight into the record, where the manager picks them up, while From, Restart,
 * Complete and Kill pass the record to the manager, which can write to the target or run callbacks
 * before the call returns. Restart, Complete and Kill hold a Busy guard meanwhile, so a record
 * killed on the way is not reused until they are done with it.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/curve.h"
#include "engine/core/error.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_record.h"

namespace engine::tween {

// Every call looks its record up first: a stale handle finds nothing and does nothing.
detail::TweenRecord* Tween::Find() const { return _manager ? _manager->Find(_index, _generation) : nullptr; }

Tween& Tween::SetEase(Ease ease) {
  detail::TweenRecord* r = Find();
  if (r) {
    r->ease = ease;
    r->useCurve = false;
  }
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  detail::TweenRecord* r = Find();
  if (r) {
    r->curve = curve;
    r->useCurve = true;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // The isfinite test also stops NaN, which would pass the comparison with 0. The check comes
  // before the lookup, so a bad value throws even on a stale handle.
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    throw ArgumentOutOfRange("delay", "must be finite and >= 0 seconds, got " + std::to_string(seconds));
  }
  detail::TweenRecord* r = Find();
  if (r && !r->started) r->delay = seconds;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (loops < -1) throw ArgumentOutOfRange("loops", "must be -1 (forever) or >= 0, got " + std::to_string(loops));
  detail::TweenRecord* r = Find();
  if (r) {
    // finite() tests loops > 0, so a stored 0 would play forever instead of once.
    r->loops = loops == 0 ? 1 : loops;
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::From(bool relative) {
  detail::TweenRecord* r = Find();
  if (r) _manager->ApplyFrom(*r, relative);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  detail::TweenRecord* r = Find();
  if (r && !r->started) r->relative = relative;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
  detail::TweenRecord* r = Find();
  if (r) r->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  detail::TweenRecord* r = Find();
  if (r) r->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetTarget(Ref<Object> target) {
  detail::TweenRecord* r = Find();
  if (r) {
    // hasTarget tells a tween that never had a target from one whose target has since been
    // destroyed; only the second fails the target test in TargetsAlive.
    r->hasTarget = target.id().generation != 0;
    r->target = target;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  detail::TweenRecord* r = Find();
  if (r) r->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  detail::TweenRecord* r = Find();
  if (r) r->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  detail::TweenRecord* r = Find();
  if (r) r->onKill = std::move(callback);
  return *this;
}

Tween& Tween::Pause() {
  detail::TweenRecord* r = Find();
  if (r) r->playing = false;
  return *this;
}

Tween& Tween::Play() {
  detail::TweenRecord* r = Find();
  if (r) r->playing = true;
  return *this;
}

Tween& Tween::Restart() {
  detail::TweenRecord* r = Find();
  if (r) {
    TweenManager::Busy busy(*_manager);
    _manager->RestartRecord(*r);
  }
  return *this;
}

void Tween::Complete() {
  detail::TweenRecord* r = Find();
  if (!r) return;
  TweenManager::Busy busy(*_manager);
  _manager->CompleteRecord(*r);
}

void Tween::Kill(bool complete) {
  detail::TweenRecord* r = Find();
  if (!r) return;
  TweenManager::Busy busy(*_manager);
  // With auto-kill, completing has already killed the record and KillRecord then returns at once,
  // so OnKill does not fire twice. An infinite tween is not completed, just killed where it
  // stands.
  if (complete) _manager->CompleteRecord(*r);
  _manager->KillRecord(*r, true);
}

bool Tween::IsActive() const {
  detail::TweenRecord* r = Find();
  return r != nullptr;
}

bool Tween::IsPlaying() const {
  detail::TweenRecord* r = Find();
  return r && r->playing && !r->complete;
}

bool Tween::IsComplete() const {
  detail::TweenRecord* r = Find();
  return r && r->complete;
}

float Tween::Elapsed(bool includeLoops) const {
  detail::TweenRecord* r = Find();
  if (!r) return 0.0f;
  if (includeLoops) return static_cast<float>(r->position);
  if (r->complete) return r->duration;
  // With 2 s loops and position 5, two loops are done and the result is 5 - 2 * 2 = 1. A completed
  // tween is handled above, as three loops at position 6 would give 0 rather than 2.
  return static_cast<float>(r->position - static_cast<double>(r->completedLoops) * r->duration);
}

float Tween::Duration(bool includeLoops) const {
  detail::TweenRecord* r = Find();
  if (!r) return 0.0f;
  if (!includeLoops) return r->duration;
  return r->finite() ? r->duration * static_cast<float>(r->loops) : std::numeric_limits<float>::infinity();
}

int Tween::CompletedLoops() const {
  detail::TweenRecord* r = Find();
  return r ? static_cast<int>(r->completedLoops) : 0;
}

}  // namespace engine::tween
