#pragma once
/// Internal to the tween module: the pooled state of one tween and the value plumbing
/// shared by the manager, the handle and the shortcut builders. Not for game code.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/curve.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine::tween {
class TweenManager;
}

namespace engine::tween::detail {

/// What a tween reads and writes.
enum class Channel : std::uint8_t {
  Float,          ///< getter/setter of a float (value in .x)
  Vec3,           ///< getter/setter of a vec3
  Position,       ///< world position
  LocalPosition,  ///< local position
  PositionAxis,   ///< one axis (`axis`) of the world position (value in .x)
  Euler,          ///< world rotation as Euler degrees
  LocalEuler,     ///< local rotation as Euler degrees
  Rotation,       ///< world rotation, slerped (value is a quaternion x, y, z, w)
  LocalRotation,  ///< local rotation, slerped
  LocalScale,
  Jump,           ///< world position along hops of `jumpPower` height
  PunchPosition,  ///< local position shaken around its start by `punch`
  PunchScale,     ///< local scale shaken around its start by `punch`
  PunchRotation,  ///< local Euler angles shaken around their start by `punch`
  Sequence,       ///< drives the tweens and callbacks in `items` on one timeline
};

/// One entry of a sequence: a nested tween, or a callback when `callback` is set.
struct SequenceItem {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  double at = 0.0;  // seconds into the sequence
  std::function<void()> callback;
};

struct TweenRecord {
  // Identity and state.
  std::uint32_t generation = 1;
  std::uint32_t index = 0;  // slot in the manager's pool
  bool alive = false;
  bool started = false;  // start and end values captured
  bool playing = true;
  bool complete = false;
  std::uint64_t createdFrame = 0;

  // Settings.
  Channel channel = Channel::Float;
  Ease ease = Ease::OutQuad;
  bool useCurve = false;
  AnimationCurve curve;
  bool relative = false;
  bool unscaled = false;
  bool autoKill = true;
  bool wrapEuler = true;  // Euler channels turn the short way round
  int axis = 0;
  float duration = 0.0f;
  float delay = 0.0f;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;

  // Shape parameters.
  float jumpPower = 0.0f;
  int steps = 0;  // hops of a jump, swings of a punch
  float elasticity = 1.0f;
  glm::vec3 punch{0.0f};

  // Progress.
  double delayElapsed = 0.0;
  double position = 0.0;  // seconds played since the delay ended, all loops
  std::int64_t completedLoops = 0;

  // Values (floats in .x, vectors in .xyz, quaternions as x, y, z, w).
  glm::vec4 input{0.0f};  // end value as given (an offset when relative, the start for from-tweens)
  glm::vec4 start{0.0f};
  glm::vec4 end{0.0f};

  // What is written. A transform is written only while `owner` is alive.
  Transform* transform = nullptr;
  Ref<GameObject> owner;
  Ref<Object> target;
  bool hasTarget = false;
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<glm::vec3()> getVec3;
  std::function<void(const glm::vec3&)> setVec3;

  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  std::function<void()> onKill;

  // Sequences: the items, and the sequence driving this tween (index + 1, 0 when free).
  std::vector<SequenceItem> items;
  double appendAt = 0.0;   // where the latest Append began (Join inserts there)
  double lastTime = -1.0;  // sequence time last rendered; callbacks fire when it is passed
  std::int64_t lastLoop = 0;
  std::uint32_t parent = 0;
  double nestedPosition = -1.0;  // position last rendered by the parent sequence (-1: never)

  bool finite() const { return loops > 0; }
  /// Settings back to defaults for a fresh tween; keeps the generation and buffers.
  void ResetForReuse();
  /// Drops everything the tween refers to (callbacks and their captures included).
  void Release();
};

glm::quat ToQuat(const glm::vec4& v);
glm::vec4 FromQuat(const glm::quat& q);

/// The channel's current value. May throw (a custom getter).
glm::vec4 ReadValue(const TweenRecord& record);
/// Writes `value` to the channel. May throw (a custom setter).
void WriteValue(TweenRecord& record, const glm::vec4& value);
/// Captures start and end from the current value (a from-tween swaps them). May throw.
void CaptureStart(TweenRecord& record, bool from);
/// Eased progress of normalised time `t` with the record's ease or curve.
float EasedProgress(const TweenRecord& record, float t);
/// The value at normalised time `t` of loop `loop`.
glm::vec4 ValueAt(const TweenRecord& record, std::int64_t loop, float t);

/// Back door used by the shortcut builders to allocate a record of a given channel.
struct TweenAccess {
  static Tween Create(TweenManager& manager, Channel channel, float duration, TweenRecord*& record);
};

}  // namespace engine::tween::detail
