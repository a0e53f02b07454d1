/*
 * Checks what KXBehaviour gives to game components: a registry of shared single instances, a
 * destruction hook and screen scale factors. An owner enters itself in the registry of its World
 * during Awake, and other components of that World then read it through their own getters. The
 * service root takes another path: it is handed to KXRegistry and copied into its entry when a
 * later KXBehaviour is created. Entries read empty once their owner is destroyed, and a plain
 * getter then throws MissingObject where TryGet gives null.
 */
#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {
// Stand-ins for the six single instances: each registers itself when created.
class Game : public KXBehaviour {
 protected:
  void Awake() override {
    KXBehaviour::Awake();
    SetGame(this);
  }
};
class DataManager : public KXBehaviour {
 protected:
  void Awake() override {
    KXBehaviour::Awake();
    SetDataManager(this);
  }
};
class ResourcesManager : public KXBehaviour {
 protected:
  void Awake() override {
    KXBehaviour::Awake();
    SetResourcesManager(this);
  }
};
class Player : public KXBehaviour {
 protected:
  void Awake() override {
    KXBehaviour::Awake();
    SetPlayer(this);
  }
};
class Cam : public KXBehaviour {
 protected:
  void Awake() override {
    KXBehaviour::Awake();
    SetCam(this);
  }
};
namespace ServiceKit {
class KXManager : public engine::Component {};
}  // namespace ServiceKit

