// Animator playback: advancing the current state, firing animation events and taking
// transitions (rules in animator.h).
#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Frame deltas are floats summed in double: a mark due "now" must not slip a frame by an ulp.
constexpr double kEpsilon = 1e-6;  // clip seconds
constexpr double kNever = std::numeric_limits<double>::infinity();

/// A finite, non-negative parameter value, else 0.
double NonNegative(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0; }

/// Whether a transition with exit time `exitTime` (normalised) may be taken at `point` (clip seconds).
bool CrossesAt(double exitTime, double point, double length) {
  // From 1 upward an exit time names a single moment; below 1 it recurs in each cycle.
  if (exitTime >= 1.0) return std::abs(exitTime * length - point) <= kEpsilon;
  // Finds the nearest whole cycle, then checks the distance. Exit time 0.75 on a 2 s clip at point
  // 5.5 gives 2.75 - 0.75 = 2, and (2 + 0.75) * 2 = 5.5 matches.
  const double cycle = std::round(point / length - exitTime);
  return cycle >= 0.0 && std::abs((cycle + exitTime) * length - point) <= kEpsilon;
}

}  // namespace

// Positions are clip seconds that keep growing over cycles instead of wrapping. The inclusive scan
// start lets marks and exit points lying exactly on the entry position count once.
void Animator::Enter(int state, double normalizedStart) {
  _current.state = state;
  _current.position = normalizedStart * ClipOf(state).length;
  _scannedTo = _current.position;
  _scanFromInclusive = true;
}

// The offset parameter is read on entry, so changing it later does not move a state already
// playing.
void Animator::EnterFresh(int state, double offset) {
  const AnimatorState& s = _controller->states()[state];
  const double cycle =
      s.cycleOffsetParameter >= 0 ? NonNegative(_values[s.cycleOffsetParameter].number) : s.cycleOffset;
  Enter(state, offset + cycle);
}

// A negative or non-finite speed parameter counts as 0 and freezes the state instead of running it
// backwards.
double Animator::Rate(const AnimatorState& state) const {
  return state.speedParameter >= 0 ? state.speed * NonNegative(_values[state.speedParameter].number) : state.speed;
}

