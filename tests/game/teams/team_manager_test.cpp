// The team manager: spawning and resets, the team state that follows possession, the power
// charge, the cool-downs and the spatial queries (closest to the ball, the pass choice).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/team_data.h"
#include "game/match/ball_script.h"
#include "game/match/goal.h"
#include "game/match/goal_keeper.h"
#include "game/match/resources_manager.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "game/teams/set_player_colors.h"
#include "game/teams/team_manager.h"
#include "tests/game/support/match_stand_in.h"
#include "tests/game/support/player_stand_in.h"
#include "tests/game/teams/team_test_support.h"

namespace Korvath {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Spawns both teams in a quiet match, arranges characters by hand and checks what the team
// managers place, announce and choose. Listener components in the match's world record events from
// the moment they subscribe, so tests attach them after the setup they want to ignore. Formation
// arrays are indexed by the numeric value of a role, whereas a team's own character list runs
// Center, Left, Right, and that list order settles ties. Destroyed characters go away only when a
// frame is stepped, which tests that clear or thin out a team must allow for.
constexpr Role kRoles[] = {Role::Left, Role::Center, Role::Right};

// The reference points into data held by the team's main record, so it must not be used once the
// team has been cleared or given another record.
const TeamFormation& FormationOf(MatchFixture& f, TeamSide side) { return *f.team(side).teamMainData()->teamFormation; }

/// Listens to one team's events in the order they come.
class TeamListener : public engine::Component {
 public:
  // Must be set before the subscription, because the state handler dereferences it.
  TeamManager* team = nullptr;
  std::vector<std::string> log;
  // Asks for the closest character while the event is being raised, not afterwards, so the log
  // shows whether the choice had already been made when listeners were told.
  void OnState(TeamState state) {
    const BaseCharacter* closest = team->ClosestToBall();
    log.push_back(std::string(ToString(state)) + " closest=" + (closest ? closest->name() : "none"));
  }
  void OnCharge(float ratio) { charges.push_back(ratio); }
  std::vector<float> charges;
  // Only events raised after this call are recorded; whatever the spawn raised is not in the log.
  static TeamListener& On(MatchFixture& f, TeamSide side) {
    TeamListener& l = f.world().CreateObject("Listener").AddComponent<TeamListener>();
    l.team = &f.team(side);
    l.team->TeamStateChanged.Add(&l, &TeamListener::OnState);
    l.team->PowerCharged.Add(&l, &TeamListener::OnCharge);
    return l;
  }
};

TEST(TeamManager, SpawningPlacesMarkersMakesThreeChildrenInOrderAndColoursTheKeeper) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f, false);
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
    SCOPED_TRACE(ToString(side));
    TeamManager& team = f.team(side);
    const TeamFormation& formation = FormationOf(f, side);
    ASSERT_EQ(team.characters().size(), 3u);
    // This order differs from that of the role list above. Ties in the distance and pass queries
    // are settled by it, so changing it changes who gets chosen.
    EXPECT_EQ(team.characters()[0].Get(), team.characterCenter.Get());
    EXPECT_EQ(team.characters()[1].Get(), team.characterLeft.Get());
    EXPECT_EQ(team.characters()[2].Get(), team.characterRight.Get());
    for (Role role : kRoles) {
      const auto i = static_cast<std::size_t>(role);
      BaseCharacter& c = f.character(side, role);
      EXPECT_EQ(c.gameObject().parent(), &team.gameObject());
      const glm::vec3 spot = formation.defenseSpotPositions[i];
      EXPECT_NEAR(glm::distance(c.transform().position(), spot), 0.0f, 1e-4f);  // reset onto the defence spot
      // The markers stand at the formation's spots, which the computer control keeps as homes.
      EXPECT_EQ(c.automaticController()->defenseSpotOriginalPosition(), spot);
      EXPECT_EQ(c.automaticController()->attackSpotOriginalPosition(), formation.attackSpotPositions[i]);
    }
    const SetPlayerColors* keeperKit = f.pitch().keeper(side).colorSetter();
    ASSERT_NE(keeperKit, nullptr);
    // Has to be an assertion that stops the test, since front() on an empty list is undefined.
    ASSERT_FALSE(keeperKit->firstColorData.empty());
    const TeamColorData& kit = f.resources().KitFor(team.GetTeamColor());
    const auto& slot = keeperKit->firstColorData.front();
    // A slot refers to either a static or a skinned renderer. The cast gives both branches of the
    // conditional a common base type.
    const engine::render::Renderer* renderer =
        slot.mesh ? static_cast<const engine::render::Renderer*>(slot.mesh.Get()) : slot.skinMesh.Get();
    ASSERT_NE(renderer, nullptr);
    // The names are compared because the renderer may hold its own copy of the kit's material. The
    // at() call throws if the slot number is out of range.
    EXPECT_EQ(renderer->sharedMaterials().at(static_cast<std::size_t>(slot.ID))->name, kit.primaryColor->name);
  }
}

