/*
 * Turns the trigger contacts of one object into events for listeners elsewhere. Creation resolves
 * the tags and shares the zone's event with the brain; after that each physics callback goes
 * through Report, which compares interned ids and raises the event on the first match. The ids run
 * parallel to AcceptedTags, and the shared index gives the string sent to listeners.
 */
#include "game/teams/sub_detector.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/tags.h"
#include "engine/core/world.h"
#include "game/common/kvo_helper.h"
#include "game/teams/detector_brain.h"

namespace Korvath {

SubDetector::SubDetector() : _eventDetection(std::make_shared<DetectionEvent>()) {
  // A character's range zone is listened to by its computer controller and, while the human
  // steers it, by the player controller: both fit without an allocation mid-match.
  _eventDetection->Reserve(2);
}

DetectorBrain* SubDetector::detectorBrain() const { return _detectorBrain.Get(); }

void SubDetector::Awake() {
  KXBehaviour::Awake();
  KvoHelper::KvoGetComponent(*this, _collider);
  ResolveAcceptedTags();
  DetectorBrain* brain = gameObject().GetComponentInParent<DetectorBrain>();
  _detectorBrain = brain;
  if (!brain) {
    world().log().Error(
        fmt::format("detection zone \"{}\" on {}: no DetectorBrain on the object or above it", detectionID, name()));
    return;
  }
  if (!brain->RegisterDetection(detectionID, _eventDetection)) {
    world().log().Error(
        fmt::format("detection zone \"{}\" on {}: {} already has a zone with that id; this one is ignored", detectionID,
                    name(), brain->name()));
  }
}

void SubDetector::Start() {
  // Resolved again, so that tags filled in after Awake are picked up.
  ResolveAcceptedTags();
  if (engine::physics::Collider* c = _collider.Get()) c->SetTrigger(true);
}

void SubDetector::ResolveAcceptedTags() {
  engine::Tags& tags = world().Get<engine::Tags>();
  // Cleared first because this runs more than once, and the ids must match AcceptedTags index for
  // index.
  _acceptedIds.clear();
  for (const std::string& tag : AcceptedTags) _acceptedIds.push_back(tags.Intern(tag));
}

void SubDetector::OnTriggerEnter(engine::physics::Collider& other) { Report(DetectionStates::Enter, other); }
void SubDetector::OnTriggerStay(engine::physics::Collider& other) { Report(DetectionStates::Stay, other); }
void SubDetector::OnTriggerExit(engine::physics::Collider& other) { Report(DetectionStates::Exit, other); }

void SubDetector::Report(DetectionStates state, engine::physics::Collider& other) {
  // Equal sizes keep AcceptedTags[i] below in range.
  if (_acceptedIds.size() != AcceptedTags.size()) ResolveAcceptedTags();  // the list grew or shrank
  const engine::TagId tag = other.gameObject().tagId();
  for (std::size_t i = 0; i < _acceptedIds.size(); ++i) {
    if (_acceptedIds[i] == tag) {
      _eventDetection->Raise(state, other, AcceptedTags[i]);
      // One contact raises at most one event, even when its tag is listed twice.
      return;
    }
  }
}

}  // namespace Korvath
