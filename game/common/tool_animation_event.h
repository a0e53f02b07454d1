#pragma once
/// `ToolAnimationEvent`: relays animation events by index. Animation clips call the exposed
/// operation "AnimationEventUse" with an int; entry i of `animationEvents` is raised.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/events/event.h"

namespace Korvath {

class ToolAnimationEvent : public engine::Component {
 public:
  ToolAnimationEvent();

  /// Set in the scene; an empty entry is a slot with nothing to raise.
  std::vector<std::unique_ptr<engine::Event<>>> animationEvents;

  /// Raises `animationEvents[i]` when 0 <= i < count and the entry is set; otherwise nothing.
  void AnimationEventUse(int i);
};

}  // namespace Korvath
