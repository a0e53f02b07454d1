// Errors thrown by any kind of callback are caught at its boundary, logged naming the
// callback, the object (or system) and the type, counted, and the frame goes on.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/events/event.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"

namespace engine::test {
namespace {

// Throws std::out_of_range ("<callback> out of range") from the callback named in `failIn`.
struct Thrower : Component {
  std::string failIn;
  // Runs at the start of Update, before the possible throw, so that a row can act from inside a
  // callback.
  std::function<void(Thrower&)> beforeUpdate;
  void Scored(int /*goals*/) { Fail("listener"); }

  void Fail(const std::string& callback) {
    if (failIn == callback) throw std::out_of_range(callback + " out of range");
  }
  void Awake() override { Fail("Awake"); }
  void OnEnable() override { Fail("OnEnable"); }
  void Start() override { Fail("Start"); }
  void FixedUpdate() override { Fail("FixedUpdate"); }
  void Update() override {
    if (beforeUpdate) beforeUpdate(*this);
    Fail("Update");
    // An int does not derive from std::exception, so a handler for that class would miss it, and
    // there is no message to log.
    if (failIn == "Update with a non-standard value") throw 42;
  }
  void LateUpdate() override { Fail("LateUpdate"); }
  void OnDisable() override { Fail("OnDisable"); }
  void OnDestroy() override { Fail("OnDestroy"); }
  void OnApplicationPause(bool) override { Fail("OnApplicationPause"); }
  void OnApplicationQuit() override { Fail("OnApplicationQuit"); }
  void OnTriggerEnter(physics::Collider&) override { Fail("OnTriggerEnter"); }
  void OnCollisionEnter(const physics::Collision&) override { Fail("OnCollisionEnter"); }
};

struct FailingSystem : System {
  explicit FailingSystem(World&) {}
  std::string failIn;
  void OnFixedStep() override {
    if (failIn == "OnFixedStep") throw std::out_of_range("OnFixedStep out of range");
  }
  void OnPhase(FramePhase phase) override {
    // OnPhase is called for more than one phase. Throwing in Render alone keeps the error count at
    // one and fixes the phase named in the log line.
    if (phase == FramePhase::Render && failIn == "OnPhase") throw std::out_of_range("OnPhase out of range");
  }
};

// Checks every frame that the rest of the frame still ran: its LateUpdate, and the destroy
// it asks for in Update.
struct Witness : Component {
  int lates = 0;
  Ref<GameObject> doomed;
  void Update() override {
    // A Ref yields null once its object is gone, so a frame without a new doomed object does
    // nothing here.
    if (GameObject* o = doomed.Get()) world().Destroy(*o);
  }
  void LateUpdate() override { ++lates; }
};

Routine FailAfterAFrame() {
  // Waiting a frame first makes the throw happen when the routine is resumed by the frame loop,
  // not inside StartRoutine().
  co_await NextFrame{};
  throw std::out_of_range("routine out of range");
}

Routine WaitOnAFailingCondition() {
  // The throw comes from the condition, not from the routine's body, and is logged under a kind of
  // its own.
  co_await WaitUntil{[]() -> bool { throw std::out_of_range("condition out of range"); }};
}

// One fresh world per row. The harness comes first because the members after it are built from its
// world, and the witness is created before the thrower so that it watches the same frames.
struct Scene {
  testing::Harness h{1, 0.02f};  // one fixed step per frame
  testing::LogCapture logs{h.world().log()};
  World& w = h.world();
  Witness& witness = w.CreateObject("Witness").AddComponent<Witness>();
  Thrower* thrower = nullptr;
  Event<int> scored{"Scored"};

  // The thrower on an object of its own, `failIn` set before it wakes up.
  Thrower& AddThrower(const std::string& failIn, GameObject* on = nullptr) {
    // Physics rows pass an object that already has its colliders. Either way the object must be
    // called "Thrower", since the log line starts with the object's name.
    GameObject& o = on ? *on : w.CreateObject("Thrower");
    thrower = &o.AddComponentWith<Thrower>([&](Thrower& t) { t.failIn = failIn; });
    return *thrower;
  }
  // A body overlapping the origin from the first step.
  void AddVisitor() {
    // Without gravity the visitor stays where it is created. Its sphere of radius 0.5 then
    // coincides with that of a zone or wall at the same place.
    GameObject& v = w.CreateObject("Visitor");
    v.AddComponent<physics::Rigidbody>().SetUseGravity(false);
    v.AddComponent<physics::SphereCollider>(0.5f);
  }
  // Each frame gets a new object to destroy. The witness asks for it in Update, so an error
  // anywhere in the frame that cut it short would leave the object alive or the LateUpdate count
  // behind.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      witness.doomed = w.CreateObject("Doomed");
      const int lates = witness.lates;
      h.StepFrames(1);
      EXPECT_EQ(witness.lates, lates + 1) << "LateUpdate skipped";
      EXPECT_FALSE(witness.doomed) << "deferred destroys skipped";
    }
  }
};

