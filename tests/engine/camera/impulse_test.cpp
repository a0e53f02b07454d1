// Camera impulses: the Shake forms, decay to exactly nothing in real time, distance, listener
// settings, determinism and the fixed pool.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "camera_fixture.h"
#include "engine/camera/impulse_source.h"
#include "engine/core/error.h"

namespace engine::camera::test {
namespace {

/// A live still camera at the origin, looking along +z, and an impulse source beside it.
struct ShakeScene : CameraScene {
  // The base scene is built before these members, so the world they use already exists. Both must
  // be in place before the constructor body sets the definition and steps.
  VirtualCamera& shot = Camera("StartCam", 10);
  ImpulseSource& source = world.CreateObject("Shaker").AddComponent<ImpulseSource>();

  ShakeScene() {
    source.definition.amplitude = 1.0f;
    source.definition.frequency = 4.0f;
    source.definition.decay = 0.5f;
    // One frame makes the camera live before a test shakes it. It also leaves the impulse field
    // untouched, so the first Shake() of a test is the first emission of its world.
    h.StepFrames(1);
  }
  // The shake alone, as the brain's output with it minus the output without it. A still camera at
  // rest gives exactly zero.
  glm::vec3 displacement() const { return brain.output().position - brain.unshakenOutput().position; }
};

// The scene is a second base beside the gtest fixture, so ShakeScene itself stays a plain struct
// that EachShakeFormScalesAndAimsTheSameSignal can build as a local, once per case.
struct Shaking : ::testing::Test, ShakeScene {};

struct FormCase {
  const char* name;
  std::function<void(ImpulseSource&)> shake;
  /// The expected displacement, given the plain Shake()'s signed strength along its velocity.
  std::function<glm::vec3(float)> expected;
};

TEST(ImpulseForms, EachShakeFormScalesAndAimsTheSameSignal) {
  // Every case runs in a fresh World, where its impulse is the first emitted and so has the same
  // signal; only the form's velocity, position and force differ.
  const auto Run = [](const std::function<void(ImpulseSource&)>& shake) {
    // The velocity points down with length 2, the falloff starts at distance 5 and ends at 5 + 10
    // = 15. The cases below are worked out from these numbers.
    ShakeScene run;
    run.source.definition.defaultVelocity = {0, -2, 0};
    run.source.definition.impactRadius = 5.0f;
    run.source.definition.dissipationDistance = 10.0f;
    shake(run.source);
    // The first frame after a shake shows it at age 0 and the second at 0.1 s, so all forms are
    // sampled at the same age.
    run.h.StepFrames(2);
    return run.displacement();
  };
  const glm::vec3 plain = Run([](ImpulseSource& s) { s.Shake(); });
  // Displacement is velocity times one signed strength k. With the default velocity (0, -2, 0)
  // that makes y = -2k, hence k = -y / 2. A force of 2.5 then gives y = -5k.
  const float strength = -plain.y / 2.0f;
  // With a strength near zero the expected displacements would vanish too, and the cases would
  // pass without showing anything.
  ASSERT_GT(std::abs(strength), 0.01f) << "the sampled moment must show some shake";
  EXPECT_EQ(plain.x, 0.0f);
  EXPECT_EQ(plain.z, 0.0f);

  // Distance to the camera at the origin sets the falloff. At 4 the shake is within the radius of
  // 5 and keeps full strength; at 10 it has lost (10 - 5) / 10 = half; at 16 it is past 15 and
  // gives nothing.
  const std::vector<FormCase> cases = {
      {"scaled by a force", [](ImpulseSource& s) { s.Shake(2.5f); },
       [](float k) { return glm::vec3(0, -5.0f * k, 0); }},
      {"a negative force turns it round", [](ImpulseSource& s) { s.Shake(-1.0f); },
       [](float k) { return glm::vec3(0, 2.0f * k, 0); }},
      {"with a velocity", [](ImpulseSource& s) { s.Shake(glm::vec3(3, 0, 4)); },
       [](float k) { return glm::vec3(3.0f * k, 0, 4.0f * k); }},
      {"at a position within the radius", [](ImpulseSource& s) { s.Shake(glm::vec3(0, 0, 4), glm::vec3(1, 0, 0)); },
       [](float k) { return glm::vec3(k, 0, 0); }},
      {"halfway through the dissipation", [](ImpulseSource& s) { s.Shake(glm::vec3(10, 0, 0), glm::vec3(1, 0, 0)); },
       [](float k) { return glm::vec3(0.5f * k, 0, 0); }},
      {"beyond the dissipation", [](ImpulseSource& s) { s.Shake(glm::vec3(0, 16, 0), glm::vec3(1, 0, 0)); },
       [](float) { return glm::vec3(0); }},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(Run(c.shake), c.expected(strength), 1e-5f);
  }
}

TEST_F(Shaking, AShakeDiesOutCompletelyAfterItsDecayInRealTime) {
  // The passes share one scene. That works because each ends with no active impulse, so the next
  // starts from a camera at rest. At scale 0 game time stands still, yet the shake has to end on
  // the same frame.
  for (float scale : {1.0f, 0.1f, 0.0f}) {
    SCOPED_TRACE("time scale " + std::to_string(scale));
    world.time().SetTimeScale(scale);
    source.Shake(glm::vec3(0, 3, 0));
    float largest = 0.0f;
    for (int frame = 0; frame < 5; ++frame) {
      h.StepFrames(1);
      const float age = 0.1f * static_cast<float>(frame);
      // The bound falls with the square of the remaining life. At frame 2 the age is 0.2 s, so (1
      // - 0.4)² = 0.36 and a velocity of length 3 may move the view by at most 1.08.
      const float envelope = (1.0f - age / 0.5f) * (1.0f - age / 0.5f);
      const float size = glm::length(displacement());
      EXPECT_LE(size, 3.0f * envelope + 1e-5f) << "frame " << frame;
      largest = std::max(largest, size);
    }
    // The loop above sets upper bounds, which a camera that did not shake would also meet.
    EXPECT_GT(largest, 0.1f);
    // The sixth frame brings the age to 0.5 s, the full decay, and the impulse must leave the
    // pool. The comparisons below are exact on purpose: a tiny remainder would fail them.
    h.StepFrames(1);
    EXPECT_EQ(world.Get<CameraSystem>().impulses().activeCount(), 0u);
    EXPECT_EQ(brain.output().position, brain.unshakenOutput().position) << "exactly nothing once decayed";
    EXPECT_EQ(brain.output().rotation, brain.unshakenOutput().rotation);
  }
}

struct ListenerCase {
  const char* name;
  float gain;
  bool enabled;
  // The expected displacement as a multiple of the one seen before the listener was changed.
  float factor;
};

TEST_F(Shaking, TheListenerScalesOrMutesTheShake) {
  source.Shake();
  h.StepFrames(2);
  const glm::vec3 reference = displacement();
  ASSERT_GT(glm::length(reference), 0.01f);
  const std::vector<ListenerCase> cases = {
      {"double gain", 2.0f, true, 2.0f}, {"no gain", 0.0f, true, 0.0f}, {"disabled", 1.0f, false, 0.0f}};
  for (const ListenerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets both the gain and the enabled state, so nothing carries over from the case
    // before.
    listener.gain = c.gain;
    listener.SetEnabled(c.enabled);
    world.Get<CameraSystem>().Update(0.0f);  // same moment, new listener settings
    ExpectNear(displacement(), reference * c.factor, 1e-5f);
  }
}

TEST_F(Shaking, RotationGainTiltsTheViewWithTheShake) {
  listener.rotationGain = 10.0f;
  source.Shake(glm::vec3(0, 1, 0));
  h.StepFrames(2);
  const float up = displacement().y;
  ASSERT_GT(std::abs(up), 0.01f);
  const glm::vec3 forward = brain.output().rotation * glm::vec3(0, 0, 1);
  // rotationGain is in degrees per unit of displacement. A shake of 0.5 upward at gain 10 tilts
  // the view by 5 degrees, and the arcsine of the unit forward vector's y gives that angle back.
  EXPECT_NEAR(std::asin(forward.y), glm::radians(10.0f * up), 1e-4f) << "a shake upward aims the view upward";
  EXPECT_NEAR(forward.x, 0.0f, 1e-6f);
}

TEST(ImpulseField, TheSameEmissionsShakeAlikeInEveryWorldAndEachImpulseHasItsOwnSignal) {
  ImpulseDefinition definition;
  // The samples cover about half a second, so a decay of 2 s keeps the impulses alive through the
  // whole trace.
  definition.decay = 2.0f;
  const auto Trace = [&](int impulses) {
    ImpulseField field;
    for (int i = 0; i < impulses; ++i) field.Emit(definition, glm::vec3(0), glm::vec3(0, 1, 0));
    std::vector<float> samples;
    for (int frame = 0; frame < 30; ++frame) {
      field.Advance(1.0f / 60.0f);
      samples.push_back(field.Displacement(glm::vec3(0)).y);
    }
    return samples;
  };
  // Exact equality of two separate fields: the signal may depend on the emissions and the time
  // steps, but on no random state shared between fields.
  EXPECT_EQ(Trace(1), Trace(1));
  // Two impulses with identical settings but their own phases do not just double the first.
  const std::vector<float> one = Trace(1);
  const std::vector<float> two = Trace(2);
  int differing = 0;
  // The first impulse is the same in both traces, so two - 2 * one leaves the second signal minus
  // the first. Signals may cross now and then, hence a count over the 30 samples rather than a
  // demand on each.
  for (std::size_t i = 0; i < one.size(); ++i) differing += std::abs(two[i] - 2.0f * one[i]) > 1e-3f ? 1 : 0;
  EXPECT_GT(differing, 10);
}

TEST(ImpulseField, AFullPoolReplacesTheImpulseNearestItsEnd) {
  ImpulseField field;
  ImpulseDefinition slow;
  slow.decay = 10.0f;
  ImpulseDefinition quick;
  quick.decay = 1.0f;
  // The quick impulse pushes along x and the slow ones along y, so the x displacement at the end
  // tells whether the quick one is still in the pool.
  field.Emit(quick, glm::vec3(0), glm::vec3(1, 0, 0));
  for (std::size_t i = 1; i < ImpulseField::kCapacity; ++i) field.Emit(slow, glm::vec3(0), glm::vec3(0, 1, 0));
  // An impulse starts at age 0 on the first Advance after its emission, whatever the step. This
  // empty step gets that out of the way, so the next one ages them all by 0.5 s.
  field.Advance(0.0f);
  field.Advance(0.5f);  // the quick one is halfway through, the slow ones at 5%
  field.Emit(slow, glm::vec3(0), glm::vec3(0, 1, 0));
  EXPECT_EQ(field.activeCount(), ImpulseField::kCapacity);
  // emittedCount goes on counting past the pool size, while activeCount stays at the capacity.
  EXPECT_EQ(field.emittedCount(), ImpulseField::kCapacity + 1);
  EXPECT_EQ(field.Displacement(glm::vec3(0)).x, 0.0f) << "the quick impulse was the one replaced";
}

TEST_F(Shaking, NonFiniteShakesAreRefusedAndEmitNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_THROW(source.Shake(nan), ArgumentOutOfRange);
  EXPECT_THROW(source.Shake(glm::vec3(0, inf, 0)), ArgumentOutOfRange);
  EXPECT_THROW(source.Shake(glm::vec3(nan), glm::vec3(1, 0, 0)), ArgumentOutOfRange);
  // The total of emissions is checked, not the active ones, so an impulse that was added and
  // dropped again would show as well.
  EXPECT_EQ(world.Get<CameraSystem>().impulses().emittedCount(), 0u);
}

}  // namespace
}  // namespace engine::camera::test
