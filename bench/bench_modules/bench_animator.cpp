// animator_ns: one animator update (Advance by a 60 Hz frame) of a 12-state character-like
// controller, with parameters changing, cross-fades, triggers and dribble marks firing events.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/world.h"

namespace {

// Measures the cost of advancing one animator by a 60 Hz frame while a scripted schedule keeps its
// state machine busy. The JSON below defines the controller; the benchmark parses it once, then
// writes parameters and triggers from a frame counter and calls Advance directly, without running
// World frames. Clip events reach the listener on the same object by function name, and its
// tallies become the event rate. Parameter, clip and state names tie the JSON to the code, so a
// rename has to be made on both sides.
constexpr const char* kTwelveStates = R"({
  "parameters": {
    "IsRunning": {"kind": "bool"}, "HasBall": {"kind": "bool"}, "Speed": {"kind": "float", "default": 1},
    "Offset": {"kind": "float"}, "Jutsu": {"kind": "int"},
    "Shoot": {"kind": "trigger"}, "Pass": {"kind": "trigger"}, "Tackle": {"kind": "trigger"},
    "Stumble": {"kind": "trigger"}, "Fall": {"kind": "trigger"}, "Win": {"kind": "trigger"},
    "Loose": {"kind": "trigger"}, "Jump": {"kind": "trigger"}, "CastSpell": {"kind": "trigger"}
  },
  "clips": {
    "Idle": {"length": 2.0, "loop": true},
    "Run": {"length": 0.7, "loop": true},
    "RunBall": {"length": 0.7, "loop": true, "events": [{"time": 0.1, "function": "PushBall"},
                                                        {"time": 0.45, "function": "PushBall"}]},
    "Shoot": {"length": 0.6, "events": [{"time": 0.3, "function": "Release"}]},
    "Pass": {"length": 0.5, "events": [{"time": 0.25, "function": "Release"}]},
    "Tackle": {"length": 0.8},
    "Stumble": {"length": 1.0},
    "Fall": {"length": 1.5},
    "Win": {"length": 1.2, "loop": true},
    "Lose": {"length": 1.4, "loop": true},
    "Jump": {"length": 0.9},
    "Cast": {"length": 1.1, "events": [{"time": 0.7, "function": "Release", "int": 1}]}
  },
  "defaultState": "Idle",
  "states": {
    "Idle": {"clip": "Idle", "cycleOffsetParameter": "Offset", "transitions": [
      {"to": "Run", "conditions": [{"parameter": "IsRunning", "is": true}, {"parameter": "HasBall", "is": false}], "duration": 0.15},
      {"to": "RunBall", "conditions": [{"parameter": "IsRunning", "is": true}, {"parameter": "HasBall", "is": true}], "duration": 0.15}]},
    "Run": {"clip": "Run", "speedParameter": "Speed", "transitions": [
      {"to": "Idle", "conditions": [{"parameter": "IsRunning", "is": false}], "duration": 0.2},
      {"to": "RunBall", "conditions": [{"parameter": "HasBall", "is": true}], "duration": 0.1},
      {"to": "Tackle", "conditions": [{"parameter": "Tackle"}], "duration": 0.05}]},
    "RunBall": {"clip": "RunBall", "speedParameter": "Speed", "transitions": [
      {"to": "Idle", "conditions": [{"parameter": "IsRunning", "is": false}], "duration": 0.2},
      {"to": "Run", "conditions": [{"parameter": "HasBall", "is": false}], "duration": 0.1},
      {"to": "Shoot", "conditions": [{"parameter": "Shoot"}], "duration": 0.05},
      {"to": "Pass", "conditions": [{"parameter": "Pass"}], "duration": 0.05}]},
    "Shoot": {"clip": "Shoot", "transitions": [{"to": "Idle", "exitTime": 0.9, "duration": 0.1}]},
    "Pass": {"clip": "Pass", "transitions": [{"to": "Run", "exitTime": 0.9, "duration": 0.1}]},
    "Tackle": {"clip": "Tackle", "transitions": [{"to": "Idle", "exitTime": 1.0, "duration": 0.1}]},
    "Stumble": {"clip": "Stumble", "transitions": [{"to": "Idle", "exitTime": 1.0, "duration": 0.2}]},
    "Fall": {"clip": "Fall", "transitions": [{"to": "Idle", "exitTime": 1.0, "duration": 0.3}]},
    "Win": {"clip": "Win"},
    "Lose": {"clip": "Lose"},
    "Jump": {"clip": "Jump", "transitions": [{"to": "Idle", "exitTime": 1.0, "duration": 0.1}]},
    "Cast": {"clip": "Cast", "transitions": [
      {"to": "Idle", "exitTime": 1.0, "duration": 0.1},
      {"to": "Cast", "conditions": [{"parameter": "Jutsu", "greater": 0}]}]}
  },
  "anyState": [
    {"to": "Fall", "conditions": [{"parameter": "Fall"}], "canTransitionToSelf": true},
    {"to": "Stumble", "conditions": [{"parameter": "Stumble"}]},
    {"to": "Win", "conditions": [{"parameter": "Win"}]},
    {"to": "Lose", "conditions": [{"parameter": "Loose"}]},
    {"to": "Jump", "conditions": [{"parameter": "Jump"}]},
    {"to": "Cast", "conditions": [{"parameter": "CastSpell"}], "duration": 0.1}
  ]
})";

