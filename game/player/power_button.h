#pragma once
/// `PowerButton`: fills with the human team's power charge and opens casting mode when tapped.
///
/// On each `PowerCharged(ratio)` (charge / maximum: 0 empty, 1 or more full): every running
/// tween of the button's object and its two fill images is completed at once, both images fill
/// to `ratio` over 0.5 s, and then: 0: non-interactable, scale to 1 over 0.5 s (in-bounce);
/// 1 or more: interactable, scale to 2 over 0.5 s (out-bounce); between: a punch of 0.1 on the
/// scale over 0.5 s (10 vibrations, elasticity 1), interactable.
/// The button is usable exactly while the last charge ratio is above zero: each showing sets
/// that again (a cast abandoned at full charge leaves it usable). A tap calls `CastPower()` of
/// the registry's PLAYER and makes the button non-interactable.

#include "engine/core/ref.h"
#include "game/core/kx_behaviour.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace Korvath {

class PowerButton : public KXBehaviour {
 public:
  /// Seconds of the fill and scale tweens.
  static constexpr float kTweenSeconds = 0.5f;
  /// Scale of a full button.
  static constexpr float kFullScale = 2.0f;
  /// Punch strength per axis of a charge between empty and full.
  static constexpr float kPunch = 0.1f;

  // Scene references.
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Image> ImageToFillIcon;
  engine::Ref<engine::ui::Image> ImageToFillBack;

  /// The charge listener (see above).
  void OnPowerCharged(float ratio);
  /// The tap: PLAYER's CastPower(), then non-interactable.
  void PowerClicked();

  /// The last charge ratio received (0 before the first).
  float ratio() const { return _ratio; }

 protected:
  /// Showing: interactable exactly when the last ratio is above zero.
  void OnEnable() override;
  /// First frame: the tap, the human team's PowerCharged (through the match manager), then
  /// OnPowerCharged with the team's charge ratio as it stands (0 on an empty charge).
  void Start() override;
  void OnDestroy() override;

 private:
  void SetInteractable(bool interactable);

  float _ratio = 0.0f;
};

}  // namespace Korvath
