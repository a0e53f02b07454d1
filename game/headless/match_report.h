#pragma once
/// The headless run's report: one `MatchReport` per match in match order, the run's summary
/// and its timing. docs/match-report.md says what every figure counts.
///
/// Everything but `RunTiming` is a pure function of the seed and the flags: two runs of the
/// same command give equal reports once their timing is set aside.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/scene/match_observer.h"

namespace Korvath {

/// One match of a run.
struct MatchReport {
  /// Position in the run, from 0.
  int index = 0;
  /// The match's own seed (MatchSeed of the run's seed and `index`).
  std::uint64_t seed = 0;
  /// What the match observer counted (level, map, result, score, goals...).
  MatchRecord record;
  /// Interstitial adverts displayed on this match's road, from the Play press to the return
  /// to Home after the result.
  int interstitials = 0;
  /// Errors the World counted on this match's road: callbacks that threw, and the watchdog.
  std::uint64_t errors = 0;
  /// The watchdog ended the match (no progress for its limit); it counts as a loss.
  bool stalled = false;
};

/// Totals over the matches of a run.
struct SideTotals {
  int player = 0;
  int enemy = 0;
};

struct LevelTotals {
  int matches = 0;
  int wins = 0;
};

struct RunSummary {
  int matches = 0;
  int wins = 0;
  int losses = 0;
  /// wins / matches (0 without matches).
  double winRate = 0.0;
  SideTotals goals;
  /// All goals / matches.
  double meanGoals = 0.0;
  /// Matches in which both sides scored.
  int bothScored = 0;
  int halfTimes = 0;
  SideTotals passes;
  SideTotals shots;
  SideTotals tackles;
  std::array<int, kKnockCauseCount> knockdowns{};
  /// Spells cast, by name (sorted by name).
  std::map<std::string, int> spells;
  int possessionChanges = 0;
  /// The longest stuck ball of any match, scaled seconds.
  float longestStuckBall = 0.0f;
  int interstitials = 0;
  std::uint64_t errors = 0;
  int stalled = 0;
  /// Matches and wins by the level they were played at.
  std::map<int, LevelTotals> byLevel;
};

RunSummary Summarise(const std::vector<MatchReport>& matches);

/// What a run cost; the only part of the report that changes from one run to the next.
struct RunTiming {
  double wallMs = 0.0;
  /// Simulated seconds (unscaled: what a person at the screen would have lived through) over all
  /// the run's frames, menus and adverts included.
  double simulatedSeconds = 0.0;
  /// simulatedSeconds per wall second.
  double realtimeFactor = 0.0;
  /// Threads that ran matches (1 for a career).
  int jobs = 1;
  /// The process's peak resident memory at the end of the run, MiB.
  double peakRssMb = 0.0;
};

struct RunReport {
  std::string version;
  std::uint64_t seed = 0;
  std::vector<MatchReport> matches;
  RunTiming timing;
};

/// "WIN" or "LOSE".
const char* ResultName(const MatchReport& match);

}  // namespace Korvath
