#pragma once
/// `MatchObserver`: watches the matches of a FirstScene and keeps one `MatchRecord` per match,
/// for the headless report. It only listens (the game, the match manager, the score, the clock,
/// the ball, both teams and their characters) and changes nothing; steady frames allocate
/// nothing. What each figure counts is in docs/match-report.md.
///
/// A record opens when the game enters Playing and closes when it enters Win or Lose (a match
/// abandoned with Back never closes). Attach the observer before the scene's first frame, so
/// that it hears each goal before the goal can end the match.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/events/event.h"
#include "game/core/a_game.h"
#include "game/core/enums.h"
#include "game/teams/knock.h"

namespace Korvath {

class BaseCharacter;
struct FirstScene;

struct GoalRecord {
  /// The side that scored.
  TeamSide side = TeamSide::Default;
  /// Clock time elapsed when the goal counted, scaled seconds.
  float clock = 0.0f;
};

/// Attempts by one side.
struct SideActions {
  /// Pass and Shoot actions the side's team recorded (SoccerActionMade).
  int passes = 0;
  int shots = 0;
  /// Tackle actions started by the side's characters (the tackle button's action or the computer's).
  int tackles = 0;
};

struct MatchRecord {
  /// The stored level and the arena map number when the match started.
  int level = 0;
  int map = -1;
  /// Closed by Win or Lose.
  bool finished = false;
  bool won = false;
  /// Goals of each side at the end (kept before the end resets the score).
  int scorePlayer = 0;
  int scoreEnemy = 0;
  std::vector<GoalRecord> goals;
  bool halfTime = false;
  /// Frames and scaled seconds from the game entering Playing to the result.
  std::int64_t frames = 0;
  double gameSeconds = 0.0;
  SideActions player;
  SideActions enemy;
  /// Knocked events (stumbles and falls that took effect), by cause.
  std::array<int, kKnockCauseCount> knockdowns{};
  /// Spells cast, by name, in order of first cast.
  std::vector<std::pair<std::string, int>> spells;
  /// Switches of possession between Player and Enemy (a free ball in between does not count).
  int possessionChanges = 0;
  /// Longest span in Playing with no possession event and the ball within kStuckDistance of
  /// where the span began, scaled seconds.
  float longestStuckBall = 0.0f;

  const SideActions& actions(TeamSide side) const { return side == TeamSide::Player ? player : enemy; }
  int knockdownsBy(KnockCause cause) const { return knockdowns[static_cast<std::size_t>(cause)]; }
  int knockdownTotal() const;
};

class MatchObserver : public engine::Component {
 public:
  /// The ball counts as stuck while it stays this close (units) to where the span began.
  static constexpr float kStuckDistance = 0.5f;
  /// Room kept for goals, so recording one never allocates.
  static constexpr std::size_t kGoalCapacity = 64;

  /// Raised when a record closes (Win or Lose), with that record.
  engine::Event<const MatchRecord&> MatchRecorded{"MatchRecorded"};

  /// Adds the observer to `scene` (on its own object) and starts listening.
  static MatchObserver& Attach(engine::World& world, const FirstScene& scene);

  /// The record of the match in progress (or of the last one, once closed).
  const MatchRecord& current() const { return _record; }
  /// Every closed record, in order.
  const std::vector<MatchRecord>& records() const { return _records; }

  // Listeners.
  void OnGameStateChanged(AGame::States state);
  void OnMatchStateChanged(MatchState state);
  void OnScoreUpdated(TeamSide side, std::int32_t score);
  void OnPossession(TeamSide side);
  void OnPlayerAction(SoccerAction action);
  void OnEnemyAction(SoccerAction action);
  void OnKnocked(KnockKind kind, KnockCause cause);
  void OnSpellCast(const std::string& spell);

 protected:
  void Update() override;

 private:
  void OpenRecord();
  void CloseRecord(bool won);
  void FollowCharacters();
  void FollowCharacter(BaseCharacter& character);
  void RecordAction(SideActions& side, SoccerAction action);
  void RestartStuckSpan();

  const FirstScene* _scene = nullptr;
  MatchRecord _record;
  std::vector<MatchRecord> _records;
  bool _open = false;
  bool _playing = false;
  std::array<int, 2> _goalsCounted{};
  TeamSide _lastHolderSide = TeamSide::Default;
  glm::vec3 _stuckAnchor{0.0f};
  float _stuckSeconds = 0.0f;
  /// Characters listened to in this match (they live from one set-up to the next).
  std::vector<engine::Ref<BaseCharacter>> _followed;
};

}  // namespace Korvath
