/*
 * Turns a run report into JSON text. ReportJson builds one object per match, sums the matches
 * through Summarise, and appends the summary and the timing. The ordered JSON type keeps keys in
 * the order they are assigned, so moving an assignment changes the output. Small helpers give
 * sides, knock-downs and rounded numbers the same form in matches and summary.
 */
#include "game/headless/report_json.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/headless/match_report.h"

namespace Korvath {

namespace {

using Json = nlohmann::ordered_json;

/// `value` rounded to `decimals` places.
double Rounded(double value, int decimals) {
  // With 3 decimals 1.23456 becomes 1234.56, then 1235, then 1.235. Halves round away from zero.
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

double Seconds(double value) { return Rounded(value, 3); }

// A braced list whose entries are all pairs starting with a string becomes an object, not an
// array.
Json Sides(int player, int enemy) { return Json{{"player", player}, {"enemy", enemy}}; }
Json Sides(const SideTotals& totals) { return Sides(totals.player, totals.enemy); }

// Indexing by enum value ties each key to its cause, whatever order the enum lists them in.
Json Knockdowns(const std::array<int, kKnockCauseCount>& byCause) {
  return Json{{"tackle", byCause[static_cast<std::size_t>(KnockCause::Tackle)]},
              {"contact", byCause[static_cast<std::size_t>(KnockCause::Contact)]},
              {"spell", byCause[static_cast<std::size_t>(KnockCause::Spell)]}};
}

// A side other than Player reads as enemy.
const char* SideName(TeamSide side) { return side == TeamSide::Player ? "player" : "enemy"; }

Json MatchJson(const MatchReport& match) {
  const MatchRecord& r = match.record;
  // Made an array at once so that a match without goals prints an empty list and not null.
  Json goals = Json::array();
  for (const GoalRecord& goal : r.goals)
    goals.push_back(Json{{"side", SideName(goal.side)}, {"clock", Seconds(goal.clock)}});
  Json spells = Json::object();
  for (const auto& [name, count] : r.spells) spells[name] = count;
  Json j;
  j["index"] = match.index;
  j["seed"] = match.seed;
  j["level"] = r.level;
  j["map"] = r.map;
  j["result"] = ResultName(match);
  j["score"] = Sides(r.scorePlayer, r.scoreEnemy);
  j["goals"] = std::move(goals);
  j["half_time"] = r.halfTime;
  j["frames"] = r.frames;
  j["game_seconds"] = Seconds(r.gameSeconds);
  j["passes"] = Sides(r.player.passes, r.enemy.passes);
  j["shots"] = Sides(r.player.shots, r.enemy.shots);
  j["tackles"] = Sides(r.player.tackles, r.enemy.tackles);
  j["knockdowns"] = Knockdowns(r.knockdowns);
  j["spells"] = std::move(spells);
  j["possession_changes"] = r.possessionChanges;
  j["longest_stuck_ball_s"] = Seconds(r.longestStuckBall);
  j["interstitials"] = match.interstitials;
  j["errors"] = match.errors;
  return j;
}

Json SummaryJson(const RunSummary& s) {
  // An object from the start, so a run without spells prints an empty object, not null; the map
  // hands the names over sorted.
  Json spells = Json::object();
  for (const auto& [name, count] : s.spells) spells[name] = count;
  Json levels = Json::array();
  for (const auto& [level, totals] : s.byLevel) {
    // The division needs no guard: Summarise adds a level only together with a match. 3 wins in 7
    // matches give 0.4286.
    levels.push_back(Json{{"level", level},
                          {"matches", totals.matches},
                          {"wins", totals.wins},
                          {"win_rate", Rounded(static_cast<double>(totals.wins) / totals.matches, 4)}});
  }
  Json j;
  j["matches"] = s.matches;
  j["wins"] = s.wins;
  j["losses"] = s.losses;
  j["win_rate"] = Rounded(s.winRate, 4);
  j["goals"] = Sides(s.goals);
  j["mean_goals"] = Rounded(s.meanGoals, 4);
  j["both_scored"] = s.bothScored;
  j["half_times"] = s.halfTimes;
  j["passes"] = Sides(s.passes);
  j["shots"] = Sides(s.shots);
  j["tackles"] = Sides(s.tackles);
  j["knockdowns"] = Knockdowns(s.knockdowns);
  j["spells"] = std::move(spells);
  j["possession_changes"] = s.possessionChanges;
  j["longest_stuck_ball_s"] = Seconds(s.longestStuckBall);
  j["interstitials"] = s.interstitials;
  j["errors"] = s.errors;
  j["stalled"] = s.stalled;
  j["by_level"] = std::move(levels);
  return j;
}

Json TimingJson(const RunTiming& t) {
  Json j;
  j["wall_ms"] = Rounded(t.wallMs, 1);
  j["realtime_factor"] = Rounded(t.realtimeFactor, 1);
  j["simulated_s"] = Seconds(t.simulatedSeconds);
  j["jobs"] = t.jobs;
  j["peak_rss_mb"] = Rounded(t.peakRssMb, 1);
  return j;
}

}  // namespace

std::string ReportJson(const RunReport& report) {
  Json matches = Json::array();
  for (const MatchReport& match : report.matches) matches.push_back(MatchJson(match));
  Json j;
  j["version"] = report.version;
  j["seed"] = report.seed;
  j["matches"] = std::move(matches);
  j["summary"] = SummaryJson(Summarise(report.matches));
  j["timing"] = TimingJson(report.timing);
  // dump throws if a string in the report is not valid UTF-8.
  return j.dump(2) + "\n";
}

}  // namespace Korvath
