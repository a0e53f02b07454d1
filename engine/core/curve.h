#pragma once
/// `AnimationCurve`: a designer curve of keyframes (time, value, in/out tangents) evaluated
/// with cubic Hermite segments, clamped outside the first and last key.

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys are sorted by time on construction.
  explicit AnimationCurve(std::vector<Keyframe> keys);
  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// Smooth start and end from (t0, v0) to (t1, v1) (zero tangents).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  /// Value at `time`; 0 for an empty curve.
  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return _keys; }
  /// Time of the last key (0 when empty).
  float duration() const { return _keys.empty() ? 0.0f : _keys.back().time; }

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace engine
