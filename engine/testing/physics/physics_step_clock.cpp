/*
 * Measures the wall time of a World's physics step by bracketing the physics system with two
 * stamping systems. Begin keeps a start time and End adds the difference to a running sum, so they
 * must alternate. Both systems hold a plain pointer to the clock, which must live as long as the
 * World keeps stepping.
 */
#include "engine/testing/physics/physics_step_clock.h"

#include <chrono>
#include <stdexcept>

#include "engine/physics/physics_world.h"

namespace engine::testing {

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

class PhysicsStepStart final : public System {
 public:
  explicit PhysicsStepStart(World& /*world*/) {}
  PhysicsStepClock* clock = nullptr;
  void OnFixedStep() override { clock->Begin(); }
};

class PhysicsStepEnd final : public System {
 public:
  explicit PhysicsStepEnd(World& /*world*/) {}
  PhysicsStepClock* clock = nullptr;
  void OnFixedStep() override { clock->End(); }
};

}  // namespace

void PhysicsStepClock::Install(World& world) {
  if (world.TryGet<physics::PhysicsWorld>()) {
    throw std::logic_error("PhysicsStepClock::Install: the World already has its physics system");
  }
  world.Get<PhysicsStepStart>().clock = this;
  // Created between the two stamps, since the order of these calls sets the order of the step.
  world.Get<physics::PhysicsWorld>();
  world.Get<PhysicsStepEnd>().clock = this;
}

void PhysicsStepClock::Begin() { _startedAt = Now(); }
void PhysicsStepClock::End() { _seconds += Now() - _startedAt; }

}  // namespace engine::testing
