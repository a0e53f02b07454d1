/*
 * Turns the data folder into a running scene in two phases. LoadSceneData first parses the records
 * and checks them against each other while no game object exists yet; Build then starts the
 * services, and BuildGame creates the objects. Each builder returns handles that are stored in the
 * FirstScene and passed on to later builders, so the order of the statements is an order of
 * dependency: shell before pitch, pitch before teams, and all of these before the match manager.
 * The designer data and the settings move into the FirstScene, while the remaining records are
 * needed only during the build.
 */
#include "game/scene/first_scene.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/animation/controller_library.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/data_cache.h"
#include "engine/resources/data_node.h"
#include "engine/resources/world_resources.h"
#include "game/core/data_checks.h"
#include "game/match/ball_script.h"
#include "game/match/data_manager.h"
#include "game/match/effect_library.h"
#include "game/match/game.h"
#include "game/match/kx_score.h"
#include "game/match/kx_timer.h"
#include "game/match/match_manager.h"
#include "game/match/resources_manager.h"
#include "game/player/camera_table.h"
#include "game/player/player.h"
#include "game/player/slow_motion_manager.h"
#include "game/player/spell_book.h"
#include "game/player/start_scene.h"
#include "game/scene/character_builder.h"
#include "game/scene/shell_layout.h"
#include "game/scene/spells_builder.h"
#include "game/scene/team_builder.h"
#include "game/services/kx_manager.h"
#include "game/services/service_root.h"
#include "game/services/service_screens.h"
#include "game/teams/team_manager.h"

