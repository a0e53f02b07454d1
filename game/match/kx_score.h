#pragma once
/// `KxScore`: a score per team side, publishing every change through `ScoreUpdated`.
/// `MatchScore` is the match's score: it knows the two sides from its creation on.

#include <cstdint>
#include <map>

#include "engine/events/event.h"
#include "game/core/enums.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class KxScore : public KXBehaviour {
 public:
  /// Raised after every change with the side and its new score.
  engine::Event<TeamSide, std::int32_t> ScoreUpdated{"ScoreUpdated"};

  /// The side's score; MissingKey naming the side when it has no entry.
  std::int32_t GetScore(TeamSide teamSide) const;
  /// Adds `value` to the side's score (the side must have an entry: MissingKey otherwise and
  /// nothing is raised), then raises ScoreUpdated(side, new score). Overflow wraps around.
  void AddScoreValue(TeamSide teamSide, std::int32_t value);
  /// Sets the side's score (creating its entry when missing), then raises ScoreUpdated.
  void ChangeScoreValue(TeamSide teamSide, std::int32_t value);
  /// Base: nothing.
  virtual void ResetScoreValues() {}

  /// Whether the side has an entry.
  bool HasScore(TeamSide teamSide) const { return _teamScores.contains(teamSide); }

 protected:
  /// Adds an entry without raising anything; an existing entry is kept.
  void AddEntry(TeamSide teamSide, std::int32_t value);

 private:
  std::map<TeamSide, std::int32_t> _teamScores;
};

class MatchScore : public KxScore {
 public:
  /// Sets Player then Enemy to 0, raising (Player, 0) and then (Enemy, 0).
  void ResetScoreValues() override;

 protected:
  /// Base step, then the entries Player = 0 and Enemy = 0 (no event; never a Default entry).
  void Awake() override;
};

}  // namespace Korvath
