#pragma once
/// `MatchWatchdog`: notices a run that makes no progress. Progress is a change of the game
/// state, of the match state or of ball possession; without any for `limitSeconds` of game time
/// (scaled seconds, real seconds while the game is paused, so a pause that never ends is caught
/// too) it reports one error through the World ("no progress for N game seconds ...") and raises
/// Stalled. It only listens; what to do about a stall is its owner's business. After a stall it
/// waits for the next progress before it watches again.

#include "engine/core/component.h"
#include "engine/events/event.h"
#include "game/core/a_game.h"
#include "game/core/enums.h"

namespace Korvath {

struct FirstScene;

class MatchWatchdog : public engine::Component {
 public:
  static constexpr float kDefaultLimitSeconds = 120.0f;

  /// Raised once per stall.
  engine::Event<> Stalled{"Stalled"};

  /// Adds the watchdog to `scene` (on its own object) and starts listening; `scene` must
  /// outlive it.
  static MatchWatchdog& Attach(engine::World& world, const FirstScene& scene,
                               float limitSeconds = kDefaultLimitSeconds);

  /// Game seconds since the last progress.
  float quietSeconds() const { return _quiet; }
  float limitSeconds() const { return _limit; }
  /// Stalls seen so far.
  int stalls() const { return _stalls; }

  // Listeners: each one is progress.
  void OnGameStateChanged(AGame::States state);
  void OnMatchStateChanged(MatchState state);
  void OnPossession(TeamSide side);

 protected:
  void Update() override;

 private:
  void Progress();

  const FirstScene* _scene = nullptr;
  float _limit = kDefaultLimitSeconds;
  float _quiet = 0.0f;
  bool _tripped = false;
  int _stalls = 0;
};

}  // namespace Korvath
