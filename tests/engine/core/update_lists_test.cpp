// Per-frame lists: which types join them, the order inside each, removal while frames run,
// and the order of Starts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/testing/harness.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

// ---- which lists a type joins, decided from the type alone -----------------------------

constexpr std::uint8_t kFixed = 1u << Component::kFixedUpdateList;
constexpr std::uint8_t kUpdate = 1u << Component::kUpdateList;
constexpr std::uint8_t kLate = 1u << Component::kLateUpdateList;

struct Plain : Component {
  void Awake() override {}
  void Start() override {}
};
struct PublicUpdate : Component {
  void Update() override {}
};
class ProtectedFixed : public Component {
 protected:
  void FixedUpdate() override {}
};
class PrivateLateFinal final : public Component {
  void LateUpdate() override {}
};
struct InheritsProtectedFixed : ProtectedFixed {};
struct OverloadedUpdate : Component {
  void Update() override {}
  void Update(int) {}
};
struct AllThree : Component {
  void FixedUpdate() override {}
  void Update() override {}
  void LateUpdate() override {}
};

static_assert(Component::FrameCallbacksOf<Plain>() == 0);
static_assert(Component::FrameCallbacksOf<PublicUpdate>() == kUpdate);
static_assert(Component::FrameCallbacksOf<ProtectedFixed>() == kFixed);
static_assert(Component::FrameCallbacksOf<PrivateLateFinal>() == kLate);
static_assert(Component::FrameCallbacksOf<InheritsProtectedFixed>() == kFixed);
static_assert(Component::FrameCallbacksOf<OverloadedUpdate>() == kUpdate);
static_assert(Component::FrameCallbacksOf<AllThree>() == (kFixed | kUpdate | kLate));

// A component that overrides nothing per frame costs no frame anything: it joins no list,
// however it was added, and a destroyed one leaves the lists it joined.
TEST(UpdateLists, OnlyTheTypesThatOverrideACallbackJoinItsList) {
  testing::Harness h;
  World& w = h.world();
  GameObject& host = w.CreateObject("Host");
  host.AddComponent<Plain>();
  host.AddComponentWith<Plain>([](Plain&) {});
  host.AddComponent<PublicUpdate>();
  host.AddComponent<ProtectedFixed>();
  host.AddComponent<PrivateLateFinal>();
  host.AddComponent<InheritsProtectedFixed>();
  AllThree& all = w.CreateObject("All").AddComponent<AllThree>();
  using Sizes = std::array<std::size_t, 4>;  // FixedUpdate, Update, LateUpdate, every component
  auto sizes = [&w] {
    return Sizes{w.frameListSize(Component::kFixedUpdateList), w.frameListSize(Component::kUpdateList),
                 w.frameListSize(Component::kLateUpdateList), w.frameListSize(Component::kAllList)};
  };
  EXPECT_EQ(sizes(), (Sizes{3, 2, 2, 7}));
  h.StepFrames(1);
  EXPECT_EQ(sizes(), (Sizes{3, 2, 2, 7}));
  w.Destroy(all);
  h.StepFrames(1);
  EXPECT_EQ(sizes(), (Sizes{2, 1, 1, 6}));
}

// ---- the calls themselves ----------------------------------------------------------------

// Journal writers overriding different subsets, with different access.
class Noter : public Component {
 public:
  explicit Noter(Journal& j) : _j(j) {}

 protected:
  void Note(const char* what) { _j.push_back(name() + "." + what); }

 private:
  Journal& _j;
};
struct OnlyUpdate : Noter {
  using Noter::Noter;
  void Update() override { Note("Update"); }
};
class FixedAndLate : public Noter {
 public:
  using Noter::Noter;

 protected:
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
};
class EveryCallback final : public Noter {
 public:
  using Noter::Noter;

 private:
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
};