TEST(TeamManager, FormationSpotsAreWorldPositionsThatNothingMirrors) {
  struct Case {
    std::string name;
    /// The formation the Player side is given before it spawns again.
    std::function<std::shared_ptr<const TeamFormation>(MatchFixture&)> formation;
  };
  const std::vector<Case> cases = {
      {"a formation without designer values: everything at the origin",
       [](MatchFixture&) { return std::make_shared<const TeamFormation>(); }},
      {"the other side's formation: the other side's points",
       [](MatchFixture& f) { return f.team(TeamSide::Enemy).teamMainData()->teamFormation; }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    MatchFixture f(QuietOptions());
    SpawnQuietly(f, false);
    TeamManager& team = f.team(TeamSide::Player);
    // Copies the record so that only the formation changes and the original stays as it was. This
    // must come before the team is cleared, because clearing drops the team's data.
    auto record = std::make_shared<TeamMainData>(*team.teamMainData());
    // The second case reads the Enemy team's record, so it needs a match in which both teams have
    // been given their data.
    record->teamFormation = test.formation(f);
    team.ClearTeam();
    // Lets the destruction of the old characters take effect before new ones are spawned.
    f.harness().StepFrames(1);
    team.AssignData(record);
    team.SpawnTeam();

    const TeamFormation& formation = *record->teamFormation;
    ASSERT_EQ(team.characters().size(), 3u);
    for (const engine::Ref<BaseCharacter>& c : team.characters()) {
      // Exact equality, with no tolerance: the spots are used as they stand, even when they belong
      // to the other half or all lie at the origin.
      EXPECT_EQ(c->transform().position(), formation.defenseSpotPositions[static_cast<std::size_t>(c->role())])
          << ToString(c->role());
    }
    for (Role role : kRoles) {
      const auto index = static_cast<std::size_t>(role);
      // The markers must follow the new formation too, not keep the places from the first spawn.
      EXPECT_EQ(team.DefensePositions.at(role)->transform().position(), formation.defenseSpotPositions[index]);
      EXPECT_EQ(team.AttackPositions.at(role)->transform().position(), formation.attackSpotPositions[index]);
    }
  }
}

TEST(TeamManager, ResetPutsEveryoneOnTheDefenceSpotFacingTheOriginWithNoCharge) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f);
  TeamManager& team = f.team(TeamSide::Enemy);
  // Gives the team some charge, so that the reset has something to clear.
  team.MakeSoccerAction(SoccerAction::Pass);
  // Moves everyone off their spots and turns them away, otherwise the position and facing checks
  // could pass without a reset.
  for (Role role : kRoles) Place(f.character(TeamSide::Enemy, role), glm::vec3(3, 0, 3), glm::vec3(1, 0, 0));
  // Attached after the pass, so the one charge event expected below is the reset's own.
  TeamListener& listener = TeamListener::On(f, TeamSide::Enemy);
  // Outside of play the reset still sets the team state to Default but raises no state event.
  f.match().SetMatchState(MatchState::Engagement);

  team.ResetTeam();

  EXPECT_EQ(team.PowerCharge(), 0.0f);
  EXPECT_THAT(listener.charges, ElementsAre(0.0f));
  EXPECT_EQ(team.teamState(), TeamState::Default);
  EXPECT_THAT(listener.log, IsEmpty());  // not Playing: no event
  for (Role role : kRoles) {
    BaseCharacter& c = f.character(TeamSide::Enemy, role);
    const glm::vec3 spot = FormationOf(f, TeamSide::Enemy).defenseSpotPositions[static_cast<std::size_t>(role)];
    EXPECT_NEAR(glm::distance(c.transform().position(), spot), 0.0f, 1e-4f);
    // The dot product of two unit vectors is the cosine of the angle between them, so this allows
    // a deviation of about 0.8 degrees. Height is left out of the direction, and the spot must not
    // lie at the origin, where there is no direction to normalise.
    EXPECT_GT(glm::dot(c.transform().forward(), glm::normalize(glm::vec3(-spot.x, 0, -spot.z))), 0.9999f);
    EXPECT_FALSE(c.IsMoving());
  }
}

