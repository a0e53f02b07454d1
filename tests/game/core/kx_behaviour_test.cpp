#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/testing/harness.h"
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

struct Registry : ::testing::Test {
  engine::testing::Harness h;
  engine::GameObject& Make(const char* name) { return h.world().CreateObject(name); }
};

TEST_F(Registry, KxManagerIsCopiedFromTheServiceRootOnlyWhileEmpty) {
  auto& root = Make("KXManager").AddComponent<ServiceKit::KXManager>();
  Plain& before = Make("Early").AddComponent<Plain>();  // created before the root's instance is known
  EXPECT_EQ(before.kxManager(), nullptr);
  h.world().Get<KXRegistry>().SetServiceRootInstance(&root);
  Plain& a = Make("A").AddComponent<Plain>();
  EXPECT_EQ(a.kxManager(), &root);
  auto& other = Make("Other").AddComponent<ServiceKit::KXManager>();
  h.world().Get<KXRegistry>().SetServiceRootInstance(&other);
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
  EXPECT_FALSE(probe.IsInit());
  Cam& cam = Make("Cam").AddComponent<Cam>();
  EXPECT_TRUE(probe.IsInit());
  EXPECT_EQ(probe.kxManager(), nullptr);
  EXPECT_EQ(probe.cam(), &cam);
  h.world().DestroyImmediate(cam.gameObject());
  EXPECT_FALSE(probe.IsInit());  // a destroyed owner reads empty
}

TEST_F(Registry, LastCreatedWinsAndWorldsDoNotShareEntries) {
  Game& first = Make("G1").AddComponent<Game>();
  Plain& probe = Make("Probe").AddComponent<Plain>();
  EXPECT_EQ(probe.game(), &first);
  Game& second = Make("G2").AddComponent<Game>();
  EXPECT_EQ(probe.game(), &second);
  engine::testing::Harness other;
  Plain& elsewhere = other.world().CreateObject("P").AddComponent<Plain>();
  EXPECT_EQ(elsewhere.game(), nullptr);
}

TEST_F(Registry, DestructionHookSkipsTheQuittingCase) {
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
  h.StepFrames(1);
  EXPECT_EQ(duringPlay, 1);
  h.world().Quit();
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
  for (const Case c :
       {Case{1248, 2688, 1.0f, 1.0f}, Case{624, 1344, 0.5f, 0.5f}, Case{1080, 1920, 1080 / 1248.0f, 1920 / 2688.0f}}) {
    h.world().Get<engine::platform::Screen>().SetSize(c.w, c.h);
    EXPECT_FLOAT_EQ(probe.ScreenScaleW(), c.sw);
    EXPECT_FLOAT_EQ(probe.ScreenScaleH(), c.sh);
  }
  EXPECT_THROW(h.world().Get<engine::platform::Screen>().SetSize(0, 10), engine::ArgumentOutOfRange);
}

}  // namespace
}  // namespace Korvath
