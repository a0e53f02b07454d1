/*
 * Folds the match reports of a run into totals, rates and per-level counts, and words a match's
 * result.
 */
#include "game/headless/match_report.h"

#include <algorithm>

namespace Korvath {

const char* ResultName(const MatchReport& match) { return match.record.won ? "WIN" : "LOSE"; }

namespace {

void Add(SideTotals& totals, int player, int enemy) {
  totals.player += player;
  totals.enemy += enemy;
}

}  // namespace

RunSummary Summarise(const std::vector<MatchReport>& matches) {
  RunSummary s;
  for (const MatchReport& match : matches) {
    const MatchRecord& r = match.record;
    ++s.matches;
    // Both branches are lvalues, so one increment goes to either counter and wins plus losses
    // equal matches. A stalled match without a win is a loss.
    ++(r.won ? s.wins : s.losses);
    Add(s.goals, r.scorePlayer, r.scoreEnemy);
    if (r.scorePlayer > 0 && r.scoreEnemy > 0) ++s.bothScored;
    if (r.halfTime) ++s.halfTimes;
    Add(s.passes, r.player.passes, r.enemy.passes);
    Add(s.shots, r.player.shots, r.enemy.shots);
    Add(s.tackles, r.player.tackles, r.enemy.tackles);
    for (std::size_t cause = 0; cause < kKnockCauseCount; ++cause) s.knockdowns[cause] += r.knockdowns[cause];
    for (const auto& [name, count] : r.spells) s.spells[name] += count;
    s.possessionChanges += r.possessionChanges;
    s.longestStuckBall = std::max(s.longestStuckBall, r.longestStuckBall);
    s.interstitials += match.interstitials;
    s.errors += match.errors;
    if (match.stalled) ++s.stalled;
    // A level met for the first time is inserted with zero counts, so a listed level has at least
    // one match.
    LevelTotals& level = s.byLevel[r.level];
    ++level.matches;
    if (r.won) ++level.wins;
  }
  // Without matches both figures stay 0 instead of dividing by zero; 2 wins in 3 matches give
  // 0.667.
  if (s.matches > 0) {
    s.winRate = static_cast<double>(s.wins) / s.matches;
    s.meanGoals = static_cast<double>(s.goals.player + s.goals.enemy) / s.matches;
  }
  return s;
}

}  // namespace Korvath
