/*
 * Keeps one number per team side and raises ScoreUpdated after a score is added to or set.
 * AddScoreValue needs an existing entry while ChangeScoreValue creates one, so MatchScore seeds
 * both sides in Awake.
 */
#include "game/match/kx_score.h"

#include <string>

#include "engine/core/error.h"

namespace Korvath {

namespace {

// Marked noreturn, so callers may use their iterator after the check without an else branch.
[[noreturn]] void NoEntry(TeamSide side) { throw engine::MissingKey(std::string(ToString(side)), "team scores"); }

}  // namespace

std::int32_t KxScore::GetScore(TeamSide teamSide) const {
  const auto entry = _teamScores.find(teamSide);
  if (entry == _teamScores.end()) NoEntry(teamSide);
  return entry->second;
}

void KxScore::AddScoreValue(TeamSide teamSide, std::int32_t value) {
  const auto entry = _teamScores.find(teamSide);
  if (entry == _teamScores.end()) NoEntry(teamSide);
  // Two's-complement wrap-around on overflow, never undefined behaviour.
  entry->second =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(entry->second) + static_cast<std::uint32_t>(value));
  // Raised last, so listeners that call GetScore see the new value. A listener may reset the
  // scores in here, so nothing may rely on the entry afterwards.
  ScoreUpdated.Raise(teamSide, entry->second);
}

void KxScore::ChangeScoreValue(TeamSide teamSide, std::int32_t value) {
  _teamScores[teamSide] = value;
  ScoreUpdated.Raise(teamSide, value);
}

void KxScore::AddEntry(TeamSide teamSide, std::int32_t value) { _teamScores.try_emplace(teamSide, value); }

void MatchScore::Awake() {
  KxScore::Awake();
  // The two sides exist from the start; nothing is raised for them.
  AddEntry(TeamSide::Player, 0);
  AddEntry(TeamSide::Enemy, 0);
}

void MatchScore::ResetScoreValues() {
  KxScore::ResetScoreValues();
  // While this first event is raised, the Enemy score is still the old one.
  ChangeScoreValue(TeamSide::Player, 0);
  ChangeScoreValue(TeamSide::Enemy, 0);
}

}  // namespace Korvath
