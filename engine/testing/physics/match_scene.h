#pragma once
// The benchmark scene built from engine objects and components: a static ground, a ball (CCD),
// eight characters with locked rotation and height and a trigger zone each, two kinematic keepers and two
// goal triggers, played by MatchScript. Every contact callback is counted.
//
// Planned (the game's setup): the pitch is a PlaneCollider and every object sits on its layer
// of the project's plan (engine/physics/layers.h). Legacy: a 1 m thick box for the pitch and
// every object on the default layer, so that every pair the contact rules allow is tested.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/testing/physics/match_script.h"

namespace bench {

struct ContactTotals {
  std::uint64_t triggerEnter = 0;
  std::uint64_t triggerStay = 0;
  std::uint64_t triggerExit = 0;
  std::uint64_t collisionEnter = 0;
  std::uint64_t collisionExit = 0;
  std::uint64_t goals = 0;
};

enum class SceneStyle : std::uint8_t { Planned, Legacy };

class MatchScene {
 public:
  /// Builds the scene in `world` (which must outlive this object).
  explicit MatchScene(engine::World& world, SceneStyle style = SceneStyle::Planned);
  ~MatchScene();
  MatchScene(const MatchScene&) = delete;
  MatchScene& operator=(const MatchScene&) = delete;

  const ContactTotals& totals() const { return _totals; }
  MatchScript& script() { return *_script; }
  /// Poses of the ball, the keepers and the characters (the order RawScene hashes them in).
  std::uint64_t PoseHash() const;

 private:
  ContactTotals _totals;
  std::unique_ptr<MatchScript> _script;
  std::vector<engine::Ref<engine::GameObject>> _bodies;
};

}  // namespace bench
