// The first scene's assembly: data checked before anything is created, the service root complete
// before the game's objects, the first frames in creation order, and a whole match played on it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/material_library.h"
#include "engine/resources/data_cache.h"
#include "engine/resources/data_error.h"
#include "engine/resources/json_file.h"
#include "engine/testing/harness.h"
#include "engine/testing/temp_dir.h"
#include "game/core/registry.h"
#include "game/core/team_catalog.h"
#include "game/match/game.h"
#include "game/match/kx_score.h"
#include "game/match/map.h"
#include "game/match/match_manager.h"
#include "game/player/action_button.h"
#include "game/player/player.h"
#include "game/player/player_ui.h"
#include "game/scene/first_scene.h"
#include "game/scene/match_observer.h"
#include "game/scene/match_settings.h"
#include "game/services/kx_manager.h"
#include "game/teams/base_character.h"
#include "tests/game/scene_support/scene_fixture.h"

namespace Korvath {
namespace {

namespace fs = std::filesystem;

const std::string kShippedMatch = R"({
  "matchDuration": 180, "nbGoalsToWin": 5, "playerTeam": "Academy",
  "lineUp": {"center": [0, 0, -46], "left": [-1.2, 0, -46.8], "right": [1.2, 0, -46.8]},
  "referee": {"position": [19.5, 0, 0], "yaw": -90, "animatorController": "animation/referee.json"}})";

/// `text` with the first `from` replaced by `to`.
std::string With(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no " + from);
  return text.replace(at, from.size(), to);
}

TEST(MatchSettings, BadValuesAreRefusedNamingTheField) {
  struct Case {
    std::string from, to, path;
  };
  const Case cases[] = {
      {"\"matchDuration\": 180", "\"matchDuration\": 0", "$.matchDuration"},
      {"\"nbGoalsToWin\": 5", "\"nbGoalsToWin\": 0", "$.nbGoalsToWin"},
      {"\"nbGoalsToWin\": 5", "\"nbGoalsToWin\": 2.5", "$.nbGoalsToWin"},
      {"\"Academy\"", "\"Nobody\"", "$.playerTeam"},
      {"\"Academy\"", "\"ShadowClan\"", "$.playerTeam"},  // drawn on the Enemy half
      {"\"center\": [0, 0, -46]", "\"center\": [0, 0]", "$.lineUp.center"},
      {"\"center\": [0, 0, -46]", "\"center\": [0, 0, -20]", "$.lineUp.center"},  // on the pitch
      {"[1.2, 0, -46.8]", "[1.2, 0, -32.5]", "$.lineUp.right"},                   // in a goal cage
      {"animation/referee.json", "animation/missing.json", "$.referee.animatorController"},
      {"\"yaw\": -90", "\"yaw\": -90, \"colour\": 1", "$.referee.colour"},
  };
  engine::testing::Harness h;
  const fs::path dataDir = SceneFixture::ShippedDataDir();
  auto& materials = h.world().Get<engine::render::MaterialLibrary>();
  DesignerData data = DesignerData::Load(dataDir, materials);
  const MatchSettings shipped = MatchSettings::FromData(engine::ParseJsonText("match.json", kShippedMatch).Root(),
                                                        *data.teams, data.pitch, dataDir);
  EXPECT_EQ(shipped.playerTeam->name, "Academy");
  EXPECT_EQ(shipped.nbGoalsToWin, 5);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.to);
    const std::string text = With(kShippedMatch, test.from, test.to);
    try {
      MatchSettings::FromData(engine::ParseJsonText("match.json", text).Root(), *data.teams, data.pitch, dataDir);
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& error) {
      EXPECT_EQ(error.file(), "match.json");
      EXPECT_EQ(error.path(), test.path) << error.what();
    }
  }
}

/// A copy of the shipped data folder in `dir`.
void CopyShippedData(const engine::testing::TempDir& dir) {
  fs::copy(SceneFixture::ShippedDataDir(), dir.path(), fs::copy_options::recursive);
}

TEST(FirstScene, ABadDataFileStopsTheBuildBeforeAnythingIsCreated) {
  engine::testing::TempDir dir;
  CopyShippedData(dir);
  dir.Write("match.json", With(kShippedMatch, "\"matchDuration\": 180", "\"matchDuration\": -1"));
  engine::testing::TempDir save;
  engine::testing::Harness h;
  try {
    FirstSceneOptions options;
    options.dataDirectory = dir.path();
    options.saveDirectory = save.path();
    FirstScene::Build(h.world(), options);
    ADD_FAILURE() << "built";
  } catch (const engine::DataError& error) {
    EXPECT_NE(error.file().find("match.json"), std::string::npos) << error.what();
    EXPECT_EQ(error.path(), "$.matchDuration");
  }
  EXPECT_EQ(h.world().objectCount(), 0u);
}

TEST(FirstScene, TheDataComesFromASharedDataCacheWhenOneIsGiven) {
  // Parsed once, then the records and the arena maps leave the disk: the scene needs only the cache.
  engine::testing::TempDir dir;
  CopyShippedData(dir);
  FirstSceneOptions options;
  options.dataCache = engine::DataCache::LoadFolder(dir.path());
  fs::remove_all(dir / "resources/Maps");
  fs::remove(dir / "match.json");
  fs::remove(dir / "pitch.json");
  engine::testing::TempDir save;
  options.saveDirectory = save.path();
  engine::testing::Harness h;
  FirstScene scene = FirstScene::Build(h.world(), options);
  h.StepFrames(2);
  EXPECT_EQ(h.world().errors().count(), 0u);
  ASSERT_NE(scene.game().map(), nullptr);
  EXPECT_EQ(scene.game().map()->number, 0);
  EXPECT_EQ(scene.match->matchState(), MatchState::Start);
}

