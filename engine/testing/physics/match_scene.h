#pragma once
// The benchmark scene built from engine objects and components: a static ground, a ball (CCD),
// eight characters with locked rotation and a trigger zone each, two kinematic keepers and two
// goal triggers, played by MatchScript. Every contact callback is counted.

#include <cstdint>
#include <memory>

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

class MatchScene {
 public:
  /// Builds the scene in `world` (which must outlive this object).
  explicit MatchScene(engine::World& world);
  ~MatchScene();
  MatchScene(const MatchScene&) = delete;
  MatchScene& operator=(const MatchScene&) = delete;

  const ContactTotals& totals() const { return _totals; }
  MatchScript& script() { return *_script; }

 private:
  ContactTotals _totals;
  std::unique_ptr<MatchScript> _script;
};

}  // namespace bench
