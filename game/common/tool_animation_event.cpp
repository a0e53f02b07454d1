#include "game/common/tool_animation_event.h"

#include <variant>

namespace Korvath {

ToolAnimationEvent::ToolAnimationEvent() {
  // An animation event without an int argument passes 0, as clips do by default.
  Expose("AnimationEventUse", [this](const engine::MessageArg& arg) {
    if (const int* index = std::get_if<int>(&arg)) {
      AnimationEventUse(*index);
    } else if (std::holds_alternative<std::monostate>(arg)) {
      AnimationEventUse(0);
    }
  });
}

void ToolAnimationEvent::AnimationEventUse(int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= animationEvents.size()) return;
  if (engine::Event<>* event = animationEvents[static_cast<std::size_t>(i)].get()) event->Raise();
}

}  // namespace Korvath