// An empty list holds at once, which is how a pure exit-time transition passes. Triggers are only
// read here and cleared in `Take`, so a failed test does not use them up.
bool Animator::Holds(const AnimatorTransition& transition) const {
  const auto& parameters = _controller->parameters();
  for (const AnimatorCondition& c : transition.conditions) {
    const AnimatorValue& v = _values[c.parameter];
    const bool isInt = parameters[c.parameter].kind == AnimatorParameterKind::Int;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
      case AnimatorConditionMode::Trigger:
        holds = v.flag;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !v.flag;
        break;
      case AnimatorConditionMode::Greater:
        holds = isInt ? v.integer > c.threshold.integer : v.number > c.threshold.number;
        break;
      case AnimatorConditionMode::Less:
        holds = isInt ? v.integer < c.threshold.integer : v.number < c.threshold.number;
        break;
      case AnimatorConditionMode::Equals:
        holds = isInt ? v.integer == c.threshold.integer : v.number == c.threshold.number;
        break;
      case AnimatorConditionMode::NotEquals:
        holds = isInt ? v.integer != c.threshold.integer : v.number != c.threshold.number;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Any-state transitions outrank the state's own, and file order decides within each list.
const AnimatorTransition* Animator::FindImmediateTransition() const {
  for (const AnimatorTransition& t : _controller->anyStateTransitions()) {
    if (t.to == _current.state && !t.canTransitionToSelf) continue;
    if (Holds(t)) return &t;
  }
  for (const AnimatorTransition& t : _controller->states()[_current.state].transitions) {
    if (!t.exitTime && Holds(t)) return &t;
  }
  return nullptr;
}

// Right after `Enter` the scanned position itself still counts; later it does not, so a mark at
// 1.0 that fired when the scan reached 1.0 is not fired again.
bool Animator::After(double point) const {
  return _scanFromInclusive ? point >= _scannedTo - kEpsilon : point > _scannedTo + kEpsilon;
}

double Animator::NextExitPoint(double exitTime, double length) const {
  if (exitTime >= 1.0) {
    const double point = exitTime * length;
    return After(point) ? point : kNever;
  }
  // Below 1 the exit time comes back at every cycle: the first cycle after the scanned position.
  double cycle = std::max(0.0, std::floor(_scannedTo / length - exitTime) - 1.0);
  // The search starts a cycle early to absorb rounding. Exit time 0.5, 2 s clip, scanned through
  // 5.0: cycles 1 and 2 give 3.0 and 5.0, both behind, and cycle 3 gives 7.0.
  for (int i = 0; i < 4; ++i, cycle += 1.0) {
    const double point = (cycle + exitTime) * length;
    if (After(point)) return point;
  }
  return kNever;
}

void Animator::Take(const AnimatorTransition& transition) {
  for (const AnimatorCondition& c : transition.conditions) {
    if (c.mode == AnimatorConditionMode::Trigger) _values[c.parameter].flag = false;
  }
  _fading = transition.duration > 0.0;
  if (_fading) {
    // The outgoing state must be copied before `EnterFresh` overwrites `_current`. A transition
    // taken during a fade replaces that fade's source.
    _fadeFrom = _current;
    _fadeElapsed = 0.0;
    _fadeDuration = transition.duration;
  }
  EnterFresh(transition.to, transition.offset);
}

void Animator::AdvanceFade(double seconds) {
  if (!_fading) return;
  _fadeFrom.position += seconds * Rate(_controller->states()[_fadeFrom.state]);
  _fadeElapsed += seconds;
  if (_fadeElapsed + kEpsilon >= _fadeDuration) _fading = false;
}

void Animator::SendEvent(const AnimationEvent& event) {
  if (gameObject().SendMessage(event.function, event.argument) > 0) return;
  world().ReportError(this, "animation event",
                      MissingKey(event.function, "no component of " + name() + " exposes it").what());
}

// Fires the marks between the scanned position and `to`, then records `to` as scanned. False tells
// `Advance` to return at once. A mark at 0.5 in a looping 2 s clip, scanned through 1.0 with `to`
// at 5.0, covers cycles 0 to 2 and fires at 2.5 and 4.5.
bool Animator::FireEvents(const AnimationClip& clip, double to, std::uint32_t generation) {
  if (!clip.events.empty() && to + kEpsilon >= _scannedTo) {
    const double length = clip.length;
    // Backing off by the epsilon keeps the previous cycle in view when the scan starts on a
    // boundary, where a mark timed at the full length would be due.
    double first = clip.loop ? std::max(0.0, std::floor((_scannedTo - kEpsilon) / length)) : 0.0;
    const double last = clip.loop ? std::floor((to + kEpsilon) / length) : 0.0;
    if (last - first >= kMaxCyclesPerAdvance) {
      // A runaway speed must not stall the frame: only the latest cycles fire their marks.
      first = last - (kMaxCyclesPerAdvance - 1);
      if (!_cycleCapWarned) {
        _cycleCapWarned = true;
        Warn(fmt::format("more than {} cycles of clip \"{}\" in one advance; the marks of the earlier ones are skipped",
                         kMaxCyclesPerAdvance, clip.name));
      }
    }
    for (double cycle = first; cycle <= last; cycle += 1.0) {
      for (const AnimationEvent& event : clip.events) {
        const double point = cycle * length + event.time;
        // Relies on the marks being sorted by time, as the reader leaves them.
        if (point > to + kEpsilon) break;
        if (!After(point)) continue;
        SendEvent(event);
        if (_generation != generation) return false;  // Play or SetController: a fresh start
        if (_stopOnInactive && !isActiveAndEnabled()) {
          _current.position = std::max(_current.position, point);
          _scannedTo = point;
          _scanFromInclusive = false;
          return false;
        }
      }
    }
  }
  _current.position = std::max(_current.position, to);
  _scannedTo = to;
  _scanFromInclusive = false;
  return true;
}

void Animator::Advance(float seconds) {
  if (!_controller || _current.state < 0) return;
  // An event may replace the controller; this one stays alive until the advance returns.
  const std::shared_ptr<const AnimatorController> controller = _controller;
  const std::uint32_t generation = _generation;
  _stopOnInactive = isActiveAndEnabled();
  // A negative or non-finite delta becomes 0, yet immediate transitions and marks due now are
  // still handled.
  double budget = std::isfinite(seconds) && seconds > 0.0f ? static_cast<double>(seconds) * _speed : 0.0;
  int taken = 0;
  bool checkImmediate = true;
  for (;;) {
    const AnimatorState& state = controller->states()[_current.state];
    const AnimationClip& clip = controller->clips()[state.clip];
    if (checkImmediate) {
      checkImmediate = false;
      if (const AnimatorTransition* t = FindImmediateTransition()) {
        // At the cap the state plays out the rest of the budget, as exit times are ignored below
        // too.
        if (taken == kMaxTransitionsPerAdvance) {
          if (!_transitionCapWarned) {
            _transitionCapWarned = true;
            Warn(
                fmt::format("more than {} transitions in one advance (a cycle of transitions without exit "
                            "times?); the rest wait",
                            kMaxTransitionsPerAdvance));
          }
        } else {
          // The state is left now: its marks at this very moment fire first.
          if (!FireEvents(clip, _current.position, generation)) return;
          Take(*t);
          ++taken;
          checkImmediate = true;
          continue;
        }
      }
    }
    const double rate = Rate(state);
    const double from = _current.position;
    double to = from + budget * rate;
    const AnimatorTransition* exit = nullptr;
    double exitAt = kNever;
    if (taken < kMaxTransitionsPerAdvance) {
      for (const AnimatorTransition& t : state.transitions) {
        if (!t.exitTime) continue;
        const double point = NextExitPoint(*t.exitTime, clip.length);
        // The earliest point wins; points within the epsilon keep the first in file order.
        // Conditions are not tested yet, because marks fired on the way there may change them.
        if (point <= to + kEpsilon && point < exitAt - kEpsilon) {
          exit = &t;
          exitAt = point;
        }
      }
    }
    double used = budget;
    if (exit) {
      to = std::max(from, std::min(to, exitAt));
      used = rate > 0.0 ? std::min(budget, (to - from) / rate) : 0.0;
    }
    if (!FireEvents(clip, to, generation)) return;
    AdvanceFade(used);
    budget -= used;
    // Without an exit the whole budget is spent. With one that no transition takes, the loop
    // continues and, being scanned through, that point is not found again.
    if (!exit) return;
    // At the exit moment: the first transition due here (file order) whose conditions hold.
    for (const AnimatorTransition& t : state.transitions) {
      if (t.exitTime && CrossesAt(*t.exitTime, exitAt, clip.length) && Holds(t)) {
        Take(t);
        ++taken;
        checkImmediate = true;
        break;
      }
    }
  }
}

}  // namespace engine
