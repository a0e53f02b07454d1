#pragma once
// A 60-widget in-match HUD for the UI benchmark and the zero-allocation test: score bar with
// texts and a timer fill, joystick, action and power buttons, hand-sign panel, spell banner,
// half-time screen and a settings overlay on a second canvas.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"

namespace bench {

struct HudScene {
  std::vector<engine::ui::Button*> buttons;
  engine::ui::Joystick* joystick = nullptr;
  /// Screen points to hit-test: every button, the joystick and a few empty or covered spots.
  std::vector<glm::vec2> probes;
  /// Objects with a graphic or a pointer target.
  int widgets = 0;
  /// Clicks of every button, summed.
  int clicks = 0;
};

/// Builds the HUD in `world` (which must outlive `scene`; the scene must not move).
void BuildHud(engine::World& world, HudScene& scene);

}  // namespace bench
