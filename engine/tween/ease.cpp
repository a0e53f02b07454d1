/*
 * Computes easing curves and converts eases to and from their names. Evaluate settles both ends
 * and out-of-range input itself and passes only values strictly between 0 and 1 to Interior, which
 * picks the formula. EaseName and ParseEase share one name table indexed by the enum value, so the
 * enum, kAllEases and the table must keep the same order.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine::tween {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
// InOutBack plays each half at half height, so it needs a larger constant for the same overshoot:
// InBack dips to about -0.1, and with the factor 1.525 InOutBack does too.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

// Four parabolas of equal curvature. Since n equals d * d, each arc meets the next at exactly 1,
// and the added constants are the low points of the bounces. For t = 0.5 the second arc applies: t
// becomes about -0.045 and the result is 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InPower(float t, int power) {
  float r = t;
  for (int i = 1; i < power; ++i) r *= t;
  return r;
}

// The In curve turned by half a circle: time and progress are both mirrored.
float OutPower(float t, int power) { return 1.0f - InPower(1.0f - t, power); }

// Two half-size curves that meet at 0.5. With power 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float InOutPower(float t, int power) {
  return t < 0.5f ? 0.5f * InPower(2.0f * t, power) : 1.0f - 0.5f * InPower(2.0f - 2.0f * t, power);
}

// Expects t strictly between 0 and 1. Some formulas miss the ends, for example InExpo would give
// 2^-10 at t = 0, and the Circ roots turn NaN for t well outside the range.
float Interior(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(kPi * t));
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                      : 0.5f * (1.0f + std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)));
    case Ease::InBack:
      return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
    case Ease::OutBack: {
      // Shifts time so that the end lies at u = 0, where the added term vanishes and the curve
      // reaches 1.
      const float u = t - 1.0f;
      return 1.0f + u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot);
    }
    case Ease::InOutBack: {
      constexpr float c = kBackInOutOvershoot;
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * u * u * ((c + 1.0f) * u - c);
      }
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * ((c + 1.0f) * u + c) + 2.0f);
    }
    case Ease::InElastic: {
      constexpr float c = 2.0f * kPi / 3.0f;
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
    }
    case Ease::OutElastic: {
      constexpr float c = 2.0f * kPi / 3.0f;
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
    }
    case Ease::InOutElastic: {
      constexpr float c = 2.0f * kPi / 4.5f;
      // Both halves share this sine. At t = 0.5 it is -1, so either branch gives 0.5 and the curve
      // has no jump.
      const float s = std::sin((20.0f * t - 11.125f) * c);
      return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * s : 0.5f * std::exp2(10.0f - 20.0f * t) * s + 1.0f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
  }
  // Reached only by a value that is no enumerator, which then behaves like Linear.
  return t;
}

// Entry i must name the ease with value i. Too few entries would still compile and leave empty
// names at the end, so extend this together with the enum and kAllEases.
constexpr std::array<std::string_view, kAllEases.size()> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",     "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};

static_assert(static_cast<std::size_t>(Ease::InOutBounce) + 1 == kAllEases.size(), "kAllEases lists every ease");
static_assert(kAllEases.back() == Ease::InOutBounce);

}  // namespace

float Evaluate(Ease ease, float t) {
  // The ends are exact so that a finished tween lands exactly on its end value.
  if (!(t > 0.0f)) return 0.0f;  // also NaN
  if (t >= 1.0f) return 1.0f;
  return Interior(ease, t);
}

std::string_view EaseName(Ease ease) {
  const auto index = static_cast<std::size_t>(ease);
  // The bounds check covers values cast from outside the enum; ParseEase does not accept the "?"
  // they yield.
  return index < kNames.size() ? kNames[index] : std::string_view("?");
}

std::optional<Ease> ParseEase(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return kAllEases[i];
  }
  return std::nullopt;
}

}  // namespace engine::tween
