/*
 * Creates tweens that animate a Transform. The public functions check their values and pass a
 * channel, which says what is animated, to Start; Start creates the tween through the TweenManager
 * of the object's World and fills in its record. Helpers for axis, Euler and punch tweens, and
 * DoJump, then add their extra fields to that record. Nothing here reads or writes the transform's
 * pose: only the end value or punch is stored.
 */
#include "engine/tween/transform_tweens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_record.h"

namespace engine::tween {

namespace {

using detail::Channel;
using detail::TweenRecord;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void CheckFinite(const glm::vec3& v, const char* argument) {
  if (!Finite(v)) throw ArgumentOutOfRange(argument, "must be finite");
}

/// A tween on `transform` targeted at its object, with `input` as its end value.
Tween Start(Transform& transform, Channel channel, const glm::vec4& input, float duration, TweenRecord*& record) {
  // The manager comes from the object's own World, so a tween always belongs to the World of the
  // transform it moves.
  GameObject& owner = transform.gameObject();
  TweenManager& manager = owner.world().Get<TweenManager>();
  Tween tween = detail::TweenAccess::Create(manager, channel, duration, record);
  // The record keeps a plain pointer to the transform and owns nothing; owner and target both
  // refer to the GameObject that carries it.
  record->transform = &transform;
  record->owner = owner;
  record->target = Ref<Object>(static_cast<Object&>(owner));
  record->hasTarget = true;
  record->input = input;
  return tween;
}

// For channels that need nothing beyond the end value, so the record is not handed back.
Tween Start(Transform& transform, Channel channel, const glm::vec4& input, float duration) {
  TweenRecord* record = nullptr;
  return Start(transform, channel, input, duration, record);
}

// The end value goes into the x component whatever the axis, and record->axis says which one it is
// for. DoMoveY to 5 stores (5, 0, 0, 0) with axis 1.
Tween MoveAxis(Transform& transform, int axis, float to, float duration) {
  if (!std::isfinite(to)) throw ArgumentOutOfRange("to", "must be finite");
  TweenRecord* record = nullptr;
  Tween tween = Start(transform, Channel::PositionAxis, glm::vec4(to, 0.0f, 0.0f, 0.0f), duration, record);
  record->axis = axis;
  return tween;
}

Tween Euler(Transform& transform, Channel channel, const glm::vec3& degrees, float duration, RotateMode mode) {
  CheckFinite(degrees, "degrees");
  TweenRecord* record = nullptr;
  Tween tween = Start(transform, channel, glm::vec4(degrees, 0.0f), duration, record);
  // The angles are stored as given and only this flag tells the modes apart. Going from 0 to 350
  // degrees, Fast turns 10 degrees backwards while FastBeyond360 turns 350 forwards.
  record->wrapEuler = mode == RotateMode::Fast;
  return tween;
}

Tween Slerp(Transform& transform, Channel channel, const glm::quat& rotation, float duration) {
  // The length test comes before normalize, which would divide by a length at or near zero. Other
  // lengths are accepted: a quaternion of length 2 is scaled to 1.
  if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
      !std::isfinite(rotation.w) || glm::length(rotation) < 1e-6f) {
    throw ArgumentOutOfRange("rotation", "must be a finite, non-zero quaternion");
  }
  return Start(transform, channel, detail::FromQuat(glm::normalize(rotation)), duration);
}

Tween Punch(Transform& transform, Channel channel, const glm::vec3& punch, float duration, int vibrato,
            float elasticity) {
  CheckFinite(punch, "punch");
  if (vibrato < 0) throw ArgumentOutOfRange("vibrato", "must be >= 0, got " + std::to_string(vibrato));
  // Written as a negated range test so that NaN is refused too; comparing with < and > would let
  // it pass.
  if (!(elasticity >= 0.0f && elasticity <= 1.0f)) {
    throw ArgumentOutOfRange("elasticity", "must be in [0, 1], got " + std::to_string(elasticity));
  }
  TweenRecord* record = nullptr;
  // A punch has no end value, as it returns to where it began, so the input stays zero and the
  // strength travels in record->punch.
  Tween tween = Start(transform, channel, glm::vec4(0.0f), duration, record);
  record->punch = punch;
  // The product is truncated and then raised to at least 2. Vibrato 10 over 0.5 seconds gives 5
  // swings, over 0.25 seconds 2.5 becomes 2, and vibrato 0 still gives 2.
  record->steps = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  record->elasticity = elasticity;
  // Set after creation, so it replaces whatever ease Create left in the record.
  record->ease = Ease::Linear;
  return tween;
}

}  // namespace

