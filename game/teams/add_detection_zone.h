#pragma once
/// Builds a detection zone the way the scene data describes one: on `object`, a collider of
/// type `C` (built from `shape`) that is a trigger before it joins physics, and a SubDetector
/// whose id and accepted tags are set before it wakes, so the zone registers under `id` at once
/// and never pushes anything, even when it is made during play. The object's layer (the zone
/// layers of engine/physics/layers.h) is the caller's to set.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "game/teams/sub_detector.h"

namespace Korvath {

template <class C, class... A>
SubDetector& AddDetectionZone(engine::GameObject& object, std::string id, std::vector<std::string> acceptedTags,
                              A&&... shape) {
  object.AddComponentWith<C>([](C& collider) { collider.SetTrigger(true); }, std::forward<A>(shape)...);
  return object.AddComponentWith<SubDetector>([&](SubDetector& zone) {
    zone.detectionID = std::move(id);
    zone.AcceptedTags = std::move(acceptedTags);
  });
}

}  // namespace Korvath
