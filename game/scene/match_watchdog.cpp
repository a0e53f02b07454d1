/*
 * Measures how long a match has gone without progress. The game, match and ball events all lead to
 * Progress, which zeroes the counter, while Update adds each frame's time and, at the limit,
 * reports an error and raises Stalled. Attach needs the scene's game, match and ball to exist
 * already, since it subscribes to them at once.
 */
#include "game/scene/match_watchdog.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/match/ball_script.h"
#include "game/match/game.h"
#include "game/match/match_manager.h"
#include "game/scene/first_scene.h"

namespace Korvath {

namespace {

std::string_view StateName(AGame::States state) {
  switch (state) {
    case AGame::States::None:
      return "None";
    case AGame::States::Home:
      return "Home";
    case AGame::States::Playing:
      return "Playing";
    case AGame::States::Lose:
      return "Lose";
    case AGame::States::Win:
      return "Win";
  }
  // Reached only by a value outside the cases above, so the error text can still be built.
  return "?";
}

}  // namespace

MatchWatchdog& MatchWatchdog::Attach(engine::World& world, const FirstScene& scene, float limitSeconds) {
  auto& watchdog = world.CreateObject("MatchWatchdog").AddComponentWith<MatchWatchdog>([&](MatchWatchdog& w) {
    w._scene = &scene;
    w._limit = limitSeconds;
  });
  scene.game().onStateChange().Add(&watchdog, &MatchWatchdog::OnGameStateChanged);
  scene.match->MatchStateChanged.Add(&watchdog, &MatchWatchdog::OnMatchStateChanged);
  scene.ball().BallPossessionChanged.Add(&watchdog, &MatchWatchdog::OnPossession);
  return watchdog;
}

void MatchWatchdog::OnGameStateChanged(AGame::States /*state*/) { Progress(); }
void MatchWatchdog::OnMatchStateChanged(MatchState /*state*/) { Progress(); }
void MatchWatchdog::OnPossession(TeamSide /*side*/) { Progress(); }

void MatchWatchdog::Progress() {
  _quiet = 0.0f;
  _tripped = false;
}

void MatchWatchdog::Update() {
  if (_tripped) return;
  const engine::Time& time = world().time();
  _quiet += time.paused() ? time.unscaledDeltaTime() : time.deltaTime();
  if (_quiet < _limit) return;
  // Set before the report and the event, so a Stalled listener that causes progress clears it
  // again through Progress and the watch resumes.
  _tripped = true;
  ++_stalls;
  world().ReportError(this, "Update",
                      fmt::format("no progress for {:.0f} game seconds (game state {}, match state {})", _limit,
                                  StateName(_scene->game().state()), ToString(_scene->match->matchState())));
  Stalled.Raise();
}

}  // namespace Korvath