// A row passes when its run leaves exactly one error in the world and its text in the log at error
// level.
struct Row {
  const char* kind;
  std::function<void(Scene&)> run;
  const char* logged;  // what the error line reads (the type names are added below)
};

// The object's name, then its component type as the log spells it. Moving or renaming the structs
// above changes these strings.
const std::string kThrower = "Thrower (engine::test::(anonymous namespace)::Thrower)";
const std::string kSystem = "FailingSystem (engine::test::(anonymous namespace)::FailingSystem)";

TEST(CallbackErrors, AnyExceptionFromAnyCallbackKindIsLoggedCountedAndTheFrameGoesOn) {
  // For callbacks the frame loop reaches by itself: adding the component and running one frame is
  // enough to provoke the error. The returned function keeps the pointer, which is fine for string
  // literals.
  auto plain = [](const char* callback) {
    return [callback](Scene& s) {
      s.AddThrower(callback);
      s.Frames(1);
    };
  };
  const Row rows[] = {
      {"Awake", plain("Awake"), "Awake of {T} failed: Awake out of range"},
      {"OnEnable", plain("OnEnable"), "OnEnable of {T} failed: OnEnable out of range"},
      {"Start", plain("Start"), "Start of {T} failed: Start out of range"},
      {"FixedUpdate", plain("FixedUpdate"), "FixedUpdate of {T} failed: FixedUpdate out of range"},
      {"Update", plain("Update"), "Update of {T} failed: Update out of range"},
      {"LateUpdate", plain("LateUpdate"), "LateUpdate of {T} failed: LateUpdate out of range"},
      {"Update, not an exception class", plain("Update with a non-standard value"),
       "Update of {T} failed: unknown exception"},
      {"OnDisable",
       [](Scene& s) {
         s.AddThrower("OnDisable");
         // A frame of normal life first, then the disable delivers OnDisable, and the second frame
         // shows that the loop goes on afterwards.
         s.Frames(1);
         s.thrower->SetEnabled(false);
         s.Frames(1);
       },
       "OnDisable of {T} failed: OnDisable out of range"},
      {"OnDestroy",
       [](Scene& s) {
         // Destruction is deferred, so OnDestroy runs at the end of the frame that follows.
         s.w.Destroy(s.AddThrower("OnDestroy").gameObject());
         s.Frames(1);
       },
       "OnDestroy of {T} failed: OnDestroy out of range"},
      {"OnApplicationPause",
       [](Scene& s) {
         s.AddThrower("OnApplicationPause");
         // Frames() still expects a LateUpdate after this, so a paused world has to keep stepping
         // its frames.
         s.w.Pause(true);
         s.Frames(1);
       },
       "OnApplicationPause of {T} failed: OnApplicationPause out of range"},
      {"OnApplicationQuit",
       [](Scene& s) {
         s.AddThrower("OnApplicationQuit");
         s.w.Quit();
         s.Frames(1);
       },
       "OnApplicationQuit of {T} failed: OnApplicationQuit out of range"},
      {"OnTriggerEnter",
       [](Scene& s) {
         GameObject& zone = s.w.CreateObject("Thrower");
         // The zone is a trigger, so the overlap is reported through OnTriggerEnter instead of a
         // collision. The thrower sits on the same object to receive it.
         zone.AddComponent<physics::Rigidbody>().SetKinematic(true);
         zone.AddComponent<physics::SphereCollider>(0.5f).SetTrigger(true);
         s.AddThrower("OnTriggerEnter", &zone);
         s.AddVisitor();
         s.Frames(1);
       },
       "OnTriggerEnter of {T} failed: OnTriggerEnter out of range"},
      {"OnCollisionEnter",
       [](Scene& s) {
         GameObject& wall = s.w.CreateObject("Thrower");
         // The wall has no Rigidbody; the visitor brings the one that this pair needs. With no
         // trigger involved the overlap arrives as a collision.
         wall.AddComponent<physics::SphereCollider>(0.5f);
         s.AddThrower("OnCollisionEnter", &wall);
         s.AddVisitor();
         s.Frames(1);
       },
       "OnCollisionEnter of {T} failed: OnCollisionEnter out of range"},
      {"routine",
       [](Scene& s) {
         // The thrower itself does not fail here; it owns the routine and lends its name to the
         // log line. Two frames are needed because the routine waits one before it throws.
         s.AddThrower("").StartRoutine(FailAfterAFrame());
         s.Frames(2);
       },
       "routine of {T} failed: routine out of range"},
      {"routine condition",
       [](Scene& s) {
         s.AddThrower("").StartRoutine(WaitOnAFailingCondition());
         s.Frames(3);  // checked once: the routine is dropped with its condition
       },
       "routine condition of {T} failed: condition out of range"},
      {"delayed call",
       [](Scene& s) {
         Thrower& t = s.AddThrower("");
         t.Expose("Explode", [] { throw std::out_of_range("Explode out of range"); });
         t.Invoke("Explode", 0.0f);
         s.Frames(2);
       },
       "of {T} failed: Explode out of range"},
      {"by-name call",
       [](Scene& s) {
         Thrower& t = s.AddThrower("");
         t.Expose("Explode", [] { throw std::out_of_range("Explode out of range"); });
         // The call reached one receiver and is counted as such, although that receiver threw. The
         // error stays inside SendMessage() and does not come out at the test.
         EXPECT_EQ(t.gameObject().SendMessage("Explode"), 1);
         s.Frames(1);
       },
       "Explode of {T} failed: Explode out of range"},
      {"event listener",
       [](Scene& s) {
         Thrower& t = s.AddThrower("listener");
         s.scored.Add(&t, &Thrower::Scored);
         // Raised from within Update, the event must catch the error at the listener. If it
         // escaped from Raise(), the line would name Update instead.
         t.beforeUpdate = [&s](Thrower&) { s.scored.Raise(1); };
         s.Frames(1);
       },
       "listener of {T} failed: listener out of range"},
      {"system fixed step",
       [](Scene& s) {
         s.w.Get<FailingSystem>().failIn = "OnFixedStep";
         s.Frames(1);
       },
       "OnFixedStep of {S} failed: OnFixedStep out of range"},
      {"system frame phase",
       [](Scene& s) {
         s.w.Get<FailingSystem>().failIn = "OnPhase";
         s.Frames(1);
       },
       "OnPhase(Render) of {S} failed: OnPhase out of range"},
      {"template builder",
       [](Scene& s) {
         s.w.Get<Templates>().Register("Fireball", [](World& w, GameObject* parent) -> GameObject& {
           GameObject& root = w.CreateObject("Fireball", parent);
           // The builder fails with a half-built object in the world, which the check after the
           // frame expects to be cleaned up again.
           root.AddComponent<Witness>();
           throw std::out_of_range("speed out of range");
         });
         Thrower& caster = s.AddThrower("");
         caster.beforeUpdate = [](Thrower& t) {
           t.beforeUpdate = nullptr;
           t.world().Get<Templates>().Instantiate("Fireball");
         };
         s.Frames(1);
         // Instantiate() passes the failure on with the template's name added, and the caster's
         // Update is the boundary that logs it. That makes one error, not one for each level.
         EXPECT_EQ(s.w.Find("Fireball"), nullptr);
       },
       "Update of {T} failed: template \"Fireball\" failed: speed out of range"},
  };
  for (const Row& row : rows) {
    Scene s;
    row.run(s);
    std::string logged = row.logged;
    // Puts the full name in place of the three characters of the marker: "Awake of {T} failed"
    // becomes "Awake of Thrower (...) failed".
    if (auto at = logged.find("{T}"); at != std::string::npos) logged.replace(at, 3, kThrower);
    if (auto at = logged.find("{S}"); at != std::string::npos) logged.replace(at, 3, kSystem);
    // Read while the scene is still alive, so errors thrown during its teardown do not count.
    EXPECT_EQ(s.w.errors().count(), 1u) << row.kind;
    EXPECT_TRUE(s.logs.Contains(logged, LogLevel::Error)) << row.kind << ": no error line with: " << logged;
  }
}

TEST(CallbackErrors, AComponentWhoseAwakeFailedStaysAlive) {
  testing::Harness h;
  struct BadAwake : Component {
    int updates = 0;
    void Awake() override { throw MissingKey("speed"); }
    void Update() override { ++updates; }
  };
  // The error does not come out of AddComponent(), so the caller still gets a usable reference.
  BadAwake& c = h.world().CreateObject("X").AddComponent<BadAwake>();
  h.StepFrames(2);
  EXPECT_EQ(h.world().errors().count(), 1u);
  // One update for each of the two frames: a failed Awake neither disables nor removes the
  // component.
  EXPECT_EQ(c.updates, 2);
}

}  // namespace
}  // namespace engine::test