TEST(TeamManager, KickOffFormationPutsTheCenterOnThePointAndWingersAQuarterCloser) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f, false);
  TeamManager& team = f.team(TeamSide::Player);
  // The wingers' places are read before the kick-off formation moves them, since the expected
  // places are worked out from these.
  const glm::vec3 left = f.character(TeamSide::Player, Role::Left).transform().position();
  const glm::vec3 right = f.character(TeamSide::Player, Role::Right).transform().position();
  team.PrepareTeamEngagement();
  const engine::Transform& point = team.engagement()->transform();
  const engine::Transform& centre = f.character(TeamSide::Player, Role::Center).transform();
  EXPECT_NEAR(glm::distance(centre.position(), point.position()), 0.0f, 1e-5f);
  // A quaternion and its negative describe the same rotation, so the sign of the dot product is
  // ignored.
  EXPECT_NEAR(std::abs(glm::dot(centre.rotation(), point.rotation())), 1.0f, 1e-5f);
  // A winger covers a quarter of the way to the point: one standing 8 units away ends up 6 units
  // away.
  EXPECT_NEAR(glm::distance(f.character(TeamSide::Player, Role::Left).transform().position(),
                            glm::mix(left, point.position(), 0.25f)),
              0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(f.character(TeamSide::Player, Role::Right).transform().position(),
                            glm::mix(right, point.position(), 0.25f)),
              0.0f, 1e-4f);
}

TEST(TeamManager, PossessionSetsTheStateOnEverySetWhilePlayingWithTheClosestAlreadyChosen) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f);
  TeamListener& players = TeamListener::On(f, TeamSide::Player);
  TeamListener& enemies = TeamListener::On(f, TeamSide::Enemy);
  BaseCharacter& holder = f.character(TeamSide::Player, Role::Center);
  BaseCharacter& chaser = f.character(TeamSide::Enemy, Role::Left);
  // Half a unit from the ball, so this character is the closest Enemy by the time the first event
  // is raised.
  Place(chaser, f.ball().transform().position() + glm::vec3(0.5f, 0, 0));

  f.ball().CatchBy(&holder);
  // The ball stays with the same side, so neither team's state changes, yet both raise their event
  // again. That is why each log holds two entries.
  f.ball().CatchBy(&f.character(TeamSide::Player, Role::Right));  // same side again: set again

  EXPECT_THAT(players.log, ElementsAre("Attack closest=" + holder.name(),
                                       "Attack closest=" + f.character(TeamSide::Player, Role::Right).name()));
  EXPECT_THAT(enemies.log, ElementsAre("Defense closest=" + chaser.name(), "Defense closest=" + chaser.name()));
  EXPECT_EQ(f.team(TeamSide::Enemy).ClosestToBall(), &chaser);

  // A release raises Default first: both sides chase the free ball.
  f.character(TeamSide::Player, Role::Right).PassToPosition(glm::vec3(0, 0, 5));
  // Searching backwards from position 0 can only match at the very start, so this tests for a
  // prefix. The closest character is left open here.
  EXPECT_EQ(players.log.back().rfind("Recuperation", 0), 0u);
  EXPECT_EQ(enemies.log.back().rfind("Recuperation", 0), 0u);
  EXPECT_EQ(f.team(TeamSide::Player).teamState(), TeamState::Recuperation);
}

TEST(TeamManager, APassInPlayRaisesTheReleaseBeforeTheCatch) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f);
  BaseCharacter& passer = f.character(TeamSide::Player, Role::Center);
  BaseCharacter& receiver = f.character(TeamSide::Player, Role::Left);
  f.ball().CatchBy(&passer);
  std::vector<TeamSide> sides;
  engine::GameObject& o = f.world().CreateObject("Probe");
  auto& probe = o.AddComponent<ActionRecorder>();
  // Subscribed after the passer's catch, so only the release and the receiver's catch are
  // recorded. The lambda writes to the local list by reference; the component merely serves as the
  // subscriber.
  f.ball().BallPossessionChanged.Add(&probe, std::function<void(TeamSide)>([&](TeamSide s) { sides.push_back(s); }));
  passer.PassToPosition(receiver.transform().position());
  // Hands the ball contact to the receiver directly, so the result does not depend on the flight
  // of the pass.
  receiver.InContactDetected(DetectionStates::Enter, BallTrigger(f), "Ball");
  EXPECT_THAT(sides, ElementsAre(TeamSide::Default, TeamSide::Player));
}

