// Reading, writing and interpolating the value a tween drives.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/ext/quaternion_exponential.hpp>

#include "engine/tween/tween_record.h"

namespace engine::tween::detail {

namespace {

// Channels are grouped by how their vec4 is combined: quaternions multiply and slerp, Euler angles
// add and may wrap, punches swing around the start value.
bool IsQuatChannel(Channel c) { return c == Channel::Rotation || c == Channel::LocalRotation; }
bool IsEulerChannel(Channel c) { return c == Channel::Euler || c == Channel::LocalEuler; }
bool IsPunchChannel(Channel c) {
  return c == Channel::PunchPosition || c == Channel::PunchScale || c == Channel::PunchRotation;
}

glm::vec4 Vec(const glm::vec3& v) { return glm::vec4(v, 0.0f); }

/// Each component brought into [-180, 180] degrees: the short way round.
glm::vec4 WrapDegrees(const glm::vec4& d) {
  glm::vec4 r = d;
  // Subtracts the nearest whole number of turns: 350 becomes -10 and 190 becomes -170. The w
  // component is left alone.
  for (int i = 0; i < 3; ++i) r[i] = d[i] - 360.0f * std::round(d[i] / 360.0f);
  return r;
}

/// Height (0..1) of the hop at progress `p` of `hops` equal parabolic hops.
float Hop(float p, int hops) {
  // With 2 hops, p = 0.25 gives q = 0.5 and the full height 1. At p = 1 the fraction is 0, so the
  // last hop lands.
  const float q = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(hops);
  const float u = q - std::floor(q);
  return 4.0f * u * (1.0f - u);
}

/// Decaying swing (-elasticity..1) at progress `p`: 0 at both ends.
float Swing(float p, int swings, float elasticity) {
  // The negated test also catches NaN, and progress that an ease pushes outside 0..1 gives no
  // swing.
  if (!(p > 0.0f) || p >= 1.0f) return 0.0f;
  float s = std::sin(std::numbers::pi_v<float> * static_cast<float>(swings) * p);
  // Elasticity scales only the backward half. With 2 swings and elasticity 0.5, p = 0.25 gives
  // 0.75 and p = 0.75 gives -1 * 0.5 * 0.25 = -0.125.
  if (s < 0.0f) s *= elasticity;
  return (1.0f - p) * s;
}

// Progress is not clamped, so an overshooting ease can pass `b`. This form yields `b` itself at p
// = 1, where a + (b - a) * p could be off by rounding.
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float p) { return a * (1.0f - p) + b * p; }

}  // namespace

// Restores the defaults of a new tween. Callables, owner and target are not touched here, since
// Release drops those; a field added to the record needs a place in one of the two.
void TweenRecord::ResetForReuse() {
  alive = true;
  started = false;
  playing = true;
  complete = false;
  channel = Channel::Float;
  ease = Ease::OutQuad;
  useCurve = false;
  relative = false;
  unscaled = false;
  autoKill = true;
  wrapEuler = true;
  axis = 0;
  duration = 0.0f;
  delay = 0.0f;
  loops = 1;
  loopType = LoopType::Restart;
  jumpPower = 0.0f;
  steps = 0;
  elasticity = 1.0f;
  punch = glm::vec3(0.0f);
  delayElapsed = 0.0;
  position = 0.0;
  completedLoops = 0;
  input = start = end = glm::vec4(0.0f);
  items.clear();
  appendAt = 0.0;
  // Below any item time, so that callbacks at 0 count as passed on the first frame.
  lastTime = -1.0;
  lastLoop = 0;
  parent = 0;
  // Differs from every clamped position, so the first RenderChild writes even at position 0.
  nestedPosition = -1.0;
}

// Drops the callables at once, so whatever they captured is not held until the record is reused.
// onKill goes too, so a kill must be announced before this call.
void TweenRecord::Release() {
  alive = false;
  transform = nullptr;
  owner.Reset();
  target.Reset();
  hasTarget = false;
  getFloat = nullptr;
  setFloat = nullptr;
  getVec3 = nullptr;
  setVec3 = nullptr;
  onComplete = nullptr;
  onUpdate = nullptr;
  onKill = nullptr;
  items.clear();
}

float EasedProgress(const TweenRecord& r, float t) {
  if (!r.useCurve) return Evaluate(r.ease, t);
  const auto& keys = r.curve.keys();
  // A curve without keys acts as a linear ease. Otherwise 0..1 is stretched over the key range:
  // with keys from 2 to 4, t = 0.25 samples the curve at 2.5.
  if (keys.empty()) return t;
  const float first = keys.front().time;
  return r.curve.Evaluate(first + t * (keys.back().time - first));
}

// The glm constructor takes w first, while the vec4 keeps it last; these two functions are the
// only place that order matters.
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 FromQuat(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }

// Packs any channel into one vec4, with scalars in x. WriteValue must use the same space and
// layout for each channel, or a tween would jump on its first write.
glm::vec4 ReadValue(const TweenRecord& r) {
  const Transform* t = r.transform;
  switch (r.channel) {
    case Channel::Float:
      return glm::vec4(r.getFloat(), 0.0f, 0.0f, 0.0f);
    case Channel::Vec3:
      return Vec(r.getVec3());
    case Channel::Position:
    case Channel::Jump:
      return Vec(t->position());
    case Channel::LocalPosition:
    case Channel::PunchPosition:
      return Vec(t->localPosition());
    case Channel::PositionAxis:
      return glm::vec4(t->position()[r.axis], 0.0f, 0.0f, 0.0f);
    case Channel::Euler:
      return Vec(t->eulerAngles());
    case Channel::LocalEuler:
    case Channel::PunchRotation:
      return Vec(t->localEulerAngles());
    case Channel::Rotation:
      return FromQuat(t->rotation());
    case Channel::LocalRotation:
      return FromQuat(t->localRotation());
    case Channel::LocalScale:
    case Channel::PunchScale:
      return Vec(t->localScale());
    case Channel::Sequence:
      break;
  }
  return glm::vec4(0.0f);
}

void WriteValue(TweenRecord& r, const glm::vec4& v) {
  Transform* t = r.transform;
  const glm::vec3 xyz(v);
  switch (r.channel) {
    case Channel::Float:
      r.setFloat(v.x);
      return;
    case Channel::Vec3:
      r.setVec3(xyz);
      return;
    case Channel::Position:
    case Channel::Jump:
      t->SetPosition(xyz);
      return;
    case Channel::LocalPosition:
    case Channel::PunchPosition:
      t->SetLocalPosition(xyz);
      return;
    case Channel::PositionAxis: {
      // The current position is read again on each write so that the other two axes keep whatever
      // other tweens or code gave them.
      glm::vec3 p = t->position();
      p[r.axis] = v.x;
      t->SetPosition(p);
      return;
    }
    case Channel::Euler:
      t->SetEulerAngles(xyz);
      return;
    case Channel::LocalEuler:
    case Channel::PunchRotation:
      t->SetLocalEulerAngles(xyz);
      return;
    case Channel::Rotation:
      t->SetRotation(ToQuat(v));
      return;
    case Channel::LocalRotation:
      t->SetLocalRotation(ToQuat(v));
      return;
    case Channel::LocalScale:
    case Channel::PunchScale:
      t->SetLocalScale(xyz);
      return;
    case Channel::Sequence:
      return;
  }
}

// Fixes both ends when the tween starts, not when it is created. With `from`, the given value
// becomes the start and the current one the end.
void CaptureStart(TweenRecord& r, bool from) {
  if (r.channel == Channel::Sequence) {
    r.started = true;
    return;
  }
  const glm::vec4 current = ReadValue(r);
  const glm::vec4& in = r.input;
  if (IsPunchChannel(r.channel)) {
    // A punch returns to where it began, so both ends are the current value and `from` has no
    // effect.
    r.start = r.end = current;
  } else if (IsQuatChannel(r.channel)) {
    const glm::quat now = ToQuat(current);
    // Multiplying on the right turns the object about its own axes.
    const glm::quat given = r.relative ? now * ToQuat(in) : ToQuat(in);
    r.start = FromQuat(from ? given : now);
    r.end = FromQuat(from ? now : given);
  } else if (IsEulerChannel(r.channel)) {
    const glm::vec4 given = r.relative ? current + in : in;
    const glm::vec4 first = from ? given : current;
    const glm::vec4 last = from ? current : given;
    // A relative turn is taken as given (360 means a full spin); an absolute one the short way.
    r.start = first;
    // From 350 to 10 the difference -340 wraps to 20, so the end is stored as 370 and the turn is
    // 20 degrees forward.
    r.end = (r.wrapEuler && !r.relative) ? first + WrapDegrees(last - first) : last;
  } else {
    const glm::vec4 given = r.relative ? current + in : in;
    r.start = from ? given : current;
    r.end = from ? current : given;
  }
  r.started = true;
}

glm::vec4 ValueAt(const TweenRecord& r, std::int64_t loop, float t) {
  // A backward loop feeds 1 - t into the ease, so it retraces the forward path exactly.
  const bool backwards = r.loopType == LoopType::Yoyo && loop % 2 != 0;
  const float p = EasedProgress(r, backwards ? 1.0f - t : t);
  // Incremental loops shift both ends by one full change per finished loop: 0 to 10 runs from 20
  // to 30 in loop 2, giving 25 halfway on a linear ease. Punches ignore this.
  const float k = r.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;

  if (IsPunchChannel(r.channel)) return r.start + Vec(r.punch * Swing(p, r.steps, r.elasticity));

  if (IsQuatChannel(r.channel)) {
    glm::quat a = ToQuat(r.start);
    glm::quat b = ToQuat(r.end);
    if (k != 0.0f) {
      // The turn from start to end, repeated k times. Applied to both ends, it makes each loop
      // begin where the previous one stopped.
      const glm::quat step = glm::pow(glm::inverse(a) * b, k);
      a = a * step;
      b = b * step;
    }
    // Exact ends bypass slerp, so the tween finishes on the stored rotation without rounding.
    if (p == 0.0f) return FromQuat(a);
    if (p == 1.0f) return FromQuat(b);
    return FromQuat(glm::slerp(a, b, p));
  }

  glm::vec4 a = r.start;
  glm::vec4 b = r.end;
  if (k != 0.0f) {
    const glm::vec4 change = r.end - r.start;
    a += change * k;
    b += change * k;
  }
  glm::vec4 value = Mix(a, b, p);
  // The arc is added to y on top of the straight path and is 0 at p = 1, so the jump lands on its
  // end value.
  if (r.channel == Channel::Jump) value.y += r.jumpPower * Hop(p, r.steps);
  return value;
}

}  // namespace engine::tween::detail
