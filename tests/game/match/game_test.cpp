/*
 * Drives the whole game shell the way a player would, by pressing menu buttons, ending matches
 * through the game object and stepping frames, then checks the state, the visible menus, the
 * arena, the stored level and the services. The usual path runs from Home to Playing, on to Win or
 * Lose, and back to Home. A recorder listens to the state event from before the first frame and is
 * then cleared, so a test sees just the changes it causes itself. The advert interval passed when
 * building the shell decides whether a leaving button acts inside the press or waits for an advert
 * to close.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/reachability.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/save_store.h"
#include "game/match/data_manager.h"
#include "game/match/game.h"
#include "game/match/map.h"
#include "game/match/menu_game.h"
#include "game/match/menu_home.h"
#include "game/match/menu_lose.h"
#include "game/match/menu_win.h"
#include "game/match/resources_manager.h"
#include "game/player/cam.h"
#include "game/player/player_ui.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/no_internet_manager.h"
#include "game/services/sdk/house_ad_network.h"
#include "game/services/setting_manager.h"
#include "tests/game/shell_support/shell_fixture.h"
#include "tests/game/support/player_stand_in.h"

namespace Korvath {
namespace {

using States = Game::States;
using ::testing::ElementsAre;

/// What the game's state listener saw at each raise: the new state, which menus were shown and
/// which map instance was in the scene at that moment.
struct Seen {
  States state;
  bool homeShown;
  bool inMatchShown;
  // A name rather than a pointer, so the entry stays readable after that instance has been
  // replaced; empty when the game had no map.
  std::string map;
};

// Copies the scene at the moment of the event. Looking after the press would show the finished
// transition and hide the order in which state, menus and map change.
class StateRecorder : public engine::Component {
 public:
  std::vector<Seen> seen;
  // Has to be set before the first raise, since OnState dereferences it without a check.
  Game* game = nullptr;
  void OnState(States state) {
    const Map* map = game->map();
    seen.push_back({state, game->menuHome->gameObject().activeSelf(), game->menuGame->gameObject().activeSelf(),
                    map ? map->gameObject().name() : ""});
  }
};

class GameShell : public ::testing::Test {
 protected:
  // Replaces any earlier shell with a new one, so a test can call it once per case in a loop. The
  // recorder is hooked up before Start because the first Home is raised while starting; hooked up
  // later it would miss that entry and the size check would fail.
  void Build(ShellFixtureOptions options = {}) {
    f = std::make_unique<ShellFixture>(options);
    recorder = &f->world().CreateObject("Recorder").AddComponent<StateRecorder>();
    recorder->game = &f->game();
    f->game().onStateChange().Add(recorder, &StateRecorder::OnState);
    f->Start();
    ASSERT_EQ(recorder->seen.size(), 1u);  // the first frame's Home
    recorder->seen.clear();
  }
  /// Shown menus, in the order home, in-match, lose, win.
  std::vector<bool> Menus() const {
    const Game& g = f->game();
    return {g.menuHome->gameObject().activeSelf(), g.menuGame->gameObject().activeSelf(),
            g.menuLose->gameObject().activeSelf(), g.menuWin->gameObject().activeSelf()};
  }
  // Empty without a map instance, the same convention the recorder uses, so both compare against
  // the same literals.
  std::string MapName() const { return f->game().map() ? f->game().map()->gameObject().name() : ""; }
  /// The confetti effects in play (copies carry the effect's name; idle pooled ones are inactive).
  std::vector<engine::GameObject*> ConfettiInPlay() const {
    // The search starts from renderers because an effect is recognised by the name of its topmost
    // object, while its meshes may sit on children.
    std::vector<engine::render::MeshRenderer*> renderers;
    f->world().FindObjectsOfType(renderers);
    std::vector<engine::GameObject*> found;
    for (const engine::render::MeshRenderer* r : renderers) {
      engine::GameObject* root = &r->gameObject();
      while (root->parent()) root = root->parent();
      // An effect with several renderers leads to the same root several times: three meshes under
      // one Confetti root must count as one effect.
      if (root->name() == "Confetti" && std::find(found.begin(), found.end(), root) == found.end()) {
        found.push_back(root);
      }
    }
    return found;
  }
  // -99 marks a key that was never written; no test here stores that level, so it cannot be
  // mistaken for a real one.
  int StoredLevel() const { return f->world().Get<engine::store::SaveStore>().kv().GetInt("LEVEL1", -99); }

  std::unique_ptr<ShellFixture> f;
  // Not owned: the component lives in the world inside f, and Build points this at the new one
  // when it replaces f.
  StateRecorder* recorder = nullptr;
};

TEST_F(GameShell, TheFirstFrameEntersHomeWithTheMapOfTheStoredLevel) {
  struct Case {
    int stored;  // 0: nothing stored
    const char* map;
  };
  // Level n plays on Map(n-1), so a stored 3 gives Map2. With nothing stored, or with -2, the game
  // falls back to level 1 and therefore to Map0.
  for (const Case c : {Case{0, "Map0"}, Case{3, "Map2"}, Case{-2, "Map0"}}) {
    SCOPED_TRACE(c.stored);
    Build(ShellFixtureOptions().Level(c.stored));
    EXPECT_EQ(f->game().state(), States::Home);
    EXPECT_THAT(Menus(), ElementsAre(true, false, false, false));
    EXPECT_EQ(MapName(), c.map);
    EXPECT_EQ(f->game().map()->gameObject().parent(), &f->game().gameObject());
    EXPECT_EQ(f->world().errors().count(), 0);
  }
}

TEST_F(GameShell, PlayStartsTheMatchInsideThePressAndBackAbandonsItWithoutAFinish) {
  // The long interval keeps an advert from coming due, so the Back press below also changes the
  // state at once.
  Build(ShellFixtureOptions().Interval(1000.0f));
  f->Press("MenuHome/BPlay");
  // No advert is due on the first request: the state changed inside the press, and the
  // listener ran before the menus changed.
  EXPECT_EQ(f->game().state(), States::Playing);
  // Fatal, because the next lines index the first entry.
  ASSERT_EQ(recorder->seen.size(), 1u);
  EXPECT_EQ(recorder->seen[0].state, States::Playing);
  EXPECT_TRUE(recorder->seen[0].homeShown);
  EXPECT_FALSE(recorder->seen[0].inMatchShown);
  EXPECT_THAT(Menus(), ElementsAre(false, true, false, false));
  EXPECT_TRUE(f->services().HasGameStarted());

  f->harness().StepFrames(1);
  f->Press("MenuGame/BBack");
  EXPECT_EQ(f->game().state(), States::Home);
  EXPECT_THAT(Menus(), ElementsAre(true, false, false, false));
  EXPECT_TRUE(f->services().HasGameStarted());  // no finish call
  EXPECT_EQ(StoredLevel(), -99);                // the level was never written
  // Reading the level yields the default 1 while the key is still absent, so a read must not write
  // the default back.
  EXPECT_EQ(f->game().dataManager()->GetLevel(), 1);
}

TEST_F(GameShell, ALeavingButtonWaitsForADueAdvertAndChangesTheStateOnceItCloses) {
  // With a zero interval an advert is due from the second request on: Play goes straight through
  // and Back is the press that has to wait.
  Build(ShellFixtureOptions().Interval(0.0f));
  f->Press("MenuHome/BPlay");  // the first request never shows an advert
  f->harness().StepFrames(2);
  f->Press("MenuGame/BBack");
  f->harness().StepFrames(30);
  EXPECT_TRUE(f->ads().interstitialVisible());
  EXPECT_EQ(f->game().state(), States::Playing);

  // Closing the card releases the pending change; the frames after it let the shell react.
  f->network().CloseCard();
  f->harness().StepFrames(2);
  EXPECT_EQ(f->game().state(), States::Home);
  std::vector<States> states;
  for (const Seen& s : recorder->seen) states.push_back(s.state);
  // The whole sequence is compared, so a Home raised twice, at the press and again at the close,
  // would fail here.
  EXPECT_THAT(states, ElementsAre(States::Playing, States::Home));
  EXPECT_EQ(f->world().errors().count(), 0);
}

TEST_F(GameShell, AWinAdvancesTheLevelAndTheNextMatchIsSetUpOnTheNewLevelsMap) {
  Build(ShellFixtureOptions().Interval(1000.0f));
  f->Press("MenuHome/BPlay");
  f->harness().StepFrames(1);
  f->game().Win();
  EXPECT_EQ(f->game().state(), States::Win);
  EXPECT_THAT(Menus(), ElementsAre(false, false, false, true));
  // Nothing was stored, so the match ran at level 1 and the win writes 1 + 1 = 2.
  EXPECT_EQ(StoredLevel(), 2);
  EXPECT_FALSE(f->services().HasGameStarted());
  EXPECT_EQ(f->maps().mapLast(), nullptr);

  // A second end-of-match signal is ignored.
  f->game().Lose();
  // If this second win were accepted, the stored level would move on to 3.
  f->game().Win();
  EXPECT_EQ(f->game().state(), States::Win);
  EXPECT_EQ(StoredLevel(), 2);

  f->harness().StepFrames(2);
  EXPECT_EQ(f->LiveCamera(), "HalfTimeCam");
  // The gesture may still be blending in after two frames, so a running transition is accepted as
  // well as the state itself.
  EXPECT_TRUE(f->referee().IsInState("Gesture") || f->referee().IsInTransition());
  const std::vector<engine::GameObject*> confetti = ConfettiInPlay();
  ASSERT_EQ(confetti.size(), 1u);
  EXPECT_EQ(confetti[0]->transform().position(), f->referee().transform().position());
  // The effect is a root object placed where the referee stands, not a child that would move along
  // with it.
  EXPECT_EQ(confetti[0]->parent(), nullptr);
  // Two frames have already run since the win, so this stops slightly less than half a second
  // before the effect's time is up. The following 0.6 s carries the total about 0.1 s past it.
  f->harness().StepSeconds(MenuWin::kConfettiSeconds - 0.5f);
  EXPECT_EQ(ConfettiInPlay().size(), 1u);
  f->harness().StepSeconds(0.6f);
  EXPECT_TRUE(ConfettiInPlay().empty());

  f->Press("MenuWin/BNext");
  EXPECT_EQ(f->game().state(), States::Home);
  // The listener runs before the menus change and before the map instance is replaced: it
  // still sees the won arena; the new level's arena replaces it as the transition's last step.
  EXPECT_EQ(recorder->seen.back().state, States::Home);
  EXPECT_EQ(recorder->seen.back().map, "Map0");
  EXPECT_FALSE(recorder->seen.back().homeShown);
  EXPECT_EQ(MapName(), "Map1");
  // The old arena is looked up after one more frame, which leaves room for its removal to take
  // effect.
  f->harness().StepFrames(1);
  EXPECT_EQ(f->world().Find("Map0"), nullptr);
  EXPECT_EQ(f->world().errors().count(), 0);
}

TEST_F(GameShell, ALossKeepsTheLevelAndTheSameArena) {
  Build(ShellFixtureOptions().Interval(1000.0f).Level(2));
  // Kept for its address alone: the retry replaces this instance, so it must not be dereferenced
  // afterwards.
  const Map* before = f->game().map();
  f->Press("MenuHome/BPlay");
  f->harness().StepFrames(1);
  f->game().Lose();
  EXPECT_EQ(f->game().state(), States::Lose);
  EXPECT_THAT(Menus(), ElementsAre(false, false, true, false));
  EXPECT_FALSE(f->services().HasGameStarted());
  f->harness().StepFrames(2);
  EXPECT_EQ(f->LiveCamera(), "HalfTimeCam");
  EXPECT_TRUE(f->referee().IsInState("Gesture") || f->referee().IsInTransition());

  f->Press("MenuLose/BRetry");
  EXPECT_EQ(f->game().state(), States::Home);
  EXPECT_EQ(StoredLevel(), 2);
  EXPECT_EQ(MapName(), "Map1");
  EXPECT_NE(f->game().map(), before);  // a fresh copy of the same arena
}

TEST_F(GameShell, TheServiceRootHearsEachMatchWithTheStoredLevelAndItsResult) {
  // What the analytics session records for each match: the level it started at and how it ended
  // ("START" while open: abandoning a match sends no finish).
  struct Case {
    const char* name;
    int stored;  // 0: nothing stored
    // A plain function pointer is enough because the lambdas below capture nothing; the shell they
    // act on comes in as the argument.
    void (*end)(ShellFixture&);
    int level;
    const char* status;
  };
  // The recorded level is the one the match started at, with a floor of 1: the win at level 3 is
  // recorded as 3 although winning advances the stored level, and a stored -4 is recorded as 1.
  const Case cases[] = {
      {"win", 3, [](ShellFixture& s) { s.game().Win(); }, 3, "WIN"},
      {"loss on a fresh store", 0, [](ShellFixture& s) { s.game().Lose(); }, 1, "LOSE"},
      {"stored level below 1", -4, [](ShellFixture& s) { s.game().Lose(); }, 1, "LOSE"},
      {"back", 2, [](ShellFixture& s) { s.Press("MenuGame/BBack"); }, 2, "START"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(ShellFixtureOptions().Interval(1000.0f).Level(c.stored));
    f->Press("MenuHome/BPlay");
    f->harness().StepFrames(1);
    c.end(*f);
    const std::vector<ServiceKit::GameData>& games = f->services().analyticsManager()->GetSession().games;
    // Each case builds its own shell and so starts with an empty session; more than one entry
    // would mean a match was reported twice.
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].level, c.level);
    EXPECT_EQ(games[0].status, c.status);
    EXPECT_EQ(games[0].score, 0.0f);
  }
}

TEST_F(GameShell, TheResultMenusStageTheirEndingAtEveryShowing) {
  // The second showing of a result menu stages the ending again (camera; on a win, confetti),
  // not only its first.
  struct Case {
    const char* name;
    void (*end)(Game&);
    const char* leave;
    std::size_t confetti;
  };
  const Case cases[] = {
      {"win", [](Game& g) { g.Win(); }, "MenuWin/BNext", 1},
      {"loss", [](Game& g) { g.Lose(); }, "MenuLose/BRetry", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(ShellFixtureOptions().Interval(1000.0f));
    // Both rounds run in the same shell, so the second one meets a result menu that has already
    // been shown and hidden.
    for (int showing = 1; showing <= 2; ++showing) {
      SCOPED_TRACE(showing);
      f->Press("MenuHome/BPlay");
      f->harness().StepFrames(1);
      // Moves the live camera away first. Otherwise HalfTimeCam could be left over from the
      // earlier showing and the check below would pass without the menu doing anything.
      f->match().cameras().cam->ChangeCam("PlayerCam");
      f->harness().StepFrames(1);
      ASSERT_EQ(f->LiveCamera(), "PlayerCam");
      c.end(f->game());
      f->harness().StepFrames(2);
      EXPECT_EQ(f->LiveCamera(), "HalfTimeCam");
      EXPECT_EQ(ConfettiInPlay().size(), c.confetti);
      // Outlasts the effect, so the second win counts its own confetti and not the first one's as
      // well.
      f->harness().StepSeconds(MenuWin::kConfettiSeconds + 0.5f);
      f->Press(c.leave);
      ASSERT_EQ(f->game().state(), States::Home);
      f->harness().StepFrames(1);
    }
    EXPECT_EQ(f->world().errors().count(), 0);
  }
}

TEST_F(GameShell, RepeatedAndUnknownStatesChangeNothing) {
  Build();
  // Compared by address: entering Home again could put in a fresh copy of the same arena, which
  // has the same name.
  Map* map = f->game().map();
  f->game().SetState(States::Home);
  f->game().Win();
  f->game().Lose();
  EXPECT_TRUE(recorder->seen.empty());
  EXPECT_EQ(f->game().map(), map);

  try {
    // 9 is no state of the game; the cast gets it past the compiler so that the runtime check is
    // reached.
    f->game().SetState(static_cast<States>(9));
    // Reached when SetState returns normally, which would otherwise let the test pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const engine::ArgumentOutOfRange& e) {
    EXPECT_EQ(e.argument(), "value");
  }
  EXPECT_EQ(f->game().state(), States::Home);
  EXPECT_TRUE(recorder->seen.empty());
}

TEST_F(GameShell, SettingsOpensTheServicePanel) {
  Build();
  ServiceKit::SettingManager& settings = *f->services().settingManager();
  // Starts hidden, so the later check proves that the press opened it.
  EXPECT_FALSE(settings.gameObject().activeSelf());
  f->Press("MenuHome/BSetting");
  EXPECT_TRUE(settings.gameObject().activeSelf());
  EXPECT_EQ(f->game().state(), States::Home);
}

TEST_F(GameShell, TheHomeMenuChecksTheConnectionExceptWhileAnAdvertIsVisible) {
  Build(ShellFixtureOptions().Interval(0.0f));
  ServiceKit::NoInternetManager& offline = *f->services().noInternetManager();
  f->reachability().SetReachable(false);
  f->harness().StepFrames(1);
  EXPECT_TRUE(offline.overlayShown());

  f->ads().ShowInterstitial([] {}, -1.0f, false);  // the run's first request: nothing shows
  f->ads().ShowInterstitial([] {}, -1.0f, false);
  f->harness().StepFrames(2);
  ASSERT_TRUE(f->ads().interstitialVisible());
  // The connection comes back while the overlay is up. A check would hide the overlay, so its
  // staying shows that the menu is not checking.
  f->reachability().SetReachable(true);
  f->harness().StepFrames(3);
  EXPECT_TRUE(offline.overlayShown());  // not checked while the advert shows

  f->network().CloseCard();
  f->harness().StepFrames(3);
  EXPECT_FALSE(offline.overlayShown());
}

TEST_F(GameShell, CastingModeSwapsTheHudForTheCastingPanel) {
  Build(ShellFixtureOptions().Interval(1000.0f));
  f->Press("MenuHome/BPlay");
  f->harness().StepFrames(1);
  engine::GameObject& hud = f->At("MenuGame/PlayerUI");
  EXPECT_TRUE(hud.activeSelf());
  // Raised by hand on the player's event in place of a real cast. The HUD has to react inside the
  // raise, since no frame is stepped before the check.
  f->match().player().PowerCasted.Raise(true);
  EXPECT_FALSE(hud.activeSelf());
  f->match().player().PowerCasted.Raise(false);
  EXPECT_TRUE(hud.activeSelf());
}

}  // namespace
}  // namespace Korvath