TEST(TeamManager, TheChargeCountsEveryActionAndIsNotClamped) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f, false);
  TeamManager& team = f.team(TeamSide::Player);
  // Each action adds one, and the event carries the share of this maximum: the tenth action gives
  // 10 / 10 = 1.0 and the eleventh 1.1, which must not be cut back to 1.
  team.SetPowerChargeMax(10.0f);
  TeamListener& listener = TeamListener::On(f, TeamSide::Player);
  ActionRecorder& actions = ActionRecorder::On(f, TeamSide::Player);
  // Even steps pass and odd steps shoot, so the entry at index 1 is a shot; both kinds add the
  // same amount.
  for (int i = 0; i < 11; ++i) team.MakeSoccerAction(i % 2 ? SoccerAction::Shoot : SoccerAction::Pass);
  ASSERT_EQ(listener.charges.size(), 11u);
  EXPECT_FLOAT_EQ(listener.charges[9], 1.0f);
  EXPECT_FLOAT_EQ(listener.charges[10], 1.1f);
  EXPECT_EQ(actions.actions.size(), 11u);
  EXPECT_EQ(actions.actions[1], SoccerAction::Shoot);
}

TEST(TeamManager, CoolDownsFallWithScaledTimeAndStopAtZero) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f, false);
  TeamManager& team = f.team(TeamSide::Enemy);
  team.PassCoolDown = 3.0f;
  team.TackleCoolDown = 0.5f;
  team.ShootCoolDown = 2.0f;
  f.world().time().SetTimeScale(0.5f);
  // Two seconds at half speed take one second off each cool-down: 3 becomes 2 and 2 becomes 1. The
  // tolerance leaves room for the length of a frame.
  f.harness().StepSeconds(2.0f);  // one scaled second
  EXPECT_NEAR(team.PassCoolDown, 2.0f, 0.05f);
  // One second is more than the 0.5 that was left, so the value must stop at exactly zero and not
  // turn negative.
  EXPECT_EQ(team.TackleCoolDown, 0.0f);
  EXPECT_NEAR(team.ShootCoolDown, 1.0f, 0.05f);
}

TEST(TeamManager, ClosestToTheBallLeavesOutTheHumansCharacterAndTiesKeepTheListOrder) {
  MatchFixtureOptions options = QuietOptions();
  // Brings in a human player, so that the control changes below can take a character out of the
  // choice.
  options.humanPlays = true;
  MatchFixture f(options);
  SpawnQuietly(f, false);
  TeamManager& team = f.team(TeamSide::Player);
  const glm::vec3 ball = f.ball().transform().position();
  BaseCharacter& center = f.character(TeamSide::Player, Role::Center);
  BaseCharacter& left = f.character(TeamSide::Player, Role::Left);
  BaseCharacter& right = f.character(TeamSide::Player, Role::Right);
  // Center and Left both stand 4 units from the ball, on opposite sides, and Right stands 1 unit
  // away: one clear winner and, behind it, a tie.
  Place(center, ball + glm::vec3(4, 0, 0));
  Place(left, ball + glm::vec3(-4, 0, 0));
  Place(right, ball + glm::vec3(0, 0, 1));
  // The argument is the character to leave out; null leaves out nobody.
  EXPECT_EQ(team.ClosestCharacterToBall(nullptr), &right);
  EXPECT_EQ(team.ClosestCharacterToBall(&right), &center);  // tie with Left: Center comes first
  f.player().ChangeControlTo(&right);
  // With Right under human control it drops out although it is the nearest, and the tie behind it
  // goes to Center again.
  EXPECT_EQ(team.ClosestCharacterToBall(nullptr), &center);
  f.player().ChangeControlTo(&center);
  // Center is now the human's and Right is left out by the argument, so only Left remains.
  EXPECT_EQ(team.ClosestCharacterToBall(&right), &left);
  EXPECT_EQ(team.ClosestCharacterToBall(&left), &right);
  // This list is measured from the given point, which is where Left stands: Left is 0 away, Right
  // about 4.1 and Center 8. The human's character is included here, unlike in the query for the
  // closest to the ball.
  EXPECT_THAT(team.CharactersFromPosition(ball + glm::vec3(-4, 0, 0)), ElementsAre(&left, &right, &center));
}

