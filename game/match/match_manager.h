#pragma once
/// `MatchManager`: the rules of one match between the human team and the computer team. It sets
/// the match up while the home screen shows, places both teams and the ball for every kick-off,
/// starts and stops the match clock, counts goals, calls half time at the middle of the clock and
/// decides the result (a side reaching exactly nbGoalsToWin, or the clock running out: the
/// human wins only with more goals, a draw is a loss). Reached as `matchManager` of GAME.
///
/// Set-up (first frame, and every entry into Home after the pending kick-offs are dropped):
/// half time forgotten, clock stopped at matchDuration, state Start, casting mode closed, score
/// 0-0, ball to the kick-off spot, both teams cleared, the records of PLAYER's team and of the
/// current level's map template (the one the game copies as it enters Home: after a win, the new
/// level's), pitch colour from that map, both teams spawned (Player first), camera "StartCam",
/// the start scene's line-up.
///
/// Kick-offs (PrepareMatchEngagement): both teams reset, the human given the Player Center, the
/// kicking side's formation, its Center holding the ball, Engagement. The human's kick-off waits
/// for its pass (the pass button sets Playing); the computer's turns into Playing and a random
/// pass of the holder 3 s of scaled time later. After a goal that does not end the match the
/// conceding side kicks off 4 s of scaled time later. The clock runs only in Playing.
///
/// Every time play stops (Start, Goal, HalfTime, End) casting mode is closed first, and the
/// score of a finished match is kept (finalScore) before it is reset.

#include <array>
#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "game/core/a_game.h"
#include "game/core/a_match_manager.h"
#include "game/core/enums.h"

namespace engine::render {
class Renderer;
}

namespace Korvath {

class MatchScore;
class MatchTimer;
class TeamManager;
struct TeamMainData;

class MatchManager : public AMatchManager {
 public:
  /// Scaled seconds between a computer kick-off and its pass, and between a goal and the next
  /// kick-off.
  static constexpr float kComputerKickOffDelay = 3.0f;
  static constexpr float kGoalToKickOff = 4.0f;

  // Scene references.
  /// The pitch surface: its first material's texture offset selects the pitch colour.
  engine::Ref<engine::render::Renderer> terrain;
  engine::Ref<TeamManager> PlayerTeam;
  engine::Ref<TeamManager> AdversaryTeam;
  engine::Ref<MatchTimer> matchTimer;
  engine::Ref<MatchScore> matchScore;
  /// Length of a match on the clock, scaled seconds (> 0; scene data).
  float matchDuration = 180.0f;
  /// Set when half time is called, cleared when a match is set up.
  bool alreadyHalfTimeHappened = false;

  /// The team managers by side, Player then Enemy (filled when created).
  struct TeamEntry {
    TeamSide side;
    engine::Ref<TeamManager> team;
  };
  const std::array<TeamEntry, 2>& AllTeamManagers() const { return _allTeamManagers; }

  /// Sets up a new match (see the class comment).
  void SetMatch();
  /// Ball to the kick-off spot, both teams cleared (Player first).
  void ResetMatch();
  /// Kick-off for `teamSide` (see the class comment).
  void PrepareMatchEngagement(TeamSide teamSide) override;
  /// The second half: the computer kicks off.
  void PlayBack();
  /// In Engagement: the clock starts, then Playing. Otherwise nothing.
  void CheckIfEngagement();
  /// `teamSide` conceded: Goal, dejection and celebration, the scorer's score + 1 (which may end
  /// the whole match inside this call); otherwise `teamSide` kicks off 4 s later.
  void GoaledBy(TeamSide teamSide) override;

  /// The team manager of `teamSide`; MissingKey for a side with no entry (Default).
  TeamManager* GetTeamManager(TeamSide teamSide) const override;
  /// The team record of `teamSide` for the next spawn (null before LoadData); MissingKey for
  /// Default.
  const std::shared_ptr<const TeamMainData>& GetTeamData(TeamSide teamSide) const;
  void SetTeamData(TeamSide teamSide, std::shared_ptr<const TeamMainData> value);
  /// Team records and pitch colour for the next match: PLAYER's record, the map's opponent and
  /// the map's pitch colour. MissingObject without a map or a human team record.
  void LoadData();
  /// Texture offset of the terrain's first material.
  void SetTerrainColor(const glm::vec2& terrainColor);

  /// The score of the last match that ended, as it stood at its end (0-0 before any).
  std::int32_t finalScore(TeamSide teamSide) const;

  // Listeners.
  void OnGameStateChanged(AGame::States state);
  void OnMatchStateChanged(MatchState matchState);
  void OnScoreUpdated(TeamSide teamSide, std::int32_t score);
  void MatchTimerOnTimerUpdated(float timer, float duration);

 protected:
  /// Base step, then the team table from PlayerTeam and AdversaryTeam.
  void Awake() override;
  /// SetMatch, then the four subscriptions (GAME's state, its own match state, the clock, the
  /// score). Must come after the game object's first frame (the first map exists then).
  void Start() override;
  /// Base step, then the four subscriptions are removed.
  void OnDestroy() override;

 private:
  std::size_t Index(TeamSide teamSide) const;
  void CloseCastingMode();
  void ShowHud(bool inMatch);
  void ComputerKickOff();

  std::array<TeamEntry, 2> _allTeamManagers{{{TeamSide::Player, nullptr}, {TeamSide::Enemy, nullptr}}};
  std::array<std::shared_ptr<const TeamMainData>, 2> _allTeamData;
  std::array<std::int32_t, 2> _finalScore{};
  bool _subscribed = false;
  /// The clock's first step runs inside StartTimer, while Playing is being raised.
  bool _startingClock = false;
};

}  // namespace Korvath