TEST(FirstScene, TheServiceRootIsCompleteBeforeTheGameAndTheGamesFirstFrameComesFirst) {
  SceneFixture f;
  FirstScene& scene = f.scene();
  // Every game component found the service root when it was created.
  EXPECT_EQ(scene.game().kxManager(), scene.services);
  EXPECT_EQ(scene.match->kxManager(), scene.services);
  EXPECT_EQ(scene.player->kxManager(), scene.services);
  const auto& registry = f.world().Get<KXRegistry>();
  EXPECT_EQ(registry.TryGet(RegistryEntry::GAME), &scene.game());
  EXPECT_EQ(registry.TryGet(RegistryEntry::PLAYER), scene.player);
  EXPECT_NE(registry.TryGet(RegistryEntry::DATAMANAGER), nullptr);
  EXPECT_NE(registry.TryGet(RegistryEntry::RESOURCESMANAGER), nullptr);
  EXPECT_NE(registry.TryGet(RegistryEntry::CAM), nullptr);
  EXPECT_EQ(scene.game().state(), Game::States::None);  // nothing has run yet

  f.harness().StepFrames(1);
  // One frame: the game entered Home (the first map) and then the match manager set the match up
  // on it, which needs the map: no error on the way.
  EXPECT_EQ(f.errorCount(), 0u) << f.ErrorText();
  EXPECT_EQ(scene.game().state(), Game::States::Home);
  EXPECT_NE(scene.game().map(), nullptr);
  EXPECT_EQ(scene.match->matchState(), MatchState::Start);
}

/// Plays the match of `f` out as a human who only takes its kick-offs and plays on after half
/// time (its controlled character stands; the computer steers the rest). False when no result
/// came within three match lengths of game time.
bool PlayOut(SceneFixture& f) {
  f.Play();
  const int limit = static_cast<int>(f.match().matchDuration * 60.0f * 3.0f);
  int halfTimeFrames = 0;
  for (int frame = 0; frame < limit && f.game().state() == Game::States::Playing; ++frame) {
    const PlayerUI& hud = *f.scene().shell.hud;
    if (f.match().matchState() == MatchState::Engagement && hud.actionsShown() &&
        hud.currentActionUI() == static_cast<ActionButton*>(hud.passUI.Get())) {
      f.Press("MenuGame/PlayerUI/BPass");
    }
    halfTimeFrames = f.match().matchState() == MatchState::HalfTime ? halfTimeFrames + 1 : 0;
    if (halfTimeFrames == 4 * 60) f.Press("MenuGame/HalfTimeUI/Next/BPlayOn");
    f.harness().StepFrames(1);
  }
  return f.game().state() != Game::States::Playing;
}

TEST(FirstScene, AMatchLeftToTheComputerSideRunsToItsResult) {
  SceneFixture f;
  MatchObserver& observer = MatchObserver::Attach(f.world(), f.scene());
  ASSERT_TRUE(PlayOut(f));
  EXPECT_EQ(f.match().matchState(), MatchState::End);
  ASSERT_EQ(observer.records().size(), 1u);
  const MatchRecord& r = observer.records()[0];
  EXPECT_TRUE(r.halfTime || r.scorePlayer == f.match().nbGoalsToWin || r.scoreEnemy == f.match().nbGoalsToWin);
  EXPECT_GT(r.enemy.passes, 0);
  EXPECT_GT(r.possessionChanges, 0);
  EXPECT_LT(r.longestStuckBall, 15.0f);
  EXPECT_EQ(f.errorCount(), 0u) << f.ErrorText();
}

TEST(FirstScene, ASeedReplaysAMatchExactly) {
  const auto play = [](std::uint64_t seed) {
    SceneFixtureOptions options;
    options.seed = seed;
    SceneFixture f(options);
    MatchObserver& observer = MatchObserver::Attach(f.world(), f.scene());
    EXPECT_TRUE(PlayOut(f));
    return observer.records().empty() ? MatchRecord{} : observer.records()[0];
  };
  const MatchRecord a = play(11);
  const MatchRecord b = play(11);
  ASSERT_TRUE(a.finished);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.scorePlayer, b.scorePlayer);
  EXPECT_EQ(a.scoreEnemy, b.scoreEnemy);
  EXPECT_EQ(a.player.passes + a.enemy.passes, b.player.passes + b.enemy.passes);
  EXPECT_EQ(a.enemy.shots, b.enemy.shots);
  EXPECT_EQ(a.possessionChanges, b.possessionChanges);
  EXPECT_EQ(a.longestStuckBall, b.longestStuckBall);
  ASSERT_EQ(a.goals.size(), b.goals.size());
  for (std::size_t i = 0; i < a.goals.size(); ++i) EXPECT_EQ(a.goals[i].clock, b.goals[i].clock);
}

}  // namespace
}  // namespace Korvath
