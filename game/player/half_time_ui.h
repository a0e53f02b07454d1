#pragma once
/// `HalfTimeUI`: the half-time screen (held by the in-match menu). `HalfTime()` titles it
/// "Half Time" in `blueColor` and stages it; `Display()` stages it without touching the title:
///   at once   camera "HalfTimeCam"
///   +0.5 s    the referee's trigger "Gesture"
///   +1 s      the title group pops in (opacity and scale from 0 to 1 over 0.5 s, out-back)
///   +1.5 s    the play-on group pops in the same way
/// (scaled seconds, delayed calls of this component: hiding the screen drops the steps still
/// pending). Play-on offers an interstitial (not awaited) and asks the match manager for the
/// computer's kick-off.

#include <glm/vec4.hpp>

#include "engine/core/ref.h"
#include "game/core/kx_behaviour.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace Korvath {

class HalfTimeUI : public KXBehaviour {
 public:
  static constexpr float kGestureDelay = 0.5f;
  static constexpr float kTitleDelay = 1.0f;
  static constexpr float kNextDelay = 1.5f;
  static constexpr float kPopSeconds = 0.5f;

  // Scene references.
  engine::Ref<engine::ui::Text> displayText;
  /// The title group.
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  /// The group holding the play-on button.
  engine::Ref<engine::ui::CanvasGroup> nextCanvasGroup;
  engine::Ref<engine::ui::Button> playBackButton;
  /// The title's colour at half time (red, green, blue, opacity).
  glm::vec4 blueColor{0.2f, 0.4f, 1.0f, 1.0f};

  /// Title "Half Time" in blueColor, then Display().
  void HalfTime();
  /// The staged sequence above.
  void Display();
  /// Play-on: ShowInterstitial(no-op, -1, false) of the ads manager (skipped without one), then
  /// the match manager's PrepareMatchEngagement(Enemy).
  void PlayBack();

 protected:
  /// First frame: the play-on button's tap calls PlayBack.
  void Start() override;
  void OnDestroy() override;

 private:
  static void PopIn(engine::ui::CanvasGroup& group);
};

}  // namespace Korvath
