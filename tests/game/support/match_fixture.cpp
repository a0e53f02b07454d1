#include "tests/game/support/match_fixture.h"

#include "engine/core/error.h"
#include "engine/render/material_library.h"
#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"
#include "game/match/ball_script.h"
#include "game/match/effect_library.h"
#include "game/match/resources_manager.h"
#include "game/player/camera_table.h"
#include "game/player/slow_motion_manager.h"
#include "game/scene/character_builder.h"
#include "game/scene/team_builder.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"
#include "tests/game/support/level_stand_in.h"
#include "tests/game/support/match_stand_in.h"
#include "tests/game/support/player_stand_in.h"
#include "tests/game/support/role_character.h"

namespace Korvath {

namespace {

// Maps Player to 0 and Enemy to 1, the slots of _teams. Other sides are refused first, because a
// side of value 0 would wrap round to a huge index after the subtraction.
std::size_t SideIndex(TeamSide side) {
  if (side != TeamSide::Player && side != TeamSide::Enemy) throw engine::ArgumentOutOfRange("teamSide");
  return static_cast<std::size_t>(side) - 1;
}

}  // namespace

std::filesystem::path MatchFixture::ShippedDataDir() { return SHURIKEN_DATA_DIR; }

// The harness reads its seed and frame time from _options, since the parameter has been moved from
// by then. This relies on _options being declared before _harness.
MatchFixture::MatchFixture(MatchFixtureOptions options)
    : _options(std::move(options)),
      _harness(std::make_unique<engine::testing::Harness>(_options.seed, _options.frameDelta)) {
  engine::World& w = world();
  // Runs before the material library is fetched and the data loaded, so whatever it installs in
  // the world is in place for both.
  if (_options.prepareWorld) _options.prepareWorld(w);
  const std::filesystem::path dataDir = _options.dataDir.empty() ? ShippedDataDir() : _options.dataDir;
  engine::render::MaterialLibrary& materials = w.Get<engine::render::MaterialLibrary>();
  _data = DesignerData::Load(dataDir, materials);
  const CameraTable cameraTable = CameraTable::FromData(engine::LoadJsonFile(dataDir / "cameras.json").Root());
  const EffectLibrary effects =
      EffectLibrary::FromData(engine::LoadJsonFile(dataDir / "effects.json").Root(), materials);
  // Character templates are registered before the teams are built, and so well before SpawnTeam is
  // called.
  CharacterBuilder::RegisterTemplates(w, *_data.teams);

  {
    engine::World::BuildScope scope(w);
    engine::GameObject& root = w.CreateObject("Game");
    _game = &root.AddComponent<LevelStandIn>();
    _match = &w.CreateObject("MatchManager", &root).AddComponent<MatchStandIn>();
    _match->kickOffLoop = _options.kickOffLoop;
    _match->matchDuration = _options.matchDuration;
    _player = &w.CreateObject("Player", &root).AddComponent<PlayerStandIn>();
    _player->humanPlays = _options.humanPlays;

    engine::GameObject& services = w.CreateObject("Services", &root);
    _resources = &services.AddComponent<ResourcesManager>();
    _resources->TeamColorDictionary = _data.teamColors.colors;
    _resources->neutralKit = _data.teamColors.neutral;
    _resources->teamCatalog = _data.teams;
    _slowMotion = &services.AddComponent<SlowMotionManager>();

    _pitch = PitchBuilder::Build(w, &root, _data);
    _game->ball = _pitch.ball;
    _game->matchManager = _match;

    // Both teams must exist before Pair links them as opponents; a goal later reaches the scoring
    // team through that link.
    for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
      _teams[SideIndex(side)] = &TeamBuilder::Build(w, &root, side, _pitch, _data.pitch);
    }
    TeamBuilder::Pair(*_teams[0], *_teams[1]);
    _teams[0]->AssignData(_data.teams->Team(_options.playerTeam));
    _teams[1]->AssignData(_data.teams->Team(_options.enemyTeam));
    _match->playerTeam = _teams[0];
    _match->enemyTeam = _teams[1];

    engine::GameObject* stage = _pitch.root;
    // The names given here are the keys under which the rig receives the ball and the stage as
    // scene objects.
    _cameras = CameraRig::Build(w, &root, cameraTable, {{"Ball", &_pitch.ball->gameObject()}, {"Stage", stage}});
  }
  _resources->RegisterEffects(effects);  // warm pools: effects spawn without allocating
}

MatchFixture::~MatchFixture() = default;

TeamManager& MatchFixture::team(TeamSide side) const { return *_teams[SideIndex(side)]; }

BaseCharacter& MatchFixture::character(TeamSide side, Role role) const { return RoleCharacter(team(side), role); }

// The order matters: the managers need a frame to start listening before the teams spawn, and the
// new characters need one of their own before a kick-off can use them.
void MatchFixture::SpawnTeams() {
  _match->SetMatchState(MatchState::Start);
  _harness->StepFrames(1);  // the scene's first frame: team managers listen to the ball
  _teams[0]->SpawnTeam();
  _teams[1]->SpawnTeam();
  _harness->StepFrames(1);  // the characters' first frame: kits and contact zones
}

void MatchFixture::StartMatch() {
  SpawnTeams();
  _match->PrepareMatchEngagement(TeamSide::Player);
}

bool MatchFixture::RunUntilPlaying(float maxSeconds) {
  // The division is cut to whole frames and one is added, so rounding cannot lose the last frame:
  // 1 s at 0.25 s a frame gives 4 + 1 = 5, and 0 s still gives 1.
  const int frames = static_cast<int>(maxSeconds / _options.frameDelta) + 1;
  return _harness->StepUntil([this] { return _match->matchState() == MatchState::Playing; }, frames);
}

}  // namespace Korvath
