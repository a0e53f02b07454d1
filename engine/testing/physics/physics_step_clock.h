#pragma once
/// Wall time spent inside a World's physics step, for benchmarks: two systems stamp the clock
/// right before and right after the physics system in the World's fixed-step order (contact
/// callbacks included, since they run inside that step).
///
///   engine::testing::PhysicsStepClock clock;
///   clock.Install(world);        // on a fresh World, before anything creates the physics system
///   ... frames ...
///   clock.seconds();             // summed over every fixed step since Install

#include "engine/core/world.h"

namespace engine::testing {

class PhysicsStepClock {
 public:
  /// Adds the stamping systems around the physics system (which it creates). Throws
  /// std::logic_error when the World already has a physics system (the order would be wrong).
  void Install(World& world);
  double seconds() const { return _seconds; }

  // Called by the stamping systems.
  void Begin();
  void End();

 private:
  double _startedAt = 0.0;
  double _seconds = 0.0;
};

}  // namespace engine::testing
