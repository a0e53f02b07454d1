#pragma once
/// `DetectorBrain`: groups the detection zones (SubDetector) beneath one actor into a table by
/// zone id. Its object carries a Rigidbody that the brain makes kinematic, so the zones form
/// one sensor body that follows the actor and is never pushed; it is separate from the actor's
/// own body (a contact zone therefore also touches its own actor's collider).
///
/// Listeners look a zone up by id (on their first frame or later) and add themselves to the
/// returned event; the event stays the same for the zone's whole life. The table never drops an
/// entry: a destroyed zone's event stays there for the brain's life (it is never raised again),
/// so a listener that looks its id up later, to remove itself, finds it. A zone registering the
/// id of a destroyed zone is refused like any second zone with that id.

#include <map>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "game/core/kx_behaviour.h"
#include "game/teams/detection_event.h"

namespace Korvath {

class DetectorBrain : public KXBehaviour {
 public:
  using DetectionTable = std::map<std::string, std::shared_ptr<DetectionEvent>>;

  DetectorBrain() = default;

  /// The brain's own body; taken from this object on creation unless set beforehand.
  engine::physics::Rigidbody* rigidbody() const { return _rigidbody.Get(); }
  void SetRigidbody(engine::physics::Rigidbody* body) { _rigidbody = body; }

  /// Zone id → that zone's event, filled by the zones beneath the brain.
  const DetectionTable& Detections() const { return _detections; }
  /// The event of zone `id`; throws MissingKey (naming the id and this object) when no zone
  /// registered it.
  DetectionEvent& Detection(const std::string& id) const;

  /// Adds a zone's event under `id`. Refuses (returns false, table unchanged) an id that is
  /// already registered.
  bool RegisterDetection(const std::string& id, std::shared_ptr<DetectionEvent> event);

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::physics::Rigidbody> _rigidbody;
  DetectionTable _detections;
};

}  // namespace Korvath
