#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "engine/core/world.h"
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
  struct Probe : Component {
    bool* seen;
    explicit Probe(bool* s) : seen(s) {}
    void Awake() override { *seen = gameObject().FindChild("Child") != nullptr; }
  };
  {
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

// Spawns an object from Update on the first frame it runs.
class Spawner : public Component {
 public:
  explicit Spawner(Journal& j) : _j(j) {}
  Recorder* spawned = nullptr;

 protected:
  void Update() override {
    if (!spawned) spawned = &world().CreateObject("Spawned").AddComponent<Recorder>(_j);
  }

 private:
  Journal& _j;
};

TEST(Lifecycle, ObjectCreatedDuringAFrameUpdatesFromTheNextFrame) {
  Journal j;  // outlives the World, whose teardown still writes to it
  testing::Harness h;
  Spawner& spawner = h.world().CreateObject("Spawner").AddComponent<Spawner>(j);
  h.StepFrames(1);
  ASSERT_NE(spawner.spawned, nullptr);
  EXPECT_THAT(j, ElementsAre("Spawned.Awake", "Spawned.OnEnable"));  // no Start, no Update yet
  j.clear();
  h.StepFrames(1);
  EXPECT_THAT(Only(j, "Start"), ElementsAre("Spawned.Start"));
  EXPECT_EQ(spawner.spawned->updates, 1);
}

TEST(Lifecycle, StartRunsBeforeTheFirstFixedUpdate) {
  Journal j;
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
  h.world().CreateObject("Child", &victim).AddComponent<Recorder>(j);
  Ref<GameObject> ref(victim);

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
  std::vector<std::string> tail(j.end() - 4, j.end());
  EXPECT_THAT(tail, ElementsAre("Victim.OnDisable", "Victim.OnDestroy", "Child.OnDisable", "Child.OnDestroy"));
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
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  h.StepFrames(3);
  EXPECT_EQ(rc.updates, 1);
  j.clear();
  parent.SetActive(true);
  EXPECT_THAT(j, ElementsAre("C.OnEnable"));
  h.StepFrames(1);
  EXPECT_EQ(rc.updates, 2);
}

TEST(Lifecycle, ComponentOnInactiveObjectIsAwokenOnFirstActivation) {
  Journal j;  // outlives the World, whose teardown still writes to it
  testing::Harness h;
  GameObject& o = h.world().CreateObject("Late");
  o.SetActive(false);
  o.AddComponent<Recorder>(j);
  h.StepFrames(2);
  EXPECT_THAT(j, IsEmpty());
  o.SetActive(true);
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
  EXPECT_EQ(a.updates, 1);
}

TEST(Lifecycle, DestroyedComponentLeavesItsObject) {
  Journal j;  // outlives the World, whose teardown still writes to it
  testing::Harness h;
  GameObject& o = h.world().CreateObject("O");
  Recorder& r = o.AddComponent<Recorder>(j);
  Ref<Recorder> ref(r);
  h.world().Destroy(r);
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
  h.world().DestroyImmediate(a);
  GameObject& b = h.world().CreateObject("B");  // likely reuses the slot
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
  h.world().Pause(true);
  h.world().Pause(false);
  h.world().Quit();
  EXPECT_EQ(a.quits, 1);
  EXPECT_THAT(a.pauses, ElementsAre(true, false));
  EXPECT_EQ(b.quits, 0);
}

TEST(Hierarchy, ReparentKeepsWorldPoseAndFindsPaths) {
  testing::Harness h;
  GameObject& root = h.world().CreateObject("Root");
  root.transform().SetPosition({10, 0, 0});
  GameObject& body = h.world().CreateObject("Body", &root);
  GameObject& zone = h.world().CreateObject("Zone");
  zone.transform().SetPosition({12, 1, 0});
  zone.SetParent(&body);
  EXPECT_NEAR(zone.transform().position().x, 12.0f, 1e-5f);
  EXPECT_NEAR(zone.transform().localPosition().x, 2.0f, 1e-5f);
  EXPECT_EQ(root.FindPath("Body/Zone"), &zone);
  EXPECT_EQ(root.FindPath("Body/Nope"), nullptr);
  EXPECT_THROW(root.SetParent(&zone), ArgumentOutOfRange);
}

}  // namespace
}  // namespace engine::test
