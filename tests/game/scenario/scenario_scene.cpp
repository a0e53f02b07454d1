#include "tests/game/scenario/scenario_scene.h"

#include "engine/core/game_object.h"
#include "game/match/kx_score.h"
#include "game/match/match_manager.h"
#include "tests/game/scene_support/scene_fixture.h"
#include "tests/game/support/match_fixture.h"
#include "tests/game/support/match_stand_in.h"

namespace Korvath {

namespace {

class StandInScene final : public ScenarioScene {
 public:
  explicit StandInScene(std::uint64_t seed) : _fixture(Options(seed)) {}

  engine::testing::Harness& harness() override { return _fixture.harness(); }
  const PitchScene& pitch() const override { return _fixture.pitch(); }
  BallScript& ball() const override { return _fixture.ball(); }
  TeamManager& team(TeamSide side) const override { return _fixture.team(side); }
  BaseCharacter& character(TeamSide side, Role role) const override { return _fixture.character(side, role); }
  AMatchManager& match() const override { return _fixture.match(); }
  const std::vector<TeamSide>& goals() const override { return _fixture.match().goals; }
  void SpawnInState(MatchState state) override {
    _fixture.SpawnTeams();
    _fixture.match().SetMatchState(state);
  }

 private:
  static MatchFixtureOptions Options(std::uint64_t seed) {
    MatchFixtureOptions options;
    options.seed = seed;
    options.kickOffLoop = false;
    return options;
  }

  MatchFixture _fixture;
};

/// Keeps the conceding side of every goal the real score counts.
class GoalRecorder : public engine::Component {
 public:
  std::vector<TeamSide> goals;

  void OnScoreUpdated(TeamSide side, std::int32_t score) {
    if (side != TeamSide::Player && side != TeamSide::Enemy) return;
    int& counted = _counted[side == TeamSide::Player ? 0 : 1];
    if (score == counted + 1) goals.push_back(side == TeamSide::Player ? TeamSide::Enemy : TeamSide::Player);
    if (score != 0) counted = score;
  }

 private:
  int _counted[2] = {0, 0};
};

class RealScene final : public ScenarioScene {
 public:
  explicit RealScene(std::uint64_t seed) : _fixture(Options(seed)) {
    _recorder = &_fixture.world().CreateObject("GoalRecorder").AddComponent<GoalRecorder>();
    _fixture.scene().score->ScoreUpdated.Add(_recorder, &GoalRecorder::OnScoreUpdated);
  }

  engine::testing::Harness& harness() override { return _fixture.harness(); }
  const PitchScene& pitch() const override { return _fixture.scene().pitch; }
  BallScript& ball() const override { return _fixture.ball(); }
  TeamManager& team(TeamSide side) const override { return _fixture.team(side); }
  BaseCharacter& character(TeamSide side, Role role) const override { return _fixture.character(side, role); }
  AMatchManager& match() const override { return _fixture.match(); }
  const std::vector<TeamSide>& goals() const override { return _recorder->goals; }
  void SpawnInState(MatchState state) override {
    _fixture.Play();
    if (state == MatchState::Playing) {
      _fixture.match().CheckIfEngagement();
    } else if (state != MatchState::Engagement) {
      _fixture.match().SetMatchState(state);
    }
  }

 private:
  static SceneFixtureOptions Options(std::uint64_t seed) {
    SceneFixtureOptions options;
    options.seed = seed;
    return options;
  }

  SceneFixture _fixture;
  GoalRecorder* _recorder = nullptr;
};

}  // namespace

std::unique_ptr<ScenarioScene> ScenarioScene::Make(Kind kind, std::uint64_t seed) {
  if (kind == Kind::StandIns) return std::make_unique<StandInScene>(seed);
  return std::make_unique<RealScene>(seed);
}

std::string_view ToString(ScenarioScene::Kind kind) {
  return kind == ScenarioScene::Kind::StandIns ? "StandIns" : "RealComponents";
}

}  // namespace Korvath