namespace {

struct Plain : KXBehaviour {};

// Each test gets its own World, so registry entries do not carry over from one test to the next.
struct Registry : ::testing::Test {
  engine::testing::Harness h;
  engine::GameObject& Make(const char* name) { return h.world().CreateObject(name); }
};

TEST_F(Registry, KxManagerIsCopiedFromTheServiceRootOnlyWhileEmpty) {
  auto& root = Make("KXManager").AddComponent<ServiceKit::KXManager>();
  Plain& before = Make("Early").AddComponent<Plain>();  // created before the root's instance is known
  EXPECT_EQ(before.TryGet<engine::Component>(RegistryEntry::KXMANAGER), nullptr);
  h.world().Get<KXRegistry>().SetServiceRootInstance(&root);
  Plain& a = Make("A").AddComponent<Plain>();
  EXPECT_EQ(a.kxManager(), &root);
  auto& other = Make("Other").AddComponent<ServiceKit::KXManager>();
  h.world().Get<KXRegistry>().SetServiceRootInstance(&other);
  // Creating B would copy `other` into the entry if a filled entry could be replaced.
  Make("B").AddComponent<Plain>();
  EXPECT_EQ(a.kxManager(), &root);  // already filled: kept
  a.SetKxManager(&other);           // the setter does nothing
  EXPECT_EQ(a.kxManager(), &root);
}

TEST_F(Registry, IsInitNeedsTheFiveOwnersButNotTheServiceRoot) {
  Plain& probe = Make("Probe").AddComponent<Plain>();
  EXPECT_FALSE(probe.IsInit());
  Make("Game").AddComponent<Game>();
  Make("Data").AddComponent<DataManager>();
  Make("Res").AddComponent<ResourcesManager>();
  Make("Player").AddComponent<Player>();
  // Four of the five owners exist at this point; Cam is still missing, so a partly filled registry
  // does not count as initialised.
  EXPECT_FALSE(probe.IsInit());
  Cam& cam = Make("Cam").AddComponent<Cam>();
  EXPECT_TRUE(probe.IsInit());
  // The service root was never set here, which shows that IsInit can be true while this entry is
  // empty.
  EXPECT_EQ(probe.TryGet<engine::Component>(RegistryEntry::KXMANAGER), nullptr);
  EXPECT_EQ(probe.cam(), &cam);
  h.world().DestroyImmediate(cam.gameObject());
  EXPECT_FALSE(probe.IsInit());  // a destroyed owner reads empty
}

TEST_F(Registry, LastCreatedWinsAndWorldsDoNotShareEntries) {
  Game& first = Make("G1").AddComponent<Game>();
  Plain& probe = Make("Probe").AddComponent<Plain>();
  EXPECT_EQ(probe.game(), &first);
  Game& second = Make("G2").AddComponent<Game>();
  // The probe was created before the second Game, so the getter must look the entry up on each
  // read rather than keep the first answer.
  EXPECT_EQ(probe.game(), &second);
  // A second World living beside the first: its GAME entry stays empty although the first World
  // has two Game components.
  engine::testing::Harness other;
  Plain& elsewhere = other.world().CreateObject("P").AddComponent<Plain>();
  EXPECT_EQ(elsewhere.TryGet<engine::Component>(RegistryEntry::GAME), nullptr);
}

// Reading an empty entry names it; the TryGet form answers null; once the owner exists both
// give it, and once it is destroyed the entry reads empty again.
TEST_F(Registry, AnEmptyEntryIsAMissingObjectNamingItUnlessTriedFirst) {
  using Read = engine::Component* (*)(const Plain&);
  using Build = engine::Component& (*)(engine::GameObject&);
  // One row per registry entry: `name` is the text expected in the error, `read` the throwing
  // getter, and `make` adds the owner to an object and returns the component that the entry should
  // then hold.
  struct Case {
    const char* name;
    RegistryEntry entry;
    Read read;
    Build make;
  };
  const Case cases[] = {
      {"GAME", RegistryEntry::GAME, [](const Plain& p) -> engine::Component* { return p.game(); },
       [](engine::GameObject& o) -> engine::Component& { return o.AddComponent<Game>(); }},
      {"DATAMANAGER", RegistryEntry::DATAMANAGER, [](const Plain& p) -> engine::Component* { return p.dataManager(); },
       [](engine::GameObject& o) -> engine::Component& { return o.AddComponent<DataManager>(); }},
      {"RESOURCESMANAGER", RegistryEntry::RESOURCESMANAGER,
       [](const Plain& p) -> engine::Component* { return p.resourcesManager(); },
       [](engine::GameObject& o) -> engine::Component& { return o.AddComponent<ResourcesManager>(); }},
      {"KXMANAGER", RegistryEntry::KXMANAGER, [](const Plain& p) -> engine::Component* { return p.kxManager(); },
       [](engine::GameObject& o) -> engine::Component& {
         auto& root = o.AddComponent<ServiceKit::KXManager>();
         // Must come before the Plain below is added, because the copy takes place when that
         // component is created.
         o.world().Get<KXRegistry>().SetServiceRootInstance(&root);
         o.AddComponent<Plain>();  // the creation step of any game component copies it in
         return root;
       }},
      {"PLAYER", RegistryEntry::PLAYER, [](const Plain& p) -> engine::Component* { return p.player(); },
       [](engine::GameObject& o) -> engine::Component& { return o.AddComponent<Player>(); }},
      {"CAM", RegistryEntry::CAM, [](const Plain& p) -> engine::Component* { return p.cam(); },
       [](engine::GameObject& o) -> engine::Component& { return o.AddComponent<Cam>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh World makes the row start with its entry empty.
    engine::testing::Harness fresh;
    const Plain& probe = fresh.world().CreateObject("Probe").AddComponent<Plain>();
    // The exception is caught by hand because its object name is checked as well as its type.
    try {
      c.read(probe);
      ADD_FAILURE() << "an empty entry was read";
    } catch (const engine::MissingObject& error) {
      EXPECT_EQ(error.object(), std::string("registry entry ") + c.name);
    }
    EXPECT_EQ(probe.TryGet<engine::Component>(c.entry), nullptr);
    engine::GameObject& owner = fresh.world().CreateObject(c.name);
    engine::Component& made = c.make(owner);
    EXPECT_EQ(c.read(probe), &made);
    EXPECT_EQ(probe.TryGet<engine::Component>(c.entry), &made);
    // Destroying the whole object takes the owner with it. The probe lives on another object, so
    // it can still be asked afterwards.
    fresh.world().DestroyImmediate(owner);
    EXPECT_EQ(probe.TryGet<engine::Component>(c.entry), nullptr);
    EXPECT_THROW(c.read(probe), engine::MissingObject);
  }
}

TEST_F(Registry, AnEmptyEntryReadInACallbackIsReportedAndCounted) {
  // Update throws at game() while the entry is empty, so `reads` counts only the updates that got
  // past it.
  struct Reader : KXBehaviour {
    int reads = 0;
    void Update() override {
      game()->isQuitting = false;  // never reached while GAME is empty
      ++reads;
    }
  };
  engine::testing::LogCapture logs(h.world().log());
  Reader& reader = Make("Hud").AddComponent<Reader>();
  h.StepFrames(2);
  EXPECT_EQ(reader.reads, 0);
  // One failed Update in each of two frames. The exception does not leave StepFrames, and the
  // component is updated again in the next frame.
  EXPECT_EQ(h.world().errors().count(), 2u);
  EXPECT_TRUE(logs.Contains("Update of Hud (", engine::LogLevel::Error));
  EXPECT_TRUE(logs.Contains("failed: missing object: registry entry GAME", engine::LogLevel::Error));
  Make("Game").AddComponent<Game>();
  h.StepFrames(1);
  EXPECT_EQ(reader.reads, 1);
  // The third frame finds a Game, so the count of errors stays at two while `reads` goes up.
  EXPECT_EQ(h.world().errors().count(), 2u);
}

TEST_F(Registry, DestructionHookSkipsTheQuittingCase) {
  // Each Watch counts into an int owned by the test, which can still be read after the component
  // is destroyed.
  struct Watch : KXBehaviour {
    int* out;
    explicit Watch(int* o) : out(o) {}
    void OnDestroyNotQuitting() override { ++*out; }
  };
  int duringPlay = 0;
  int whileQuitting = 0;
  Watch& a = Make("A").AddComponent<Watch>(&duringPlay);
  Watch& b = Make("B").AddComponent<Watch>(&whileQuitting);
  h.world().Destroy(a.gameObject());
  // The frame lets the requested destruction take place before the count is checked.
  h.StepFrames(1);
  EXPECT_EQ(duringPlay, 1);
  h.world().Quit();
  // Quit sets the flag at once, without a frame in between, so the destruction requested next
  // already counts as quitting.
  EXPECT_TRUE(b.isQuitting);
  h.world().Destroy(b.gameObject());
  h.StepFrames(1);
  EXPECT_EQ(whileQuitting, 0);
}

TEST_F(Registry, ScreenScaleAgainstTheReferenceResolution) {
  struct Case {
    int w, h;
    float sw, sh;
  };
  Plain& probe = Make("Probe").AddComponent<Plain>();
  // The first row gives the reference, 1248 by 2688. Width and height scale separately: 1080 by
  // 1920 gives about 0.865 and 0.714.
  for (const Case c :
       {Case{1248, 2688, 1.0f, 1.0f}, Case{624, 1344, 0.5f, 0.5f}, Case{1080, 1920, 1080 / 1248.0f, 1920 / 2688.0f}}) {
    h.world().Get<engine::platform::Screen>().SetSize(c.w, c.h);
    EXPECT_FLOAT_EQ(probe.ScreenScaleW(), c.sw);
    EXPECT_FLOAT_EQ(probe.ScreenScaleH(), c.sh);
  }
  // A zero width is refused by Screen itself with an exception.
  EXPECT_THROW(h.world().Get<engine::platform::Screen>().SetSize(0, 10), engine::ArgumentOutOfRange);
}

}  // namespace
}  // namespace Korvath
