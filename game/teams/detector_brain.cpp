/*
 * Holds the table through which zones publish their events and listeners find them by id, and
 * takes over the body on its own object.
 */
#include "game/teams/detector_brain.h"

#include "engine/core/error.h"
#include "game/common/kvo_helper.h"

namespace Korvath {

void DetectorBrain::Awake() {
  KXBehaviour::Awake();
  KvoHelper::KvoGetComponent(*this, _rigidbody);
  if (engine::physics::Rigidbody* body = _rigidbody.Get()) body->SetKinematic(true);
}

DetectionEvent& DetectorBrain::Detection(const std::string& id) const {
  auto it = _detections.find(id);
  if (it == _detections.end()) throw engine::MissingKey(id, "detection zones of " + name());
  return *it->second;
}

bool DetectorBrain::RegisterDetection(const std::string& id, std::shared_ptr<DetectionEvent> event) {
  // emplace leaves an existing entry alone, so the first zone keeps the id.
  return _detections.emplace(id, std::move(event)).second;
}

}  // namespace Korvath
