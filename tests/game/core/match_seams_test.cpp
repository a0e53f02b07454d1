/*
 * Checks the abstract match, game and player classes through small probes that fill in their
 * virtual methods with bare answers. One test follows match state changes from SetMatchState
 * through the MatchStateChanged event to a listener. The other reads the game and player back
 * through the registry getters and checks that a player's controlled character reads as null after
 * its object is destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/harness.h"
#include "game/core/a_game.h"
#include "game/core/a_match_manager.h"
#include "game/core/a_player.h"

namespace Korvath {
namespace {

using ::testing::ElementsAre;

class MatchManagerProbe : public AMatchManager {
 public:
  std::vector<TeamSide> goals;
  void GoaledBy(TeamSide teamSide) override { goals.push_back(teamSide); }
  void PrepareMatchEngagement(TeamSide /*teamSide*/) override {}
  TeamManager* GetTeamManager(TeamSide /*teamSide*/) const override { return nullptr; }
};

class GameProbe : public AGame {
 public:
  States state() const override { return States::Playing; }
};

class PlayerProbe : public APlayer {
 public:
  void ChangeControlTo(BaseCharacter* /*character*/) override {}
  void LeaveCastPowerUI() override { castingPower = false; }
  void CastPower() override { castingPower = true; }
  // Sets the inherited `_character` directly, so the test can choose the controlled character
  // without the real switching logic; ChangeControlTo is empty here.
  void Control(engine::Component* character) { _character = character; }
};

// Records the states in the order they arrive, so both missing and repeated events show up.
class StateListener : public engine::Component {
 public:
  std::vector<MatchState> seen;
  void OnState(MatchState state) { seen.push_back(state); }
};

TEST(MatchSeams, MatchStateRaisesOnlyOnRealChanges) {
  engine::testing::Harness h;
  engine::GameObject& o = h.world().CreateObject("Match");
  auto& match = o.AddComponent<MatchManagerProbe>();
  auto& listener = o.AddComponent<StateListener>();
  match.MatchStateChanged.Add(&listener, &StateListener::OnState);

  EXPECT_EQ(match.matchState(), MatchState::Default);
  // Seven calls but four events: Default equals the starting state, and the second Start and
  // second Playing repeat the current one.
  for (MatchState s : {MatchState::Default, MatchState::Start, MatchState::Start, MatchState::Engagement,
                       MatchState::Playing, MatchState::Playing, MatchState::Goal}) {
    match.SetMatchState(s);
  }
  EXPECT_THAT(listener.seen,
              ElementsAre(MatchState::Start, MatchState::Engagement, MatchState::Playing, MatchState::Goal));
  EXPECT_EQ(match.matchState(), MatchState::Goal);
}

TEST(MatchSeams, GameAndPlayerRegisterThemselvesAndTheControlledCharacterReadsNoneOnceDestroyed) {
  engine::testing::Harness h;
  engine::GameObject& root = h.world().CreateObject("Game");
  auto& game = root.AddComponent<GameProbe>();
  auto& player = root.AddComponent<PlayerProbe>();
  // The probes hold no registration code, so these entries must have been filled by AGame and
  // APlayer.
  EXPECT_EQ(game.game<AGame>(), &game);
  EXPECT_EQ(game.player<APlayer>(), &player);

  engine::GameObject& body = h.world().CreateObject("Someone");
  auto& someone = body.AddComponent<StateListener>();
  player.Control(&someone);
  EXPECT_EQ(player.Character<engine::Component>(), &someone);
  h.world().Destroy(body);
  // The destruction takes effect with this frame; the player is not told to let go of the
  // character.
  h.StepFrames(1);
  EXPECT_EQ(player.Character<engine::Component>(), nullptr);
}

}  // namespace
}  // namespace Korvath