// Checks before Start, so a bad position throws without leaving a tween behind. The other
// functions check their values in the same order.
Tween DoMove(Transform& transform, const glm::vec3& to, float duration) {
  CheckFinite(to, "to");
  return Start(transform, Channel::Position, glm::vec4(to, 0.0f), duration);
}

Tween DoLocalMove(Transform& transform, const glm::vec3& to, float duration) {
  CheckFinite(to, "to");
  return Start(transform, Channel::LocalPosition, glm::vec4(to, 0.0f), duration);
}

Tween DoMoveX(Transform& transform, float to, float duration) { return MoveAxis(transform, 0, to, duration); }
Tween DoMoveY(Transform& transform, float to, float duration) { return MoveAxis(transform, 1, to, duration); }
Tween DoMoveZ(Transform& transform, float to, float duration) { return MoveAxis(transform, 2, to, duration); }

Tween DoRotate(Transform& transform, const glm::vec3& degrees, float duration, RotateMode mode) {
  return Euler(transform, Channel::Euler, degrees, duration, mode);
}

// Takes a quaternion and so cannot express more than one turn; use the Euler overload with
// FastBeyond360 for spins.
Tween DoRotate(Transform& transform, const glm::quat& rotation, float duration) {
  return Slerp(transform, Channel::Rotation, rotation, duration);
}

Tween DoLocalRotate(Transform& transform, const glm::vec3& degrees, float duration, RotateMode mode) {
  return Euler(transform, Channel::LocalEuler, degrees, duration, mode);
}

Tween DoLocalRotate(Transform& transform, const glm::quat& rotation, float duration) {
  return Slerp(transform, Channel::LocalRotation, rotation, duration);
}

Tween DoScale(Transform& transform, const glm::vec3& to, float duration) {
  CheckFinite(to, "to");
  return Start(transform, Channel::LocalScale, glm::vec4(to, 0.0f), duration);
}

// Spreads the value over all three axes and leaves the finite check to the vector overload, which
// reports it under the same argument name.
Tween DoScale(Transform& transform, float to, float duration) { return DoScale(transform, glm::vec3(to), duration); }

Tween DoJump(Transform& transform, const glm::vec3& endPosition, float jumpPower, int numJumps, float duration) {
  CheckFinite(endPosition, "endPosition");
  // Only finiteness is required, so zero and negative values are accepted.
  if (!std::isfinite(jumpPower)) throw ArgumentOutOfRange("jumpPower", "must be finite");
  if (numJumps < 1) throw ArgumentOutOfRange("numJumps", "must be >= 1, got " + std::to_string(numJumps));
  TweenRecord* record = nullptr;
  Tween tween = Start(transform, Channel::Jump, glm::vec4(endPosition, 0.0f), duration, record);
  record->jumpPower = jumpPower;
  // The steps field depends on the channel: here it is the number of hops, in Punch the number of
  // swings.
  record->steps = numJumps;
  return tween;
}

// This and the two punches below differ only in the channel; their checks and swing count come
// from Punch.
Tween DoPunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  return Punch(transform, Channel::PunchScale, punch, duration, vibrato, elasticity);
}

Tween DoPunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  return Punch(transform, Channel::PunchPosition, punch, duration, vibrato, elasticity);
}

Tween DoPunchRotation(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  return Punch(transform, Channel::PunchRotation, punch, duration, vibrato, elasticity);
}

}  // namespace engine::tween
