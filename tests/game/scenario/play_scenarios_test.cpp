// Moments of play staged in a headless match on the real pitch, with real physics: a pass that
// reaches its receiver, shots into the cage in and out of play, a tackle on the ball holder, a
// knocked-down character getting up, and computer control running to its spots and at a free
// ball. Each runs with the stand-ins of the match flow and again with the real game, match
// manager and player controller.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "game/core/a_match_manager.h"
#include "game/match/ball_script.h"
#include "game/match/goal.h"
#include "game/match/goal_keeper.h"
#include "game/scene/pitch_builder.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"
#include "tests/game/scenario/scenario_support.h"

namespace Korvath {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PlayScenarios : public ::testing::TestWithParam<ScenarioScene::Kind> {
 protected:
  /// A scene of this run's kind, staged from `seed`.
  std::unique_ptr<ScenarioScene> Staged(std::uint64_t seed = 21) const { return ScenarioScene::Make(GetParam(), seed); }
};

/// Every possession event of the ball, in order.
class PossessionLog : public engine::Component {
 public:
  std::vector<TeamSide> sides;
  void OnPossession(TeamSide side) { sides.push_back(side); }
  static PossessionLog& On(ScenarioScene& f) {
    auto& log = f.world().CreateObject("PossessionLog").AddComponent<PossessionLog>();
    f.ball().BallPossessionChanged.Add(&log, &PossessionLog::OnPossession);
    return log;
  }
};

TEST_P(PlayScenarios, APassReachesItsReceiverAndPossessionFollows) {
  for (const float distance : {7.0f, 14.0f}) {  // a short and a long pass
    SCOPED_TRACE(distance);
    const auto scene = Staged();
    ScenarioScene& f = *scene;
    f.SpawnInState(MatchState::Playing);
    StopComputerControl(f);
    BaseCharacter& passer = f.character(TeamSide::Player, Role::Center);
    BaseCharacter& receiver = f.character(TeamSide::Player, Role::Left);
    Stage(passer, glm::vec3(0, 0, -4));
    Stage(receiver, glm::vec3(-3, 0, -4 + distance), glm::vec3(0, 0, -1));
    Stage(f.character(TeamSide::Player, Role::Right), glm::vec3(12, 0, -20));
    GiveBall(f, passer);
    PossessionLog& log = PossessionLog::On(f);

    passer.Pass(false);
    EXPECT_EQ(f.ball().lastCharacter(), &passer);
    ASSERT_TRUE(f.harness().StepUntil([&] { return f.ball().currentCharacter() != nullptr; }, 60 * 3));
    EXPECT_EQ(f.ball().currentCharacter(), &receiver);
    EXPECT_THAT(log.sides, ElementsAre(TeamSide::Default, TeamSide::Player));
    EXPECT_EQ(f.team(TeamSide::Player).teamState(), TeamState::Attack);
    EXPECT_EQ(f.team(TeamSide::Enemy).teamState(), TeamState::Defense);
  }
}

TEST_P(PlayScenarios, AShotIntoTheCageScoresOnlyWhileTheMatchIsInPlay) {
  struct Case {
    MatchState state;
    bool counts;
  };
  for (const Case& test : {Case{MatchState::Playing, true}, Case{MatchState::Engagement, false},
                           Case{MatchState::HalfTime, false}, Case{MatchState::Goal, false}}) {
    SCOPED_TRACE(ToString(test.state));
    const auto scene = Staged();
    ScenarioScene& f = *scene;
    f.SpawnInState(MatchState::Playing);
    StopComputerControl(f);
    GoalKeeper& keeper = f.pitch().keeper(TeamSide::Enemy);
    keeper.SetCanProtect(false);
    const glm::vec3 goalLine = f.pitch().goal(TeamSide::Enemy).transform().position();
    keeper.transform().SetPosition(goalLine + glm::vec3(-2.5f, 0, -0.5f));
    BaseCharacter& shooter = f.character(TeamSide::Player, Role::Right);
    Stage(shooter, goalLine + glm::vec3(2.0f, 0, -7.0f), glm::vec3(0, 0, 1));
    GiveBall(f, shooter);
    f.match().SetMatchState(test.state);

    shooter.Shoot();
    f.harness().StepSeconds(2.5f);
    EXPECT_EQ(f.goals().size(), test.counts ? 1u : 0u);
    if (test.counts) {
      EXPECT_THAT(f.goals(), ElementsAre(TeamSide::Enemy));
      EXPECT_EQ(f.match().matchState(), MatchState::Goal);
    }
  }
}

TEST_P(PlayScenarios, ATackleIntoTheHolderMakesItFallAndTheTacklerTakesTheBall) {
  const auto scene = Staged();
  ScenarioScene& f = *scene;
  f.SpawnInState(MatchState::Playing);
  StopComputerControl(f);
  BaseCharacter& holder = f.character(TeamSide::Enemy, Role::Center);
  BaseCharacter& tackler = f.character(TeamSide::Player, Role::Center);
  Stage(holder, glm::vec3(0, 0, 2), glm::vec3(0, 0, -1));
  Stage(tackler, glm::vec3(0, 0, -2.5f), glm::vec3(0, 0, 1));
  GiveBall(f, holder);
  std::vector<SoccerAction> actions;
  auto& probe = f.world().CreateObject("Actions").AddComponent<PossessionLog>();
  f.team(TeamSide::Player).SoccerActionMade.Add(&probe, std::function<void(SoccerAction)>([&](SoccerAction a) {
    actions.push_back(a);
  }));

  tackler.Tackle();
  ASSERT_TRUE(f.harness().StepUntil([&] { return f.ball().currentCharacter() == &tackler; }, 60));
  f.harness().StepFrames(10);
  EXPECT_TRUE(holder.IsFalling());
  EXPECT_THAT(actions, ElementsAre(SoccerAction::Tackle));
  EXPECT_EQ(f.ball().currentCharacter(), &tackler);
}

TEST_P(PlayScenarios, AKnockedDownCharacterGetsUpOnItsTimerAndPlaysOn) {
  const auto scene = Staged();
  ScenarioScene& f = *scene;
  f.SpawnInState(MatchState::Playing);
  BaseCharacter& c = f.character(TeamSide::Enemy, Role::Left);
  f.ball().CatchBy(&f.character(TeamSide::Player, Role::Center));  // Enemy defends: c runs
  c.Fall();
  const glm::vec3 lying = c.transform().position();
  f.harness().StepSeconds(3.9f);
  EXPECT_TRUE(c.IsFalling());
  EXPECT_LT(glm::distance(lying, c.transform().position()), 0.3f);  // no one steers it
  f.harness().StepSeconds(0.2f);
  EXPECT_FALSE(c.IsFalling());
  EXPECT_TRUE(c.automaticController()->enabled());
  const glm::vec3 up = c.transform().position();
  f.harness().StepSeconds(1.0f);
  EXPECT_GT(glm::distance(up, c.transform().position()), 1.0f);
}

TEST_P(PlayScenarios, ComputerControlRunsToItsSpotsByTeamStateAndChasesAFreeBall) {
  const auto scene = Staged(4);
  ScenarioScene& f = *scene;
  f.SpawnInState(MatchState::Playing);
  BaseCharacter& holder = f.character(TeamSide::Player, Role::Center);
  // The Player side attacks: its holder stands still (its control off), the others run forward.
  holder.automaticController()->SetEnabled(false);
  f.team(TeamSide::Player).PassCoolDown = 100.0f;
  f.team(TeamSide::Enemy).TackleCoolDown = 100.0f;
  Stage(holder, glm::vec3(0, 0, -25));
  GiveBall(f, holder);
  const BaseCharacter* chaser = f.team(TeamSide::Enemy).ClosestToBall();
  ASSERT_NE(chaser, nullptr);
  chaser->automaticController()->SetEnabled(false);  // it would win the still holder's ball
  f.harness().StepSeconds(6.0f);
  for (Role role : {Role::Left, Role::Right}) {
    const AutomaticController& ai = *f.character(TeamSide::Player, role).automaticController();
    EXPECT_LT(
        glm::distance(f.character(TeamSide::Player, role).transform().position(), ai.attackSpotOriginalPosition()),
        AutomaticController::_offsetPosition + 1.5f)
        << ToString(role);
  }
  for (Role role : {Role::Left, Role::Center, Role::Right}) {
    const BaseCharacter& c = f.character(TeamSide::Enemy, role);
    if (&c == chaser) continue;
    EXPECT_LT(glm::distance(c.transform().position(), c.automaticController()->defenseSpotOriginalPosition()),
              AutomaticController::_offsetPosition + 1.5f)
        << ToString(role);
  }

  // A pass to the centre spot sets the ball loose: every computer character runs at it.
  holder.automaticController()->SetEnabled(true);
  chaser->automaticController()->SetEnabled(true);
  const glm::vec3 landing(0.0f);
  holder.PassToPosition(landing);
  std::vector<std::pair<const BaseCharacter*, float>> before;
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
    EXPECT_EQ(f.team(side).teamState(), TeamState::Recuperation);
    for (Role role : {Role::Left, Role::Center, Role::Right}) {
      const BaseCharacter& c = f.character(side, role);
      before.emplace_back(&c, glm::distance(c.transform().position(), landing));
    }
  }
  f.harness().StepSeconds(1.5f);
  ASSERT_EQ(f.ball().currentCharacter(), nullptr);
  for (const auto& [c, distance] : before) {
    EXPECT_LT(glm::distance(c->transform().position(), landing), distance - 2.0f) << c->name();
  }
}

std::string KindName(const ::testing::TestParamInfo<ScenarioScene::Kind>& kind) {
  return std::string(ToString(kind.param));
}

INSTANTIATE_TEST_SUITE_P(BothMatchFlows, PlayScenarios,
                         ::testing::Values(ScenarioScene::Kind::StandIns, ScenarioScene::Kind::RealComponents),
                         KindName);

}  // namespace
}  // namespace Korvath
