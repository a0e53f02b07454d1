/*
 * Builds match statistics from events and a per-frame update. The game's state opens and closes
 * the current record, and two flags gate the rest: `_open` lets the listeners count, and
 * `_playing` lets Update measure how long the ball stays in one place. Characters are subscribed
 * to when a record opens, and only if they are not followed already. On Win or Lose the record is
 * copied into the list of finished ones and announced.
 */
#include "game/scene/match_observer.h"

#include <algorithm>
#include <numeric>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/a_ability_controller.h"
#include "game/match/ball_script.h"
#include "game/match/data_manager.h"
#include "game/match/game.h"
#include "game/match/kx_score.h"
#include "game/match/kx_timer.h"
#include "game/match/map.h"
#include "game/match/match_manager.h"
#include "game/scene/first_scene.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"

namespace Korvath {

int MatchRecord::knockdownTotal() const { return std::accumulate(knockdowns.begin(), knockdowns.end(), 0); }

// The observer keeps the address of `scene`, so the FirstScene must outlive it and stay where it
// is. Attach to the variable that finally holds the scene, not to a temporary.
MatchObserver& MatchObserver::Attach(engine::World& world, const FirstScene& scene) {
  auto& observer = world.CreateObject("MatchObserver").AddComponent<MatchObserver>();
  observer._scene = &scene;
  observer._record.goals.reserve(kGoalCapacity);
  observer._followed.reserve(6);
  scene.game().onStateChange().Add(&observer, &MatchObserver::OnGameStateChanged);
  scene.match->MatchStateChanged.Add(&observer, &MatchObserver::OnMatchStateChanged);
  scene.score->ScoreUpdated.Add(&observer, &MatchObserver::OnScoreUpdated);
  scene.ball().BallPossessionChanged.Add(&observer, &MatchObserver::OnPossession);
  scene.playerTeam->SoccerActionMade.Add(&observer, &MatchObserver::OnPlayerAction);
  scene.enemyTeam->SoccerActionMade.Add(&observer, &MatchObserver::OnEnemyAction);
  return observer;
}

// ---- Records ----

void MatchObserver::OpenRecord() {
  // The vectors are taken out and put back around the reset so that their storage is reused;
  // assigning a fresh MatchRecord alone would drop it.
  std::vector<GoalRecord> goals = std::move(_record.goals);
  std::vector<std::pair<std::string, int>> spells = std::move(_record.spells);
  goals.clear();
  spells.clear();
  _record = MatchRecord{};
  _record.goals = std::move(goals);
  _record.spells = std::move(spells);
  _record.goals.reserve(kGoalCapacity);
  _record.level = _scene->store->GetLevel();
  // Without a current map the number stays at -1.
  if (const Map* map = _scene->game().map()) _record.map = map->number;
  _goalsCounted = {};
  // Forgetting the last holder keeps the first possession of this match from counting as a switch
  // from the previous one.
  _lastHolderSide = TeamSide::Default;
  _open = true;
  FollowCharacters();
}

void MatchObserver::CloseRecord(bool won) {
  // A result without an open record, such as a second Win or Lose, adds nothing.
  if (!_open) return;
  _open = false;
  // Cleared so that the next match's Playing state is seen as a new start and restarts the stuck
  // span.
  _playing = false;
  _record.finished = true;
  _record.won = won;
  // The match manager resets the score once the match has ended: read what it kept then.
  const MatchManager& match = *_scene->match;
  const bool ended = match.matchState() == MatchState::End;
  _record.scorePlayer = ended ? match.finalScore(TeamSide::Player) : _scene->score->GetScore(TeamSide::Player);
  _record.scoreEnemy = ended ? match.finalScore(TeamSide::Enemy) : _scene->score->GetScore(TeamSide::Enemy);
  // Stored as a copy, because `_record` stays readable through current() until the next match
  // opens.
  _records.push_back(_record);
  // The reference points into `_records`, and a later push_back may move its elements; a listener
  // that needs the record for longer should copy it.
  MatchRecorded.Raise(_records.back());
}

void MatchObserver::FollowCharacters() {
  for (TeamManager* team : {_scene->playerTeam, _scene->enemyTeam}) {
    for (const engine::Ref<BaseCharacter>& ref : team->characters()) {
      BaseCharacter* character = ref.Get();
      if (!character) continue;
      // A character may still be there from an earlier match. Subscribing to it twice would count
      // each of its knocks, tackles and spells twice.
      const bool known = std::any_of(_followed.begin(), _followed.end(),
                                     [&](const engine::Ref<BaseCharacter>& f) { return f.Get() == character; });
      if (!known) FollowCharacter(*character);
    }
  }
}

void MatchObserver::FollowCharacter(BaseCharacter& character) {
  // References to destroyed characters yield null; removing them keeps the list from growing from
  // match to match.
  std::erase_if(_followed, [](const engine::Ref<BaseCharacter>& f) { return f.Get() == nullptr; });
  _followed.emplace_back(&character);
  character.Knocked.Add(this, &MatchObserver::OnKnocked);
  character.TackleMade.Add(this, std::function<void(BaseCharacter*)>([this](BaseCharacter* who) {
                             if (!_open || !who) return;
                             // Any side other than Player is counted as the enemy.
                             ++(who->teamSide() == TeamSide::Player ? _record.player : _record.enemy).tackles;
                           }));
  if (AAbilityController* abilities = character.abilityController()) {
    abilities->SpellCast.Add(this, &MatchObserver::OnSpellCast);
  }
}

// ---- Listeners ----

void MatchObserver::OnGameStateChanged(AGame::States state) {
  switch (state) {
    case AGame::States::Playing:
      // Entering Playing again while a record is open starts over, and the unfinished record is
      // lost.
      OpenRecord();
      break;
    case AGame::States::Win:
    case AGame::States::Lose:
      CloseRecord(state == AGame::States::Win);
      break;
    case AGame::States::Home:
      _open = false;  // an abandoned match is not recorded
      _playing = false;
      break;
    case AGame::States::None:
      break;
  }
}

void MatchObserver::OnMatchStateChanged(MatchState state) {
  if (!_open) return;
  if (state == MatchState::HalfTime) _record.halfTime = true;
  const bool playing = state == MatchState::Playing;
  // Only the change into Playing restarts the span. A repeated Playing event leaves the running
  // measurement alone.
  if (playing && !_playing) RestartStuckSpan();
  _playing = playing;
}

void MatchObserver::OnScoreUpdated(TeamSide side, std::int32_t score) {
  if (!_open || (side != TeamSide::Player && side != TeamSide::Enemy)) return;
  // A goal raises the score by one. Resets to 0 (the end of the match resets the score inside
  // the last goal's own event) are not goals; any other write only moves the count along.
  if (score == 0) return;
  int& counted = _goalsCounted[side == TeamSide::Player ? 0 : 1];
  // With 1 counted, a score of 2 is a goal. A jump from 1 to 4 records none but moves the count to
  // 4, so a following 5 is a goal again.
  if (score == counted + 1) {
    const MatchTimer& timer = *_scene->timer;
    // The clock counts down, so elapsed time is the difference: a duration of 90 with 30 left
    // gives 60.
    _record.goals.push_back({side, timer.duration() - timer.DurationLeft()});
  }
  counted = score;
}

void MatchObserver::OnPossession(TeamSide side) {
  if (!_open) return;
  RestartStuckSpan();
  // A free ball leaves the last holder unchanged: Player, free, Enemy is one switch, while Player,
  // free, Player is none.
  if (side == TeamSide::Default) return;
  if (_lastHolderSide != TeamSide::Default && side != _lastHolderSide) ++_record.possessionChanges;
  _lastHolderSide = side;
}

void MatchObserver::OnPlayerAction(SoccerAction action) { RecordAction(_record.player, action); }
void MatchObserver::OnEnemyAction(SoccerAction action) { RecordAction(_record.enemy, action); }

void MatchObserver::RecordAction(SideActions& side, SoccerAction action) {
  if (!_open) return;
  if (action == SoccerAction::Pass) ++side.passes;
  if (action == SoccerAction::Shoot) ++side.shots;
}

void MatchObserver::OnKnocked(KnockKind /*kind*/, KnockCause cause) {
  if (_open) ++_record.knockdowns[static_cast<std::size_t>(cause)];
}

void MatchObserver::OnSpellCast(const std::string& spell) {
  if (!_open) return;
  // Casts of A, B, A give (A, 2), (B, 1): a known name is raised in place, so the order of first
  // cast is kept.
  for (auto& [name, count] : _record.spells) {
    if (name == spell) {
      ++count;
      return;
    }
  }
  _record.spells.emplace_back(spell, 1);
}

// ---- Frames ----

void MatchObserver::RestartStuckSpan() {
  _stuckAnchor = _scene->ball().transform().position();
  _stuckSeconds = 0.0f;
}

void MatchObserver::Update() {
  if (!_open) return;
  // Frames and seconds also run while play is stopped, for example at half-time; only the stuck
  // measurement below needs `_playing`.
  ++_record.frames;
  const float dt = world().time().deltaTime();
  _record.gameSeconds += dt;
  if (!_playing) return;
  const glm::vec3 ball = _scene->ball().transform().position();
  // Distance is measured from where the span began, not from the last frame. A ball creeping 0.2
  // units a frame is at 0.2, 0.4, then 0.6, and restarts the span on the third frame.
  if (glm::distance(ball, _stuckAnchor) >= kStuckDistance) {
    RestartStuckSpan();
    return;
  }
  _stuckSeconds += dt;
  // Updated every frame, so a span still running when the match ends is included.
  _record.longestStuckBall = std::max(_record.longestStuckBall, _stuckSeconds);
}

}  // namespace Korvath