TEST(TeamManager, BestPassFollowsTheOrderTowardTheOpponentsGoal) {
  // Hand-built positions along the pitch; the Enemy goal is at +z. Expected receiver per passer.
  struct Case {
    std::string name;
    std::map<Role, glm::vec3> at;
    // With the team ordered from front to rear, each player passes to the next one ahead, and the
    // front player passes to the next one behind. In the first case the order is Left, Center,
    // Right, so Right gives to Center, Center to Left and Left back to Center. In the last case
    // Center and Right are level and keep their list order: Center, Right, Left.
    std::map<Role, Role> passesTo;
  };
  const std::vector<Case> cases = {
      {"Left front, Center middle, Right rear",
       {{Role::Left, {-5, 0, 20}}, {Role::Center, {0, 0, 5}}, {Role::Right, {5, 0, -10}}},
       {{Role::Left, Role::Center}, {Role::Center, Role::Left}, {Role::Right, Role::Center}}},
      {"Right front, Left middle, Center rear",
       {{Role::Left, {0, 0, 0}}, {Role::Center, {0, 0, -15}}, {Role::Right, {3, 0, 18}}},
       {{Role::Left, Role::Right}, {Role::Center, Role::Left}, {Role::Right, Role::Left}}},
      {"Center and Right level at the front: the list order decides",
       {{Role::Left, {0, 0, -10}}, {Role::Center, {-4, 0, 20}}, {Role::Right, {4, 0, 20}}},
       {{Role::Left, Role::Right}, {Role::Center, Role::Right}, {Role::Right, Role::Center}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    MatchFixture f(QuietOptions());
    SpawnQuietly(f, false);
    // All three have to be in place before the first query, because a choice depends on the
    // positions of the whole team.
    for (const auto& [role, at] : test.at) Place(f.character(TeamSide::Player, role), at);
    for (const auto& [passer, receiver] : test.passesTo) {
      const glm::vec3 target =
          f.team(TeamSide::Player).GetBestPassOptionFor(&f.character(TeamSide::Player, passer), false);
      // The query returns a position rather than a character, so the receiver is recognised by the
      // exact place it was put.
      EXPECT_EQ(target, test.at.at(receiver)) << ToString(passer) << " should pass to " << ToString(receiver);
    }
  }
}

TEST(TeamManager, TheRandomPassPicksEitherMateAndNeverThePasser) {
  MatchFixture f(QuietOptions(11));
  SpawnQuietly(f, false);
  TeamManager& team = f.team(TeamSide::Enemy);
  BaseCharacter& passer = f.character(TeamSide::Enemy, Role::Center);
  std::map<Role, int> picks;
  for (int i = 0; i < 400; ++i) {
    const glm::vec3 target = team.GetBestPassOptionFor(&passer, true);
    for (Role role : kRoles) {
      // A pick is recognised by an exact match with a character's position.
      if (target == f.character(TeamSide::Enemy, role).transform().position()) ++picks[role];
    }
  }
  EXPECT_EQ(picks[Role::Center], 0);
  // Together with the zero for the passer, this shows that every one of the 400 targets was a
  // mate's position and not some other point.
  EXPECT_EQ(picks[Role::Left] + picks[Role::Right], 400);
  // An even choice gives about 200 picks each with a standard deviation of 10, so 150 lies five
  // deviations below and still exposes a strongly lopsided choice.
  EXPECT_GT(picks[Role::Left], 150);
  EXPECT_GT(picks[Role::Right], 150);
}

TEST(TeamManager, APassWithoutMatesGoesToTheOriginAndClearingDestroysTheTeam) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f, false);
  TeamManager& team = f.team(TeamSide::Enemy);
  BaseCharacter& center = f.character(TeamSide::Enemy, Role::Center);
  f.world().Destroy(f.character(TeamSide::Enemy, Role::Left).gameObject());
  f.world().Destroy(f.character(TeamSide::Enemy, Role::Right).gameObject());
  // The two mates stay in the world until a frame passes, so the query must come after this step.
  f.harness().StepFrames(1);
  // With nobody left to receive, both ways of choosing fall back to the origin and do not return
  // the passer's own position.
  EXPECT_EQ(team.GetBestPassOptionFor(&center, false), glm::vec3(0.0f));
  EXPECT_EQ(team.GetBestPassOptionFor(&center, true), glm::vec3(0.0f));

  team.ClearTeam();
  // The reference may still be used here because the object is destroyed only in the next frame.
  // After the step below it must not be touched.
  EXPECT_FALSE(center.gameObject().activeSelf());  // out of play before the destroy takes effect
  f.harness().StepFrames(1);
  // The list, the role references and the team's data are all empty now, so a new record has to be
  // assigned before the team can be spawned again.
  EXPECT_TRUE(team.characters().empty());
  EXPECT_EQ(team.characterCenter.Get(), nullptr);
  EXPECT_EQ(team.teamMainData(), nullptr);
}

}  // namespace
}  // namespace Korvath
