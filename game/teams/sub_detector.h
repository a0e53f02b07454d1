#pragma once
/// `SubDetector`: one named detection zone. It sits on an object with a collider, registers its
/// event under `detectionID` with the nearest DetectorBrain on its object or above, and
/// republishes the physics contacts of its object whose other object's tag is one of
/// `AcceptedTags`: (Enter, Stay once per physics step, or Exit; the other collider; the first
/// entry of `AcceptedTags` equal to that tag). Other contacts produce no event at all.
///
/// The zone's collider is a trigger from creation (scene data sets it; AddDetectionZone does),
/// so a zone made during play never pushes anything; the zone's first frame makes it one too.
/// `AcceptedTags` is designer data: it is read (as interned tag ids, compared on every contact)
/// when the zone is created and on its first frame.
///
/// Configuration errors are logged: no brain above the zone, or an id the brain already has
/// (then this zone's contacts reach no one).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/tag_id.h"
#include "engine/physics/collider.h"
#include "game/core/kx_behaviour.h"
#include "game/teams/detection_event.h"

namespace Korvath {

class DetectorBrain;

class SubDetector : public KXBehaviour {
 public:
  SubDetector();

  /// Designer data: the object tags this zone reports, in order of preference.
  std::vector<std::string> AcceptedTags;
  /// Designer data: the zone's id in its brain's table.
  std::string detectionID;

  /// The zone's shape; taken from this object on creation unless set beforehand.
  engine::physics::Collider* collider() const { return _collider.Get(); }
  void SetCollider(engine::physics::Collider* collider) { _collider = collider; }
  /// The brain this zone registered with (null when none was found).
  DetectorBrain* detectorBrain() const;
  /// This zone's event, the one stored in the brain's table.
  DetectionEvent& eventDetection() const { return *_eventDetection; }

 protected:
  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::physics::Collider& other) override;
  void OnTriggerStay(engine::physics::Collider& other) override;
  void OnTriggerExit(engine::physics::Collider& other) override;

 private:
  void Report(DetectionStates state, engine::physics::Collider& other);
  void ResolveAcceptedTags();

  engine::Ref<engine::physics::Collider> _collider;
  engine::Ref<DetectorBrain> _detectorBrain;
  std::shared_ptr<DetectionEvent> _eventDetection;
  std::vector<engine::TagId> _acceptedIds;  // AcceptedTags, interned
};

}  // namespace Korvath
