#pragma once
/// `MatchStandIn`: the test stand-in of the match manager. It holds the match state (and its
/// change event, from AMatchManager), records every goal, ends the match when a side reaches
/// nbGoalsToWin, and, when asked, runs kick-offs the way the match manager does: both teams
/// reset, the human given the Player Center (when a human plays), the kicking side's formation,
/// its Center holding the ball, Engagement; a kick-off not taken by the human turns into
/// Playing and a random pass 3 s of scaled time later. With `kickOffLoop` the side that conceded
/// kicks off 4 s after each goal. A match clock (`matchDuration` > 0) ends the match after that
/// many scaled seconds of Playing.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/ref.h"
#include "game/core/a_match_manager.h"
#include "game/core/enums.h"

namespace Korvath {

class BaseCharacter;
class TeamManager;

class MatchStandIn : public AMatchManager {
 public:
  /// Scaled seconds between a goal and the next kick-off, and between a computer kick-off and
  /// its pass.
  static constexpr float kGoalToKickOff = 4.0f;
  static constexpr float kComputerKickOffDelay = 3.0f;

  /// The two team managers, by side (scene references).
  engine::Ref<TeamManager> playerTeam;
  engine::Ref<TeamManager> enemyTeam;
  /// The conceding side of each goal, in order; room for `kReservedGoals` from construction, so
  /// that goals in long benchmark runs allocate nothing.
  static constexpr std::size_t kReservedGoals = 1024;
  std::vector<TeamSide> goals;
  /// Run a kick-off after each goal that does not end the match.
  bool kickOffLoop = false;
  /// Scaled seconds of Playing after which the match ends; 0: no clock.
  float matchDuration = 0.0f;

  MatchStandIn() { goals.reserve(kReservedGoals); }

  TeamManager* GetTeamManager(TeamSide side) const override;
  int Score(TeamSide side) const;
  /// Scaled seconds spent in Playing so far.
  float playingSeconds() const { return _playingSeconds; }

  /// State Goal, the conceding team dejected and the other celebrating, score + 1; at
  /// nbGoalsToWin the match ends (End, the winners celebrate); otherwise, with the loop, the
  /// conceding side kicks off 4 s later.
  void GoaledBy(TeamSide teamSide) override;
  /// A kick-off for `teamSide` as the match manager makes it (see the class comment).
  void PrepareMatchEngagement(TeamSide teamSide) override;
  /// The human's kick-off pass: the holder passes, then Playing (what the pass button does).
  void HumanKickOffPass();
  /// Ends the match now: End, winners (higher score; Enemy on a draw) celebrate.
  void EndMatch();

 protected:
  void Update() override;

 private:
  std::array<int, 3> _score{};
  float _playingSeconds = 0.0f;
};

}  // namespace Korvath
