/*
 * Drives pooled tween records through the frame: a record waits out its delay, captures its start
 * value, moves its position, writes the resulting value and fires its callbacks. Killing a record
 * only marks it dead and lists it in _killed; its slot goes back to _free when the outermost Busy
 * scope closes, so loops and callers still holding a reference stay valid. User callbacks can kill
 * the very tween that called them, which is why the generation is saved before such a call and
 * compared afterwards. Records nested in a sequence are skipped by the frame loop and left to
 * their parent.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/error.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_record.h"

namespace engine::tween {

namespace {

// Frame deltas are floats summed in double: a tween due "now" must not slip a frame by an ulp.
constexpr double kTimeTolerance = 1e-6;

void CheckDuration(float duration) {
  if (!std::isfinite(duration) || duration < 0.0f) {
    throw ArgumentOutOfRange("duration", "must be finite and >= 0 seconds, got " + std::to_string(duration));
  }
}

}  // namespace

TweenManager::TweenManager(World& world) : _world(world) {
  _records.reserve(64);
  _active.reserve(64);
  _free.reserve(64);
  _killed.reserve(64);
}

// Defined here because the header only forward-declares the record type, which unique_ptr needs
// complete to delete. No tween is killed on this path, so OnKill does not fire.
TweenManager::~TweenManager() = default;

// ---- creating -------------------------------------------------------------------------

Tween TweenManager::Create(detail::Channel channel, float duration, Record*& record) {
  // Checked before a slot is taken, so a throw leaves the pool and the lists as they were.
  CheckDuration(duration);
  std::uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(_records.size());
    _records.push_back(std::make_unique<Record>());
    _records.back()->index = index;
  }
  Record& r = *_records[index];
  r.ResetForReuse();
  r.channel = channel;
  r.duration = duration;
  r.createdFrame = _world.time().frameCount();
  _active.push_back(index);
  ++_activeCount;
  record = &r;
  return Tween(this, index, r.generation);
}

Tween detail::TweenAccess::Create(TweenManager& manager, Channel channel, float duration, TweenRecord*& record) {
  return manager.Create(channel, duration, record);
}

Tween TweenManager::To(FloatGetter getter, FloatSetter setter, float endValue, float duration) {
  if (!getter || !setter) throw ArgumentOutOfRange("getter/setter", "a float tween needs both");
  if (!std::isfinite(endValue)) throw ArgumentOutOfRange("endValue", "must be finite");
  Record* r = nullptr;
  Tween tween = Create(detail::Channel::Float, duration, r);
  r->getFloat = std::move(getter);
  r->setFloat = std::move(setter);
  r->input.x = endValue;
  return tween;
}

Tween TweenManager::To(Vec3Getter getter, Vec3Setter setter, const glm::vec3& endValue, float duration) {
  if (!getter || !setter) throw ArgumentOutOfRange("getter/setter", "a vector tween needs both");
  if (!std::isfinite(endValue.x) || !std::isfinite(endValue.y) || !std::isfinite(endValue.z)) {
    throw ArgumentOutOfRange("endValue", "must be finite");
  }
  Record* r = nullptr;
  Tween tween = Create(detail::Channel::Vec3, duration, r);
  r->getVec3 = std::move(getter);
  r->setVec3 = std::move(setter);
  r->input = glm::vec4(endValue, 0.0f);
  return tween;
}

TweenManager::Record* TweenManager::Find(std::uint32_t index, std::uint32_t generation) const {
  if (index >= _records.size()) return nullptr;
  Record* r = _records[index].get();
  return r->alive && r->generation == generation ? r : nullptr;
}

// ---- the frame --------------------------------------------------------------------------

void TweenManager::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Tweens) return;
  Busy busy(*this);
  const Time& time = _world.time();
  const double scaled = time.deltaTime();
  const double unscaled = time.unscaledDeltaTime();
  const std::uint64_t frame = time.frameCount();
  // Tweens created by callbacks are appended and wait for the next frame.
  const std::size_t count = _active.size();
  // Walks by index because a callback that creates a tween may reallocate _active. Nothing is
  // erased from it meanwhile, as the Busy guard above holds ReleaseKilled back.
  for (std::size_t i = 0; i < count; ++i) {
    Record& r = *_records[_active[i]];
    if (!r.alive || !r.playing || r.complete || r.parent != 0 || r.createdFrame >= frame) continue;
    // Tested before Advance, so that no getter, setter or transform write runs for a destroyed
    // object.
    if (!TargetsAlive(r)) {
      KillRecord(r, false);
      continue;
    }
    Advance(r, r.unscaled ? unscaled : scaled);
  }
}

bool TweenManager::TargetsAlive(const Record& r) const {
  if (r.transform && !r.owner.Get()) return false;
  if (r.hasTarget && !r.target.Get()) return false;
  return true;
}

void TweenManager::Advance(Record& r, double delta) {
  if (r.delayElapsed < r.delay) {
    r.delayElapsed += delta;
    if (r.delayElapsed + kTimeTolerance < r.delay) return;
    // The time left over after the delay is played in the same frame: a 0.25 s delay with 0.1 s
    // frames ends at 0.3 and starts the tween 0.05 s in. When only the tolerance let the delay
    // end, the difference is slightly negative, hence the max with 0.
    delta = std::max(0.0, r.delayElapsed - r.delay);
    r.delayElapsed = r.delay;
  }
  // Capturing waits for the end of the delay, so the tween starts from the value the target has by
  // then.
  if (!r.started && !Startup(r)) return;
  r.position += delta;
  Render(r);
}

bool TweenManager::Startup(Record& r) {
  try {
    detail::CaptureStart(r, false);
    return true;
  } catch (const std::exception& error) {
    ReportFailure(r, "tween getter", error.what());
  } catch (...) {
    ReportFailure(r, "tween getter", "unknown exception");
  }
  KillRecord(r, false);
  return false;
}

void TweenManager::Render(Record& r) {
  const double duration = r.duration;
  bool finished = false;
  std::int64_t loop = 0;
  float t = 1.0f;
  // The position is clamped to the exact end: with three loops of 1 s, 2.9999995 already counts as
  // finished, becomes 3, and loop 2 is written at t = 1. A zero duration finishes on the first
  // render, unless the loops are infinite: then neither branch applies and t stays 1 without ever
  // finishing.
  if (r.finite() && r.position + kTimeTolerance >= duration * r.loops) {
    finished = true;
    r.position = duration * r.loops;
    loop = r.loops - 1;
    r.completedLoops = r.loops;
  } else if (duration > 0.0) {
    const double loops = std::floor((r.position + kTimeTolerance) / duration);
    // Converting a double beyond the int64 range is undefined, so huge loop numbers are capped.
    loop = loops < 9e18 ? static_cast<std::int64_t>(loops) : std::numeric_limits<std::int64_t>::max() / 2;
    // Position 5 with 2 s loops gives loop 2 and t = (5 - 4) / 2 = 0.5. The tolerance can round up
    // to a loop the position has not quite reached, which makes the fraction slightly negative;
    // the clamp turns that into 0.
    t = static_cast<float>(std::clamp((r.position - static_cast<double>(loop) * duration) / duration, 0.0, 1.0));
    r.completedLoops = loop;
  }
  const std::uint32_t generation = r.generation;
  // False means the record is dead by now, so no further callback may fire for it.
  if (!Write(r, loop, t)) return;
  Invoke(r, &Record::onUpdate, "tween OnUpdate");
  if (finished && r.generation == generation && r.alive) Finish(r);
}

bool TweenManager::Write(Record& r, std::int64_t loop, float t) {
  if (r.channel == detail::Channel::Sequence) {
    const std::uint32_t generation = r.generation;
    RenderSequence(r, loop, t);
    return r.alive && r.generation == generation;
  }
  try {
    detail::WriteValue(r, detail::ValueAt(r, loop, t));
    return true;
  } catch (const std::exception& error) {
    ReportFailure(r, "tween setter", error.what());
  } catch (...) {
    ReportFailure(r, "tween setter", "unknown exception");
  }
  KillRecord(r, false);
  return false;
}

void TweenManager::Finish(Record& r) {
  // Set before the callback runs, so the handle reports completion inside it, and a restart there
  // clears the flag again, which the test below uses to spare the tween from auto-kill.
  r.complete = true;
  const std::uint32_t generation = r.generation;
  Invoke(r, &Record::onComplete, "tween OnComplete");
  // The callback may have killed or restarted the tween.
  if (r.generation == generation && r.alive && r.complete && r.autoKill) KillRecord(r, true);
}

// ---- control ------------------------------------------------------------------------------

void TweenManager::CompleteRecord(Record& r) {
  if (!r.alive || r.complete || !r.finite() || r.parent != 0) return;
  if (!TargetsAlive(r)) {
    KillRecord(r, false);
    return;
  }
  r.delayElapsed = r.delay;
  if (!r.started && !Startup(r)) return;
  // Only the position is moved; Render then sees the end reached, writes the final value and runs
  // OnUpdate, OnComplete and auto-kill as in a normal frame. Three loops of 2 s give position 6.
  r.position = static_cast<double>(r.duration) * r.loops;
  Render(r);
}

void TweenManager::RestartRecord(Record& r) {
  if (!r.alive || r.parent != 0) return;
  r.position = 0.0;
  r.delayElapsed = 0.0;
  r.completedLoops = 0;
  r.complete = false;
  r.playing = true;
  // Without a start there is nothing to rewind; resetting the delay and position is enough.
  if (!r.started) return;
  if (!TargetsAlive(r)) {
    KillRecord(r, false);
    return;
  }
  if (r.channel == detail::Channel::Sequence) {
    // Rewind backwards (last item first) so that earlier items have the final word.
    RenderSequenceAt(r, 0.0, false);
    // A last time before 0 lets callbacks placed at time 0 fire again on the next run.
    r.lastTime = -1.0;
    r.lastLoop = 0;
    return;
  }
  // Shows the start value at once, even if a delay follows. The record stays started, so the
  // values captured on the first run are reused and the getter is not read again.
  Write(r, 0, 0.0f);
}

void TweenManager::ApplyFrom(Record& r, bool relative) {
  using detail::Channel;
  if (!r.alive || r.started || r.channel == Channel::Sequence) return;
  if (r.channel == Channel::PunchPosition || r.channel == Channel::PunchScale || r.channel == Channel::PunchRotation) {
    return;
  }
  if (!TargetsAlive(r)) {
    KillRecord(r, false);
    return;
  }
  r.relative = relative;
  try {
    detail::CaptureStart(r, true);
  } catch (const std::exception& error) {
    ReportFailure(r, "tween getter", error.what());
    KillRecord(r, false);
    return;
  } catch (...) {
    ReportFailure(r, "tween getter", "unknown exception");
    KillRecord(r, false);
    return;
  }
  Write(r, 0, 0.0f);
}

void TweenManager::KillRecord(Record& r, bool notify) {
  if (!r.alive) return;
  // The record is marked dead and its generation changed before any callback, so inside OnKill the
  // handle is already inactive and a second kill returns at once. Generation 0 is skipped because
  // empty handles carry it. The rest of the record stays intact until ReleaseKilled, which lets
  // onKill still be called below.
  r.alive = false;
  if (++r.generation == 0) r.generation = 1;
  --_activeCount;
  _killed.push_back(r.index);
  if (r.channel == detail::Channel::Sequence) KillChildren(r, notify);
  if (notify) Invoke(r, &Record::onKill, "tween OnKill");
}

void TweenManager::Invoke(Record& r, Callback slot, std::string_view name) {
  if (!(r.*slot)) return;
  // Called from a moved-out copy, so the callback may kill or reconfigure its own tween.
  const std::uint32_t generation = r.generation;
  std::function<void()> callback = std::move(r.*slot);
  r.*slot = nullptr;
  try {
    callback();
  } catch (const std::exception& error) {
    ReportFailure(r, name, error.what());
  } catch (...) {
    ReportFailure(r, name, "unknown exception");
  }
  // Put back for later updates or a restart, unless the tween died or the callback installed a
  // replacement for itself. While it runs the slot is empty, so completing the tween again from
  // inside does not call it recursively.
  if (r.generation == generation && r.alive && !(r.*slot)) r.*slot = std::move(callback);
}

void TweenManager::ReportFailure(const Record& r, std::string_view name, std::string_view what) {
  // A target that is destroyed or is not a component yields null, and the error is then reported
  // without one.
  const Component* component = r.hasTarget ? dynamic_cast<const Component*>(r.target.Get()) : nullptr;
  _world.ReportError(component, name, what);
}

void TweenManager::ReleaseKilled() {
  if (_killed.empty()) return;
  ++_depth;  // releasing captures must not re-enter this
  // This has to come before the slots go to _free: an index still listed here when Create reuses
  // it would appear twice and be advanced twice a frame.
  std::erase_if(_active, [this](std::uint32_t index) { return !_records[index]->alive; });
  for (std::size_t i = 0; i < _killed.size(); ++i) {
    _records[_killed[i]]->Release();
    _free.push_back(_killed[i]);
  }
  _killed.clear();
  --_depth;
}

// ---- by target ----------------------------------------------------------------------------

template <class F>
int TweenManager::ForTarget(const Object& target, F&& action) {
  Busy busy(*this);
  const Ref<Object> key(const_cast<Object*>(&target));
  int matched = 0;
  // The count is fixed up front, so tweens that callbacks create for the same target are left
  // alone.
  const std::size_t count = _active.size();
  for (std::size_t i = 0; i < count; ++i) {
    Record& r = *_records[_active[i]];
    if (!r.alive || r.parent != 0 || !r.hasTarget || !(r.target == key)) continue;
    if (action(r)) ++matched;
  }
  return matched;
}

int TweenManager::Kill(const Object& target, bool complete) {
  return ForTarget(target, [&](Record& r) {
    if (complete) CompleteRecord(r);
    KillRecord(r, true);  // no-op when completing killed it already
    return true;
  });
}

int TweenManager::Kill(const Transform& target, bool complete) { return Kill(target.gameObject(), complete); }

int TweenManager::Complete(const Object& target) {
  return ForTarget(target, [&](Record& r) {
    if (r.complete || !r.finite()) return false;
    CompleteRecord(r);
    return true;
  });
}

int TweenManager::Complete(const Transform& target) { return Complete(target.gameObject()); }

int TweenManager::Pause(const Object& target) {
  // exchange returns the old flag, so only tweens that were not paused yet are counted; Play
  // negates it for the opposite case.
  return ForTarget(target, [](Record& r) { return std::exchange(r.playing, false); });
}

int TweenManager::Play(const Object& target) {
  return ForTarget(target, [](Record& r) { return !std::exchange(r.playing, true); });
}

int TweenManager::KillAll(bool complete) {
  Busy busy(*this);
  int killed = 0;
  const std::size_t count = _active.size();
  for (std::size_t i = 0; i < count; ++i) {
    Record& r = *_records[_active[i]];
    if (!r.alive || r.parent != 0) continue;  // nested ones go with their sequence
    if (complete) CompleteRecord(r);
    // Completing may have killed the record through auto-kill already; it is counted either way.
    if (r.alive) KillRecord(r, true);
    ++killed;
  }
  return killed;
}

bool TweenManager::IsTweening(const Object& target) const {
  const Ref<Object> key(const_cast<Object*>(&target));
  for (std::uint32_t index : _active) {
    const Record& r = *_records[index];
    // Dead records can remain in _active until ReleaseKilled runs, so the alive test is needed
    // here.
    if (r.alive && r.hasTarget && r.target == key) return true;
  }
  return false;
}

}  // namespace engine::tween