namespace Korvath {

/// Everything read from the data folder before the World gets its first object.
struct FirstScene::SceneData {
  // Build moves this record and `settings` into the FirstScene before BuildGame runs. BuildGame
  // therefore reads both from the scene; here they are already moved from.
  DesignerData designer;
  MatchSettings settings;
  ShellLayout layout;
  CameraTable cameras;
  EffectLibrary effects;
  MapSettings maps;
  std::shared_ptr<const SpellBook> spellBook;
  PowerLayout powers;
};

namespace {

// The designer data comes first because the match settings, the map check and the spell book all
// look up its teams, and the settings also need its pitch.
FirstScene::SceneData LoadSceneData(engine::World& world, const engine::DataCache& data) {
  engine::render::MaterialLibrary& materials = world.Get<engine::render::MaterialLibrary>();
  DesignerData designer = DesignerData::Load(data, materials);
  MatchSettings settings =
      MatchSettings::FromData(data::Document(data, "match.json"), *designer.teams, designer.pitch, data.root());
  ShellLayout layout = ShellLayout::Load(data.root());
  CameraTable cameras = CameraTable::FromData(data::Document(data, "cameras.json"));
  EffectLibrary effects = EffectLibrary::FromData(data::Document(data, "effects.json"), materials);
  engine::Resources& resources = world.Get<engine::WorldResources>().resources();
  MapSettings maps = MapSettings::FromData(data::Document(data, "maps.json"), resources);
  maps.CheckMaps(resources, *designer.teams, materials);
  std::shared_ptr<const SpellBook> spellBook = SpellBook::Load(data, materials, *designer.teams);
  PowerLayout powers = PowerLayout::FromData(data::Document(data, "ui/powers.json"));
  // The moves come last, since the lines above still read `designer`. The values must follow the
  // field order of SceneData, which is filled by position.
  return {std::move(designer),  std::move(settings), std::move(layout), std::move(cameras), std::move(effects), maps,
          std::move(spellBook), std::move(powers)};
}

// Rotation about the vertical axis, in degrees: Yaw(90) turns +z towards +x.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

}  // namespace

// Usable only once BuildGame has set both team pointers.
TeamManager& FirstScene::team(TeamSide side) const {
  if (side == TeamSide::Player) return *playerTeam;
  if (side == TeamSide::Enemy) return *enemyTeam;
  throw engine::ArgumentOutOfRange("teamSide");
}

FirstScene FirstScene::Build(engine::World& world, const FirstSceneOptions& options) {
  // A cache given in the options wins, and `dataDirectory` is then not read at all.
  const std::shared_ptr<const engine::DataCache> cache =
      options.dataCache ? options.dataCache : engine::DataCache::LoadFolder(options.dataDirectory);
  // Files opened by path later on use the cache's own root, so they come from the same folder as
  // the parsed records even when the caller supplied the cache.
  const std::filesystem::path dataDir = cache->root();
  // Must precede LoadSceneData, which gets its map resources through WorldResources.
  world.Get<engine::WorldResources>().SetShared(cache);
  SceneData loaded = LoadSceneData(world, *cache);
  // Reads the teams from `loaded.designer`, so it has to run before that record is moved into the
  // scene below. The templates are then in place before BuildGame creates the team managers.
  CharacterBuilder::RegisterTemplates(world, *loaded.designer.teams);

  FirstScene scene;
  scene.data = std::move(loaded.designer);
  scene.settings = std::move(loaded.settings);

  // The hook is optional; calling an empty std::function would throw.
  if (options.preparePlatform) options.preparePlatform(world);
  scene.services = &ServiceKit::StartServices(world, {dataDir, options.saveDirectory, options.serviceUrl},
                                              [](engine::GameObject& root) { ServiceKit::AddServiceManagers(root); });

  // The build scope inside BuildGame closes when it returns, so the scene is awake by the next
  // statement.
  BuildGame(world, scene, loaded, cache);
  // Effects come from warm pools (steady play spawns them without allocating); the pools are
  // filled once the scene has woken up.
  scene.resources->RegisterEffects(loaded.effects);
  return scene;
}

void FirstScene::BuildGame(engine::World& world, FirstScene& scene, const SceneData& loaded,
                           const std::shared_ptr<const engine::DataCache>& cache) {
  const DesignerData& data = scene.data;
  const MatchSettings& settings = scene.settings;
  const std::filesystem::path dataDir = cache->root();
  // Held until the function returns. Objects created below wake up only when it closes, which is
  // why fields such as `game.ball` and `game.matchManager` can still be filled in long after the
  // Game component was created.
  engine::World::BuildScope scope(world);
  scene.store = &world.CreateObject("DataManager").AddComponent<DataManager>();
  scene.resources =
      &world.CreateObject("ResourcesManager").AddComponentWith<ResourcesManager>([&](ResourcesManager& r) {
        r.numberMaps = loaded.maps.numberMaps;
        r.ignoreFirstMapRandom = loaded.maps.ignoreFirstMapRandom;
        r.teamCatalog = data.teams;
        r.TeamColorDictionary = data.teamColors.colors;
        r.neutralKit = data.teamColors.neutral;
        r.SetResources(engine::Resources(cache));
      });
  scene.slowMotion = &world.CreateObject("SlowMotionManager").AddComponent<SlowMotionManager>();

  // The shell supplies the "Game" object, the parent of nearly everything that follows, so it has
  // to be built first.
  scene.shell = ShellBuilder::Build(world, loaded.layout);
  Game& game = *scene.shell.game;
  engine::GameObject& root = game.gameObject();
  scene.spells = SpellsBuilder::Build(world, game, loaded.spellBook);
  // The panel needs the in-match menu from the shell and adds to the `scene.spells` that the line
  // above has just filled.
  SpellsBuilder::BuildPanel(world, *scene.shell.inMatch, *loaded.spellBook, loaded.powers, scene.spells);

  scene.pitch = PitchBuilder::Build(world, &root, data);
  scene.playerTeam = &TeamBuilder::Build(world, &root, TeamSide::Player, scene.pitch, data.pitch);
  scene.enemyTeam = &TeamBuilder::Build(world, &root, TeamSide::Enemy, scene.pitch, data.pitch);
  // Pairing needs both managers, so it waits until the second one exists.
  TeamBuilder::Pair(*scene.playerTeam, *scene.enemyTeam);

  engine::GameObject& referee = world.CreateObject("Referee", &root);
  referee.transform().SetPositionAndRotation(settings.refereePosition, Yaw(settings.refereeYaw));
  // MatchSettings::FromData has already checked that this file exists under the same root, so a
  // wrong path is reported at load time and not here.
  scene.referee = &referee.AddComponent<engine::Animator>(
      world.Get<engine::AnimatorControllerLibrary>().Load(dataDir / settings.refereeController));

  scene.stage = &world.CreateObject("Stage", &root);
  scene.stage->transform().SetPosition(settings.lineUpCenter);
  scene.startScene = &scene.stage->AddComponentWith<StartScene>([&](StartScene& s) {
    s._center = settings.lineUpCenter;
    s._left = settings.lineUpLeft;
    s._right = settings.lineUpRight;
  });
  // The rig receives its targets by name, so the ball and the stage must both exist by now.
  scene.cameras = CameraRig::Build(world, &root, loaded.cameras,
                                   {{"Ball", &scene.pitch.ball->gameObject()}, {"Stage", scene.stage}});

  engine::GameObject& numbers = world.CreateObject("MatchNumbers", &root);
  scene.score = &numbers.AddComponent<MatchScore>();
  scene.timer = &numbers.AddComponent<MatchTimer>();
  // The shell was built before the score and the clock, so they are connected to it afterwards.
  scene.shell.ConnectScoreAndClock(*scene.score, *scene.timer);

  // Takes pointers to the terrain, referee, teams, clock and score, all of which were created
  // above.
  scene.match = &world.CreateObject("MatchManager", &root).AddComponentWith<MatchManager>([&](MatchManager& m) {
    m.terrain = scene.pitch.terrain;
    m.refereeAnim = scene.referee;
    m.PlayerTeam = scene.playerTeam;
    m.AdversaryTeam = scene.enemyTeam;
    m.matchTimer = scene.timer;
    m.matchScore = scene.score;
    m.matchDuration = settings.matchDuration;
    m.nbGoalsToWin = settings.nbGoalsToWin;
  });
  // Game and MatchManager depend on each other. Game is created first, so its side of the link is
  // set here.
  game.ball = scene.pitch.ball;
  game.matchManager = scene.match;

  // The team record was checked on load: it exists and its formation plays on the Player half.
  scene.player = &world.CreateObject("Player", &root).AddComponentWith<Player>([&](Player& p) {
    p.startScene = scene.startScene;
    p.playerTeamData = settings.playerTeam;
  });
}

}  // namespace Korvath