TEST(UpdateLists, EachCallbackReachesItsOverridersInCreationOrder) {
  Journal j;
  testing::Harness h(1, 0.02f);  // one fixed step per frame
  World& w = h.world();
  w.CreateObject("A").AddComponent<OnlyUpdate>(j);
  w.CreateObject("B").AddComponent<FixedAndLate>(j);
  w.CreateObject("C").AddComponent<EveryCallback>(j);
  w.CreateObject("D").AddComponent<OnlyUpdate>(j);
  w.CreateObject("E").AddComponent<FixedAndLate>(j);
  h.StepFrames(1);
  EXPECT_THAT(j, ElementsAre("B.FixedUpdate", "C.FixedUpdate", "E.FixedUpdate",  //
                             "A.Update", "C.Update", "D.Update",                 //
                             "B.LateUpdate", "C.LateUpdate", "E.LateUpdate"));
}

TEST(UpdateLists, RemovalsBetweenAndDuringFramesLeaveTheOthersRunning) {
  // Each destroy compacts the lists at the end of its frame; a later destroy must still
  // remove the right entry.
  Journal j;
  testing::Harness h;
  World& w = h.world();
  std::vector<Ref<OnlyUpdate>> c;
  for (const char* n : {"U0", "U1", "U2", "U3", "U4", "U5"})
    c.emplace_back(w.CreateObject(n).AddComponent<OnlyUpdate>(j));
  h.StepFrames(1);
  w.Destroy(*c[1]);
  h.StepFrames(1);
  w.DestroyImmediate(c[3]->gameObject());
  w.CreateObject("U6").AddComponent<OnlyUpdate>(j);
  h.StepFrames(1);  // U6 starts updating from the next frame
  j.clear();
  w.Destroy(*c[4]);
  h.StepFrames(1);
  EXPECT_THAT(j, ElementsAre("U0.Update", "U2.Update", "U4.Update", "U5.Update", "U6.Update"));
  j.clear();
  h.StepFrames(1);
  EXPECT_THAT(j, ElementsAre("U0.Update", "U2.Update", "U5.Update", "U6.Update"));
}

TEST(UpdateLists, ADestroyDuringTheWalkSkipsTheVictimLaterInTheSameWalk) {
  Journal j;
  testing::Harness h;
  World& w = h.world();
  struct Killer : Component {
    Ref<GameObject> victim;
    void Update() override {
      if (GameObject* v = victim.Get()) world().DestroyImmediate(*v);
    }
  };
  Killer& killer = w.CreateObject("Killer").AddComponent<Killer>();
  GameObject& victim = w.CreateObject("Victim");
  victim.AddComponent<OnlyUpdate>(j);
  w.CreateObject("After").AddComponent<OnlyUpdate>(j);
  h.StepFrames(1);
  EXPECT_THAT(j, ElementsAre("Victim.Update", "After.Update"));
  j.clear();
  killer.victim = victim;
  h.StepFrames(1);
  EXPECT_THAT(j, ElementsAre("After.Update"));
}

// ---- Starts ------------------------------------------------------------------------------

struct StartNoter : Noter {
  using Noter::Noter;
  void Start() override { Note("Start"); }
};

TEST(StartQueue, StartsKeepCreationOrderWhateverTheOrderOfEnabling) {
  Journal j;
  testing::Harness h;
  World& w = h.world();
  auto disabled = [](StartNoter& c) { c.SetEnabled(false); };
  StartNoter& a = w.CreateObject("A").AddComponentWith<StartNoter>(disabled, j);
  w.CreateObject("B").AddComponent<StartNoter>(j);
  GameObject& sleeper = w.CreateObject("C");
  sleeper.SetActive(false);
  sleeper.AddComponent<StartNoter>(j);
  StartNoter& d = w.CreateObject("D").AddComponentWith<StartNoter>(disabled, j);
  h.StepFrames(1);
  EXPECT_THAT(j, ElementsAre("B.Start"));
  // Enabled again after the queue let them go, in reverse order of creation.
  j.clear();
  d.SetEnabled(true);
  sleeper.SetActive(true);
  a.SetEnabled(true);
  h.StepFrames(1);
  EXPECT_THAT(j, ElementsAre("A.Start", "C.Start", "D.Start"));
  j.clear();
  a.SetEnabled(false);
  a.SetEnabled(true);  // a second OnEnable after Start: no second Start
  h.StepFrames(2);
  EXPECT_THAT(j, ::testing::IsEmpty());
}

}  // namespace
}  // namespace engine::test
