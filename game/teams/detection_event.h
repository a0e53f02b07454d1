#pragma once
/// `DetectionEvent`: what a detection zone publishes for each contact it accepts, with
/// listeners taking (phase of the contact, the other collider, the tag that matched).
/// Listeners are added and removed by identity and called in add order (engine::Event).

#include <string>

#include "engine/events/event.h"
#include "engine/physics/collider.h"
#include "game/core/enums.h"

namespace Korvath {

using DetectionEvent = engine::Event<DetectionStates, engine::physics::Collider&, const std::string&>;

}  // namespace Korvath
