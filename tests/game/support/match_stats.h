#pragma once
/// `MatchStats`: a probe that watches a fixture match and counts what makes it football:
/// passes and whether a mate or an opponent caught them, shots and keeper saves, goals, tackles
/// and contacts, possession changes, and the longest time the ball stayed within 2 m of one
/// point during play. It listens to the teams' SoccerActionMade, the ball's possession and the
/// match state; a keeper's collision with the free ball within kSaveWindow of a shot counts as
/// a save (KeeperTouchProbe on each keeper reports it).

#include <array>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/enums.h"

namespace Korvath {

class MatchFixture;

struct MatchFigures {
  int passes = 0;
  int passesToMate = 0;
  int passesIntercepted = 0;
  int shots = 0;
  int saves = 0;
  int goals = 0;
  int tackles = 0;
  int contacts = 0;
  int possessionChanges = 0;
  /// Longest stretch of Playing (scaled seconds) with the ball inside a 2 m circle.
  float longestStuckBall = 0.0f;
  float playingSeconds = 0.0f;
};

class MatchStats : public engine::Component {
 public:
  /// After a shot starts (the ball leaves 0.5 s later), a keeper touch within this many scaled
  /// seconds is a save.
  static constexpr float kSaveWindow = 3.5f;
  /// The ball counts as stuck while it stays within this distance (m) of where it settled.
  static constexpr float kStuckRadius = 2.0f;

  /// Adds the probe (on the game root) and a keeper probe on each keeper of `fixture`.
  static MatchStats& Attach(MatchFixture& fixture);

  const MatchFigures& figures() const { return _figures; }

  void OnPlayerAction(SoccerAction action) { OnAction(TeamSide::Player, action); }
  void OnEnemyAction(SoccerAction action) { OnAction(TeamSide::Enemy, action); }
  void OnPossession(TeamSide side);
  void OnMatchState(MatchState state);
  void OnKeeperTouch();

 protected:
  void Update() override;

 private:
  void OnAction(TeamSide side, SoccerAction action);

  MatchFixture* _fixture = nullptr;
  MatchFigures _figures;
  TeamSide _pendingPass = TeamSide::Default;
  double _shotAt = -1.0;
  glm::vec3 _anchor{0.0f};
  double _anchorSince = 0.0;
  bool _anchored = false;
};

}  // namespace Korvath
