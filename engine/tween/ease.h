#pragma once
/// Easing functions for tweens: map normalised time t in [0, 1] to eased progress.
/// Every standard ease returns exactly 0 at t = 0 and exactly 1 at t = 1; Back and Elastic
/// overshoot outside [0, 1] in between. Input outside [0, 1] is clamped.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::tween {

enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// Every ease, in declaration order.
inline constexpr std::array<Ease, 31> kAllEases = {
    Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce};

/// Eased progress for normalised time `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

/// The ease's name as written in data files ("OutQuad").
std::string_view EaseName(Ease ease);
/// The ease named `name` (exact, case-sensitive), or nullopt.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine::tween
