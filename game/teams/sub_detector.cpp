#include "game/teams/sub_detector.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/common/kvo_helper.h"
#include "game/teams/detector_brain.h"

namespace Korvath {

SubDetector::SubDetector() : _eventDetection(std::make_shared<DetectionEvent>()) {}

DetectorBrain* SubDetector::detectorBrain() const { return _detectorBrain.Get(); }

void SubDetector::Awake() {
  KXBehaviour::Awake();
  KvoHelper::KvoGetComponent(*this, _collider);
  DetectorBrain* brain = gameObject().GetComponentInParent<DetectorBrain>();
  _detectorBrain = brain;
  if (!brain) {
    world().log().Error(
        fmt::format("detection zone \"{}\" on {}: no DetectorBrain on the object or above it", detectionID, name()));
    return;
  }
  _registered = brain->RegisterDetection(detectionID, _eventDetection);
  if (!_registered) {
    world().log().Error(
        fmt::format("detection zone \"{}\" on {}: {} already has a zone with that id; this one is ignored", detectionID,
                    name(), brain->name()));
  }
}

void SubDetector::Start() {
  if (engine::physics::Collider* c = _collider.Get()) c->SetTrigger(true);
}

void SubDetector::OnDestroy() {
  if (DetectorBrain* brain = _detectorBrain.Get(); brain && _registered) {
    brain->UnregisterDetection(detectionID, *_eventDetection);
  }
  KXBehaviour::OnDestroy();
}

void SubDetector::OnTriggerEnter(engine::physics::Collider& other) { Report(DetectionStates::Enter, other); }
void SubDetector::OnTriggerStay(engine::physics::Collider& other) { Report(DetectionStates::Stay, other); }
void SubDetector::OnTriggerExit(engine::physics::Collider& other) { Report(DetectionStates::Exit, other); }

void SubDetector::Report(DetectionStates state, engine::physics::Collider& other) {
  const std::string& tag = other.gameObject().tag();
  for (const std::string& accepted : AcceptedTags) {
    if (accepted == tag) {
      _eventDetection->Raise(state, other, accepted);
      return;
    }
  }
}

}  // namespace Korvath