// Receives the clip events. Its exposed names must equal the "function" values in the JSON:
// PushBall comes from the RunBall clip, Release from Shoot, Pass and Cast.
struct Listener : engine::Component {
  void Awake() override {
    Expose("PushBall", [this] { ++pushes; });
    Expose("Release", [this] { ++releases; });
  }
  long pushes = 0;
  long releases = 0;
};

// Setup stays outside the timed loop, but the parameter writes are inside it, so their small cost
// is part of animator_ns.
void BM_AnimatorUpdate(benchmark::State& state) {
  engine::World world(engine::WorldOptions{1, "bench", engine::LogLevel::Warn, false});
  engine::GameObject& character = world.CreateObject("Character");
  Listener& listener = character.AddComponent<Listener>();
  engine::Animator& animator =
      character.AddComponent<engine::Animator>(engine::AnimatorController::Parse("bench.json", kTwelveStates));
  // Hashing the names once here keeps string work out of the timed loop.
  const int isRunning = engine::Animator::StringToHash("IsRunning");
  const int hasBall = engine::Animator::StringToHash("HasBall");
  const int speed = engine::Animator::StringToHash("Speed");
  // Shoot and Pass leave only from RunBall and Tackle only from Run, while the other four are
  // anyState transitions. Win and Loose are not raised, so the run does not enter those two end
  // states.
  const int triggers[] = {engine::Animator::StringToHash("Shoot"),  engine::Animator::StringToHash("Pass"),
                          engine::Animator::StringToHash("Tackle"), engine::Animator::StringToHash("Fall"),
                          engine::Animator::StringToHash("Jump"),   engine::Animator::StringToHash("CastSpell"),
                          engine::Animator::StringToHash("Stumble")};
  long frame = 0;
  for (auto _ : state) {
    // A character's life in a match: runs, gets and loses the ball, acts every second or so.
    if (frame % 30 == 0) {
      // Integer division makes phases of 90 frames, the first of every four standing: frames 0 to
      // 89 idle, 90 to 359 running, then again from 360. Both 90 and 150 are multiples of 30, so
      // the outer check misses no change.
      animator.SetBool(isRunning, (frame / 90) % 4 != 0);
      // Alternates every 150 frames. Together with the line above, frames 90 to 149 run with the
      // ball, 150 to 299 without it and 300 to 359 with it again.
      animator.SetBool(hasBall, (frame / 150) % 2 == 0);
      // Steps through 0.8, 0.9, 1.0, 1.1 and 1.2, the playback speed parameter of Run and RunBall;
      // frame 120 gives 120 / 30 = 4, so 1.2.
      animator.SetFloat(speed, 0.8f + 0.1f * static_cast<float>((frame / 30) % 5));
    }
    // The modulus must match the array length. Frame 140 raises entry 2, Tackle, and frame 490
    // starts over with Shoot.
    if (frame % 70 == 0) animator.SetTrigger(triggers[(frame / 70) % 7]);
    animator.Advance(1.0f / 60.0f);
    ++frame;
  }
  benchmark::DoNotOptimize(listener.pushes);
  // Rate divides by the elapsed seconds and invert flips the result, leaving nanoseconds per
  // update: 1,000,000 updates in 0.5 s give 0.001 / 0.5 = 0.002, inverted 500.
  state.counters["animator_ns"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-9,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Shows that events really fire: 30 events in 2,000 updates read as 15. Short runs cover only
  // the start of the schedule, so their figure can differ.
  state.counters["events_per_1000_updates"] =
      1000.0 * static_cast<double>(listener.pushes + listener.releases) / static_cast<double>(state.iterations());
  state.counters["errors"] = static_cast<double>(world.errors().count());
}
BENCHMARK(BM_AnimatorUpdate);

}  // namespace
