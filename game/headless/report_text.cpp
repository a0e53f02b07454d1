/*
 * Writes a run report as plain lines: a heading, a line per match, the summary and the timing. The
 * summary figures come from Summarise, while the timing is printed as it was measured. Each piece
 * brings its own newline, so the text is built by appending.
 */
#include "game/headless/report_text.h"

#include <fmt/format.h>

#include "game/headless/match_report.h"

namespace Korvath {

namespace {

// Minimum widths keep the columns aligned: index 7 takes three places and WIN is padded to the
// four of LOSE.
std::string MatchLine(const MatchReport& match) {
  const MatchRecord& r = match.record;
  std::string line = fmt::format(
      "match {:>3}  level {:>2}  map {}  {:<4} {}-{}{}  passes {}/{}  shots {}/{}  "
      "tackles {}/{}  knock-downs {}  possession changes {}  stuck ball {:.1f} s",
      match.index, r.level, r.map, ResultName(match), r.scorePlayer, r.scoreEnemy, r.halfTime ? "  half time" : "",
      r.player.passes, r.enemy.passes, r.player.shots, r.enemy.shots, r.player.tackles, r.enemy.tackles,
      r.knockdownTotal(), r.possessionChanges, r.longestStuckBall);
  // Spells, adverts, the stall mark and errors appear only when there is something to tell. Casts
  // are summed over the names: 3 of one and 1 of another print as 4.
  if (!r.spells.empty()) {
    int spells = 0;
    for (const auto& entry : r.spells) spells += entry.second;
    line += fmt::format("  spells {}", spells);
  }
  if (match.interstitials > 0) line += fmt::format("  adverts {}", match.interstitials);
  if (match.stalled) line += "  STALLED";
  if (match.errors > 0) line += fmt::format("  errors {}", match.errors);
  return line + "\n";
}

}  // namespace

std::string ReportText(const RunReport& report) {
  std::string text = fmt::format("shuriken-cup {}  seed {}\n", report.version, report.seed);
  for (const MatchReport& match : report.matches) text += MatchLine(match);
  const RunSummary s = Summarise(report.matches);
  // The win rate is a fraction until here: 2 wins in 3 matches print as 66.7 %.
  text += fmt::format(
      "summary: {} matches, {} won ({:.1f} %), goals {}-{} (mean {:.2f} per match), both scored in {}, "
      "longest stuck ball {:.1f} s, errors {}{}\n",
      s.matches, s.wins, s.winRate * 100.0, s.goals.player, s.goals.enemy, s.meanGoals, s.bothScored,
      s.longestStuckBall, s.errors, s.stalled > 0 ? fmt::format(", {} stalled", s.stalled) : std::string());
  const RunTiming& t = report.timing;
  text += fmt::format("timing: {:.0f} ms wall, {:.0f}x real time, {} job{}, peak memory {:.1f} MiB\n", t.wallMs,
                      t.realtimeFactor, t.jobs, t.jobs == 1 ? "" : "s", t.peakRssMb);
  return text;
}

}  // namespace Korvath
