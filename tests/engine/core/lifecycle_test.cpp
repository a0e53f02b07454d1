/*
 * Pins down when the engine calls a component: waking at creation or first activation, Start
 * before the first fixed step or update, destruction at the end of the frame, quit before
 * teardown. Many tests give recording components a Journal, step a Harness and compare the lines
 * in order, so an extra call fails like a missing one. The Journal has to be declared before the
 * Harness, whose teardown may still write to it. Helper components and systems act at a chosen
 * point inside a frame, which a test body, running between frames, cannot do.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/harness.h"
#include "recorder.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The journal lines of one callback ("Update" does not match "LateUpdate").
std::vector<std::string> Only(const Journal& journal, const std::string& callback) {
  std::vector<std::string> out;
  for (const auto& line : journal) {
    // Compares what follows the first dot: "A.LateUpdate" gives "LateUpdate". Object names must
    // therefore contain no dot. A line without one is compared whole, because npos + 1 wraps round
    // to 0.
    if (line.substr(line.find('.') + 1) == callback) out.push_back(line);
  }
  return out;
}

TEST(Lifecycle, AwakeAtCreationStartBeforeFirstUpdateInCreationOrder) {
  Journal j;  // outlives the World, whose teardown still writes to it
  testing::Harness h;
  h.world().CreateObject("A").AddComponent<Recorder>(j);
  h.world().CreateObject("B").AddComponent<Recorder>(j);
  EXPECT_THAT(j, ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"));
  // Drops the waking lines, so that the positions checked below count from the first frame.
  j.clear();
  h.StepFrames(1);
  EXPECT_THAT(Only(j, "Start"), ElementsAre("A.Start", "B.Start"));
  // Both starts come before any update.
  ASSERT_GE(j.size(), 4u);
  EXPECT_EQ(j[0], "A.Start");
  EXPECT_EQ(j[1], "B.Start");
  EXPECT_THAT(Only(j, "Update"), ElementsAre("A.Update", "B.Update"));
}

TEST(Lifecycle, BuildScopeDefersAwakeUntilTheWholeTreeExists) {
  Journal j;  // outlives the World, whose teardown still writes to it
  testing::Harness h;
  bool childSeenFromParentAwake = false;
  // Looks for the child at the moment its parent wakes. Without the scope the parent would wake on
  // its own creation, before the child exists.
  struct Probe : Component {
    bool* seen;
    explicit Probe(bool* s) : seen(s) {}
    void Awake() override { *seen = gameObject().FindChild("Child") != nullptr; }
  };
  {
    // Waking is held back until this scope closes, and then goes through the tree parent first.
    World::BuildScope scope(h.world());
    GameObject& parent = h.world().CreateObject("Parent");
    parent.AddComponent<Probe>(&childSeenFromParentAwake);
    parent.AddComponent<Recorder>(j);
    h.world().CreateObject("Child", &parent).AddComponent<Recorder>(j);
    EXPECT_THAT(j, IsEmpty());
  }
  EXPECT_TRUE(childSeenFromParentAwake);
  EXPECT_THAT(j, ElementsAre("Parent.Awake", "Parent.OnEnable", "Child.Awake", "Child.OnEnable"));
}

// ---- objects created during a frame act from the next frame ----------------------------

// Writes "<frame>:<callback>" for every call it gets.
class FrameNoter : public Component {
 public:
  explicit FrameNoter(Journal& j) : _j(j) {}

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }

 private:
  // The frame is read at the time of the call, so a line says when the callback ran and not when
  // the object was created.
  void Note(const char* what) { _j.push_back(std::to_string(world().time().frameCount()) + ":" + what); }
  Journal& _j;
};

// The moments in a frame at which a test can act. The activation test further down uses
// FixedUpdate and InputPhase; the creation test goes through them all.
enum class SpawnPoint { Start, FixedUpdate, PhysicsCallback, InputPhase, Update, LateUpdate, EndOfFrame };

// Creates one FrameNoter object at its spawn point, the first time that point is reached.
struct SpawnOnce {
  SpawnPoint point;
  Journal* journal = nullptr;
  std::uint64_t frame = 0;  // frame of the spawn, 0 until then
  void At(SpawnPoint reached, World& w) {
    // The frame number doubles as the mark that the spawn is done. Zero can mean "not yet" because
    // the test asserts that a real spawn has another number.
    if (reached != point || frame != 0) return;
    frame = w.time().frameCount();
    w.CreateObject("Spawned").AddComponent<FrameNoter>(*journal);
  }
};

// Reports each callback it gets as a point reached. SpawnOnce picks out the wanted one, so the
// same component serves the five points that a component can see.
class Spawner : public Component {
 public:
  explicit Spawner(SpawnOnce& spawn) : _spawn(spawn) {}

 protected:
  void Start() override { _spawn.At(SpawnPoint::Start, world()); }
  void FixedUpdate() override { _spawn.At(SpawnPoint::FixedUpdate, world()); }
  void Update() override { _spawn.At(SpawnPoint::Update, world()); }
  void LateUpdate() override { _spawn.At(SpawnPoint::LateUpdate, world()); }
  void OnTriggerEnter(physics::Collider&) override { _spawn.At(SpawnPoint::PhysicsCallback, world()); }

 private:
  SpawnOnce& _spawn;
};

// Covers the two points that have no component callback, the input phase and the end of the frame.
struct PhaseSpawner : System {
  explicit PhaseSpawner(World& w) : world(w) {}
  void OnPhase(FramePhase phase) override {
    // The system exists from the moment the test asks for it, and has nothing to do until it is
    // given a SpawnOnce.
    if (!spawn) return;
    if (phase == FramePhase::Input) spawn->At(SpawnPoint::InputPhase, world);
    if (phase == FramePhase::EndOfFrame) spawn->At(SpawnPoint::EndOfFrame, world);
  }
  World& world;
  SpawnOnce* spawn = nullptr;
};

TEST(Lifecycle, ObjectCreatedDuringAFrameStartsAndUpdatesFromTheNextFrame) {
  const std::pair<SpawnPoint, const char*> points[] = {
      {SpawnPoint::Start, "Start"},
      {SpawnPoint::FixedUpdate, "FixedUpdate"},
      {SpawnPoint::PhysicsCallback, "trigger enter"},
      {SpawnPoint::InputPhase, "input phase"},
      {SpawnPoint::Update, "Update"},
      {SpawnPoint::LateUpdate, "LateUpdate"},
      {SpawnPoint::EndOfFrame, "end of frame"},
  };
  for (const auto& [point, label] : points) {
    // Each point gets a fresh world, so the frame numbers start over and a single spawn fills the
    // journal.
    Journal j;
    testing::Harness h(1, 0.02f);  // one fixed step per frame
    World& w = h.world();
    SpawnOnce spawn{point, &j};
    w.Get<PhaseSpawner>().spawn = &spawn;
    GameObject& spawner = w.CreateObject("Spawner");
    // Body and trigger collider are there for the physics point: with the visitor inside, the
    // first fixed step brings OnTriggerEnter. The other points run with the same setup and ignore
    // it.
    spawner.AddComponent<physics::Rigidbody>().SetKinematic(true);
    spawner.AddComponent<physics::SphereCollider>(0.5f).SetTrigger(true);
    spawner.AddComponent<Spawner>(spawn);
    GameObject& visitor = w.CreateObject("Visitor");  // overlaps the trigger from the first step
    visitor.AddComponent<physics::Rigidbody>().SetUseGravity(false);
    visitor.AddComponent<physics::SphereCollider>(0.5f);
    h.StepFrames(3);
    ASSERT_NE(spawn.frame, 0u) << label;
    const std::string spawned = std::to_string(spawn.frame);
    const std::string next = std::to_string(spawn.frame + 1);
    ASSERT_LT(spawn.frame, 3u) << label;  // the frame after the spawn is in the journal
    // Waking happens at once, in the frame of the spawn. Start and the three updates follow one
    // frame later, even when the spawn came early enough for the current frame to have reached
    // them.
    const std::vector<std::string> expected = {spawned + ":Awake",    spawned + ":OnEnable", next + ":Start",
                                               next + ":FixedUpdate", next + ":Update",      next + ":LateUpdate"};
    std::vector<std::string> upToNext;
    for (const std::string& line : j) {
      // std::stoull stops at the colon, so "2:Start" reads as 2. After a spawn in frame 1 the
      // lines of frames 1 and 2 are kept and those of frame 3 dropped.
      if (std::stoull(line) <= spawn.frame + 1) upToNext.push_back(line);
    }
    // The whole list is compared, so a stray Update in the frame of the spawn fails the test too.
    EXPECT_EQ(upToNext, expected) << "spawned from " << label;
  }
}

// An object that already exists but is inactive, activated during the fixed steps or the
// input phase, starts and updates in that same frame: Starts run again before Update.
struct Waker {
  SpawnPoint point;
  Ref<GameObject> sleeper;
  std::uint64_t frame = 0;  // frame of the activation, 0 until then
  void At(SpawnPoint reached, World& w) {
    GameObject* o = sleeper.Get();
    // An object that is gone or already active is left alone, so the activation happens once and
    // the recorded frame stays the first.
    if (reached != point || !o || o->activeSelf()) return;
    frame = w.time().frameCount();
    o->SetActive(true);
  }
};

// Together with InputWaker this offers the same Waker both moments; its point decides which of the
// two acts.
struct FixedWaker : Component {
  Waker* waker = nullptr;
  void FixedUpdate() override { waker->At(SpawnPoint::FixedUpdate, world()); }
};

struct InputWaker : System {
  explicit InputWaker(World& w) : world(w) {}
  void OnPhase(FramePhase phase) override {
    // The test sets the waker after the system has been created, hence the check for null.
    if (waker && phase == FramePhase::Input) waker->At(SpawnPoint::InputPhase, world);
  }
  World& world;
  Waker* waker = nullptr;
};

TEST(Lifecycle, AnObjectActivatedInTheFixedStepsOrTheInputPhaseStartsAndUpdatesInThatFrame) {
  for (const SpawnPoint point : {SpawnPoint::FixedUpdate, SpawnPoint::InputPhase}) {
    SCOPED_TRACE(point == SpawnPoint::FixedUpdate ? "FixedUpdate" : "input phase");
    Journal j;
    testing::Harness h(1, 0.02f);  // one fixed step per frame
    World& w = h.world();
    GameObject& sleeper = w.CreateObject("Sleeper");
    // Deactivated before the component is added, so that Awake waits and the journal starts with
    // the activation.
    sleeper.SetActive(false);
    sleeper.AddComponent<FrameNoter>(j);
    Waker waker{point, sleeper};
    w.Get<InputWaker>().waker = &waker;
    w.CreateObject("Waker").AddComponent<FixedWaker>().waker = &waker;
    h.StepFrames(1);  // the waker starts before the fixed step and wakes the sleeper there
    ASSERT_NE(waker.frame, 0u);
    const std::string f = std::to_string(waker.frame);
    // There is no FixedUpdate in either case: the frame has a single fixed step, and it is under
    // way or already over when the sleeper wakes.
    EXPECT_THAT(j, ElementsAre(f + ":Awake", f + ":OnEnable", f + ":Start", f + ":Update", f + ":LateUpdate"));
  }
}

TEST(Lifecycle, StartRunsBeforeTheFirstFixedUpdate) {
  Journal j;
  // A frame time of 0.02 gives one fixed step per frame, so FixedUpdate is sure to show up in the
  // first one.
  testing::Harness h(1, 0.02f);
  h.world().CreateObject("A").AddComponent<Recorder>(j);
  j.clear();
  h.StepFrames(1);
  EXPECT_THAT(j, ElementsAre("A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  Journal j;  // outlives the World, whose teardown still writes to it
  testing::Harness h;
  GameObject& victim = h.world().CreateObject("Victim");
  victim.AddComponent<Recorder>(j);
  // A child under the victim shows that destroying an object takes its children along, in the same
  // frame.
  h.world().CreateObject("Child", &victim).AddComponent<Recorder>(j);
  Ref<GameObject> ref(victim);

  // Destroys its target in Update and looks again right away. The Ref must still find the object,
  // now marked as pending.
  struct Killer : Component {
    Ref<GameObject> target;
    bool sawAliveAfterDestroy = false;
    void Update() override {
      if (GameObject* t = target.Get()) {
        world().Destroy(*t);
        sawAliveAfterDestroy = target.Get() != nullptr && t->destroyPending();
      }
    }
  };
  Killer& killer = h.world().CreateObject("Killer").AddComponent<Killer>();
  killer.target = ref;
  h.StepFrames(1);  // starts, killer destroys in Update
  EXPECT_TRUE(killer.sawAliveAfterDestroy);
  EXPECT_FALSE(ref);
  EXPECT_EQ(h.world().Find("Child"), nullptr);
  // The victim still got its LateUpdate in that frame, then disable/destroy parent first.
  auto late = Only(j, "LateUpdate");
  EXPECT_THAT(late, ElementsAre("Victim.LateUpdate", "Child.LateUpdate"));
  // The killer writes nothing to the journal, so its last four lines belong to the victim and its
  // child.
  std::vector<std::string> tail(j.end() - 4, j.end());
  EXPECT_THAT(tail, ElementsAre("Victim.OnDisable", "Victim.OnDestroy", "Child.OnDisable", "Child.OnDestroy"));
}

TEST(Lifecycle, DestroysRequestedFromOnDestroyHappenInTheSameFrame) {
  Journal j;
  testing::Harness h;
  World& w = h.world();
  // Passes a destroy on from its own OnDestroy: the first object takes down the second, and the
  // second a component on a third object. Requests made while destroys are being carried out must
  // still be handled in that pass.
  struct Chain : Component {
    Ref<GameObject> nextObject;
    Ref<Component> nextComponent;
    void OnDestroy() override {
      if (GameObject* o = nextObject.Get()) world().Destroy(*o);
      if (Component* c = nextComponent.Get()) world().Destroy(*c);
    }
  };
  Chain& first = w.CreateObject("First").AddComponent<Chain>();
  Chain& second = w.CreateObject("Second").AddComponent<Chain>();
  GameObject& keeper = w.CreateObject("Keeper");
  Recorder& lastPart = keeper.AddComponent<Recorder>(j);
  first.nextObject = second.gameObject();
  second.nextComponent = lastPart;
  Ref<GameObject> secondRef(second.gameObject());
  Ref<Recorder> lastRef(lastPart);
  // A frame of normal life first, so the chain is set off among objects that have started.
  h.StepFrames(1);
  w.Destroy(first.gameObject());
  // This one frame has to deal with all three links.
  h.StepFrames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_FALSE(lastRef);
  // The last link is a component, so the keeper itself stays and can still be asked.
  EXPECT_EQ(keeper.GetComponent<Recorder>(), nullptr);
  EXPECT_THAT(Only(j, "OnDestroy"), ElementsAre("Keeper.OnDestroy"));
}

// ---- designer fields before Awake ---------------------------------------------------------

struct Zone : Component {
  std::string detectionID;
  // The starting texts differ from the value set in the test, so a failure shows whether a
  // callback was missed or came too early.
  std::string idAtAwake = "(no Awake)";
  std::string idAtEnable = "(no OnEnable)";
  std::string objectAtInit;
  int radius = 0;
  explicit Zone(int r) : radius(r) {}
  void Awake() override { idAtAwake = detectionID; }
  void OnEnable() override { idAtEnable = detectionID; }
};

TEST(AddComponentWith, FieldsAreSetBeforeAwakeAndOnEnableWhereverTheComponentIsBuilt) {
  // The three places differ in when Awake comes: inside AddComponentWith(), at the end of the
  // build scope, or at the later SetActive(true).
  enum class Where { Plain, InsideBuildScope, InactiveObject };
  for (Where where : {Where::Plain, Where::InsideBuildScope, Where::InactiveObject}) {
    testing::Harness h;
    World& w = h.world();
    GameObject& o = w.CreateObject("Body");
    if (where == Where::InactiveObject) o.SetActive(false);
    auto setUp = [](Zone& z) {
      z.detectionID = "InRange";
      // Reading the object's name here shows that the component already belongs to its object when
      // the setup function runs.
      z.objectAtInit = z.gameObject().name();
    };
    Zone* zone = nullptr;
    if (where == Where::InsideBuildScope) {
      World::BuildScope scope(w);
      // The setup function goes first and the constructor arguments follow, so 3 becomes the
      // radius.
      zone = &o.AddComponentWith<Zone>(setUp, 3);
    } else {
      zone = &o.AddComponentWith<Zone>(setUp, 3);
    }
    // Wakes the component in the inactive case. The object is already active in the other two,
    // where this changes nothing.
    o.SetActive(true);
    const int row = static_cast<int>(where);
    EXPECT_EQ(zone->idAtAwake, "InRange") << "row " << row;
    EXPECT_EQ(zone->idAtEnable, "InRange") << "row " << row;
    EXPECT_EQ(zone->objectAtInit, "Body") << "row " << row;
    EXPECT_EQ(zone->radius, 3) << "row " << row;
    EXPECT_EQ(o.GetComponent<Zone>(), zone) << "row " << row;
  }
}

TEST(AddComponentWith, AThrowingInitAddsNothingAndReachesTheCaller) {
  testing::Harness h;
  World& w = h.world();
  GameObject& o = w.CreateObject("Body");
  // Taken after the object was created, so that the failed add must bring the count back to
  // exactly this value.
  const std::size_t before = w.objects().liveCount();
  // Unlike an error in Awake, one in the setup function goes to the caller and is not counted by
  // the world, as the check after the frames shows.
  EXPECT_THROW(o.AddComponentWith<Zone>([](Zone&) { throw MissingKey("detectionID"); }, 1), MissingKey);
  EXPECT_EQ(o.GetComponent<Zone>(), nullptr);
  EXPECT_TRUE(o.components().empty());
  EXPECT_EQ(w.objects().liveCount(), before);
  EXPECT_EQ(w.FindObjectOfType<Zone>(), nullptr);
  h.StepFrames(2);  // nothing of it is called later
  EXPECT_EQ(w.errors().count(), 0u);
  // The object is not spoiled by the failure: the same type can be added afterwards and wakes as
  // usual.
  Zone& again = o.AddComponentWith<Zone>([](Zone& z) { z.detectionID = "Again"; }, 2);
  EXPECT_EQ(again.idAtAwake, "Again");
}

TEST(Lifecycle, ActivationDeliversEnableDisableAndPausesUpdates) {
  Journal j;  // outlives the World, whose teardown still writes to it
  testing::Harness h;
  GameObject& parent = h.world().CreateObject("P");
  GameObject& child = h.world().CreateObject("C", &parent);
  Recorder& rc = child.AddComponent<Recorder>(j);
  h.StepFrames(1);
  j.clear();
  parent.SetActive(false);
  EXPECT_THAT(j, ElementsAre("C.OnDisable"));
  // The child's own flag is untouched by its parent; what it loses is being active in the
  // hierarchy. That is why activating the parent alone brings it back.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  h.StepFrames(3);
  // Still the one update from before, although three frames have passed.
  EXPECT_EQ(rc.updates, 1);
  j.clear();
  parent.SetActive(true);
  // Coming back brings OnEnable alone; Awake is not repeated.
  EXPECT_THAT(j, ElementsAre("C.OnEnable"));
  h.StepFrames(1);
  EXPECT_EQ(rc.updates, 2);
}

TEST(Lifecycle, ComponentOnInactiveObjectIsAwokenOnFirstActivation) {
  Journal j;  // outlives the World, whose teardown still writes to it
  testing::Harness h;
  GameObject& o = h.world().CreateObject("Late");
  // Inactive before the component is added, so two whole frames go by without a single call to it.
  o.SetActive(false);
  o.AddComponent<Recorder>(j);
  h.StepFrames(2);
  EXPECT_THAT(j, IsEmpty());
  o.SetActive(true);
  // Waking happens inside SetActive(), while Start waits for the next frame.
  EXPECT_THAT(j, ElementsAre("Late.Awake", "Late.OnEnable"));
  h.StepFrames(1);
  EXPECT_THAT(Only(j, "Start"), ElementsAre("Late.Start"));
}

TEST(Lifecycle, DisabledComponentSkipsUpdateButKeepsObjectRunning) {
  Journal j;  // outlives the World, whose teardown still writes to it
  testing::Harness h;
  GameObject& o = h.world().CreateObject("O");
  Recorder& a = o.AddComponent<Recorder>(j);
  h.StepFrames(1);
  a.SetEnabled(false);
  a.SetEnabled(false);  // repeated: a single OnDisable
  EXPECT_EQ(Only(j, "OnDisable").size(), 1u);
  h.StepFrames(2);
  // The one update is from the frame before the component was disabled.
  EXPECT_EQ(a.updates, 1);
}

TEST(Lifecycle, DestroyedComponentLeavesItsObject) {
  Journal j;  // outlives the World, whose teardown still writes to it
  testing::Harness h;
  GameObject& o = h.world().CreateObject("O");
  Recorder& r = o.AddComponent<Recorder>(j);
  Ref<Recorder> ref(r);
  h.world().Destroy(r);
  // A destroy of a single component is deferred like that of an object, so the Ref holds until the
  // frame ends.
  EXPECT_TRUE(ref);
  h.StepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_THAT(Only(j, "OnDestroy"), ElementsAre("O.OnDestroy"));
}

TEST(Lifecycle, RefOfReusedSlotStaysNull) {
  testing::Harness h;
  GameObject& a = h.world().CreateObject("A");
  Ref<GameObject> stale(a);
  // Frees the object at once and not at the end of the frame, so that its slot is open for the
  // very next creation.
  h.world().DestroyImmediate(a);
  GameObject& b = h.world().CreateObject("B");  // likely reuses the slot
  // Even if B sits in the slot that A had, the old Ref must not lead to it. A Ref therefore has to
  // tell apart two objects that used one slot.
  EXPECT_FALSE(stale);
  EXPECT_EQ(Ref<GameObject>(b).Get(), &b);
}

TEST(Lifecycle, QuitAndPauseReachEveryAwokenComponent) {
  testing::Harness h;
  struct App : Component {
    int quits = 0;
    std::vector<bool> pauses;
    void OnApplicationQuit() override { ++quits; }
    void OnApplicationPause(bool p) override { pauses.push_back(p); }
  };
  App& a = h.world().CreateObject("A").AddComponent<App>();
  GameObject& hidden = h.world().CreateObject("B");
  hidden.SetActive(false);
  App& b = hidden.AddComponent<App>();  // never awoken
  // Pause and quit are delivered inside these calls; no frame is stepped in this test.
  h.world().Pause(true);
  h.world().Pause(false);
  h.world().Quit();
  EXPECT_EQ(a.quits, 1);
  EXPECT_THAT(a.pauses, ElementsAre(true, false));
  // A component that has not been awoken is left out, as it never set itself up in Awake.
  EXPECT_EQ(b.quits, 0);
}

TEST(Lifecycle, DestroyingTheWorldIsAQuitThatReachesEveryComponentFirst) {
  struct QuitWatch : Component {
    Journal* j = nullptr;
    bool quitting = false;
    void OnApplicationQuit() override {
      quitting = true;
      j->push_back(name() + ".Quit");
    }
    // The text depends on whether the quit came first, so the journal shows the order within each
    // component and not just across them.
    void OnDestroy() override { j->push_back(name() + (quitting ? ".OnDestroy while quitting" : ".OnDestroy")); }
  };
  // Makes a setup function that hands over the journal before the component wakes, ready for
  // AddComponentWith().
  auto watch = [](Journal& j) { return [&j](QuitWatch& q) { q.j = &j; }; };
  for (const bool quitFirst : {false, true}) {
    // Declared outside the inner block, so it can be read after the World has been destroyed at
    // the end of that block.
    Journal j;
    {
      testing::Harness h;
      World& w = h.world();
      GameObject& parent = w.CreateObject("Parent");
      parent.AddComponentWith<QuitWatch>(watch(j));
      w.CreateObject("Child", &parent).AddComponentWith<QuitWatch>(watch(j));
      // Disabled but awoken, so it still counts for the quit.
      w.CreateObject("Resting").AddComponentWith<QuitWatch>(watch(j)).SetEnabled(false);
      h.StepFrames(1);
      if (quitFirst) w.Quit();  // the application quit already: no second quit at teardown
    }
    // All quits come before the first OnDestroy. Resting was created last and goes first, while a
    // parent goes before its child. Both runs expect the same lines, so quitting beforehand must
    // not add a second round.
    EXPECT_THAT(j, ElementsAre("Parent.Quit", "Child.Quit", "Resting.Quit", "Resting.OnDestroy while quitting",
                               "Parent.OnDestroy while quitting", "Child.OnDestroy while quitting"))
        << (quitFirst ? "after Quit" : "without Quit");
  }
}

TEST(Hierarchy, ReparentKeepsWorldPoseAndFindsPaths) {
  testing::Harness h;
  GameObject& root = h.world().CreateObject("Root");
  root.transform().SetPosition({10, 0, 0});
  GameObject& body = h.world().CreateObject("Body", &root);
  GameObject& zone = h.world().CreateObject("Zone");
  zone.transform().SetPosition({12, 1, 0});
  zone.SetParent(&body);
  // Body has no offset of its own and stands at Root's x = 10. Zone keeps its world x of 12 under
  // the new parent, which leaves 12 - 10 = 2 as its local x.
  EXPECT_NEAR(zone.transform().position().x, 12.0f, 1e-5f);
  EXPECT_NEAR(zone.transform().localPosition().x, 2.0f, 1e-5f);
  // Paths start below the object they are asked of, so Root's own name is not part of them.
  EXPECT_EQ(root.FindPath("Body/Zone"), &zone);
  EXPECT_EQ(root.FindPath("Body/Nope"), nullptr);
  // Zone is a descendant of Root, so this would close the hierarchy into a ring.
  EXPECT_THROW(root.SetParent(&zone), ArgumentOutOfRange);
}

}  // namespace
}  // namespace engine::test
