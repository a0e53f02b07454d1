// The headless report's JSON: every field, in the order of the format, with the values of the
// matches and the summary computed over them; and the text form's lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/headless/match_report.h"
#include "game/headless/report_json.h"
#include "game/headless/report_text.h"

namespace Korvath {
namespace {

using Json = nlohmann::ordered_json;

// Json here is ordered_json, which keeps keys in document order, so comparing this list checks the
// order of the fields as well as their names. The default json type would sort them.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

/// Two matches: a won one with everything counted, a stalled one with nothing.
RunReport TwoMatches() {
  RunReport report;
  report.version = "9.8.7";
  // The largest 64-bit unsigned value: it would be damaged by a pass through a signed integer or a
  // double.
  report.seed = 18446744073709551615ull;
  MatchReport won;
  won.index = 0;
  won.seed = 123;
  MatchRecord& r = won.record;
  r.level = 2;
  r.map = 1;
  r.finished = true;
  r.won = true;
  r.scorePlayer = 5;
  r.scoreEnemy = 3;
  // The clock values are rounded to three decimals in the JSON, so 12.3456 is expected as 12.346.
  r.goals = {{TeamSide::Player, 12.3456f}, {TeamSide::Enemy, 40.0f}};
  r.halfTime = true;
  r.frames = 9000;
  r.gameSeconds = 150.12345;
  // The order is passes, shots, tackles, as the expected JSON shows; the line below does the same
  // for the enemy.
  r.player = {4, 6, 2};
  r.enemy = {7, 3, 1};
  // Counts by cause in the order tackle, contact, spell.
  r.knockdowns = {3, 5, 1};
  // Deliberately not in alphabetical order, so the match's order of first cast and the summary's
  // order by name can be told apart.
  r.spells = {{"IceWall", 1}, {"FireBall", 2}};
  r.possessionChanges = 20;
  r.longestStuckBall = 3.2109f;
  won.interstitials = 2;
  // Result, score and goals keep their defaults, which must come out as a 0-0 loss with an empty
  // goal list.
  MatchReport stalled;
  stalled.index = 1;
  stalled.seed = 456;
  stalled.record.level = 3;
  stalled.record.map = 2;
  stalled.record.spells = {{"FireBall", 1}};
  stalled.record.longestStuckBall = 15.5f;
  stalled.errors = 1;
  stalled.stalled = true;
  report.matches = {won, stalled};
  // In order: wall milliseconds, simulated seconds, real-time factor, jobs and peak memory. The
  // factor agrees with the others: 740.7 s in about 1.235 s is roughly 600.
  report.timing = {1234.56, 740.7, 600.0, 2, 55.55};
  return report;
}

TEST(ReportJson, HoldsEveryFieldInOrderWithTheMatchesValuesAndTheirSummary) {
  const Json j = Json::parse(ReportJson(TwoMatches()));
  EXPECT_EQ(Keys(j), (std::vector<std::string>{"version", "seed", "matches", "summary", "timing"}));
  EXPECT_EQ(j["version"], "9.8.7");
  EXPECT_EQ(j["seed"].get<std::uint64_t>(), 18446744073709551615ull);
  ASSERT_EQ(j["matches"].size(), 2u);

  const Json& m = j["matches"][0];
  EXPECT_EQ(Keys(m),
            (std::vector<std::string>{"index", "seed", "level", "map", "result", "score", "goals", "half_time",
                                      "frames", "game_seconds", "passes", "shots", "tackles", "knockdowns", "spells",
                                      "possession_changes", "longest_stuck_ball_s", "interstitials", "errors"}));
  EXPECT_EQ(m["index"], 0);
  EXPECT_EQ(m["seed"], 123);
  EXPECT_EQ(m["level"], 2);
  EXPECT_EQ(m["map"], 1);
  EXPECT_EQ(m["result"], "WIN");
  EXPECT_EQ(m["score"], Json::parse(R"({"player": 5, "enemy": 3})"));
  EXPECT_EQ(m["goals"], Json::parse(R"([{"side": "player", "clock": 12.346}, {"side": "enemy", "clock": 40.0}])"));
  EXPECT_EQ(m["half_time"], true);
  EXPECT_EQ(m["frames"], 9000);
  EXPECT_EQ(m["game_seconds"], 150.123);
  EXPECT_EQ(m["passes"], Json::parse(R"({"player": 4, "enemy": 7})"));
  EXPECT_EQ(m["shots"], Json::parse(R"({"player": 6, "enemy": 3})"));
  EXPECT_EQ(m["tackles"], Json::parse(R"({"player": 2, "enemy": 1})"));
  EXPECT_EQ(m["knockdowns"], Json::parse(R"({"tackle": 3, "contact": 5, "spell": 1})"));
  // Comparing the dumped text makes the order of the spells part of the check.
  EXPECT_EQ(m["spells"].dump(), R"({"IceWall":1,"FireBall":2})") << "in order of first cast";
  EXPECT_EQ(m["possession_changes"], 20);
  EXPECT_EQ(m["longest_stuck_ball_s"], 3.211);
  EXPECT_EQ(m["interstitials"], 2);
  EXPECT_EQ(m["errors"], 0);

  const Json& s = j["matches"][1];
  // A stalled match has no result of its own in the JSON; it reads as a loss.
  EXPECT_EQ(s["result"], "LOSE");
  EXPECT_EQ(s["goals"], Json::array());
  EXPECT_EQ(s["errors"], 1);

  const Json& sum = j["summary"];
  EXPECT_EQ(Keys(sum), (std::vector<std::string>{"matches", "wins", "losses", "win_rate", "goals", "mean_goals",
                                                 "both_scored", "half_times", "passes", "shots", "tackles",
                                                 "knockdowns", "spells", "possession_changes", "longest_stuck_ball_s",
                                                 "interstitials", "errors", "stalled", "by_level"}));
  EXPECT_EQ(sum["matches"], 2);
  EXPECT_EQ(sum["wins"], 1);
  EXPECT_EQ(sum["losses"], 1);
  EXPECT_EQ(sum["win_rate"], 0.5);
  EXPECT_EQ(sum["goals"], Json::parse(R"({"player": 5, "enemy": 3})"));
  // Goals of both sides over all matches: 5 + 3 = 8, divided by 2 matches.
  EXPECT_EQ(sum["mean_goals"], 4.0);
  EXPECT_EQ(sum["both_scored"], 1);
  EXPECT_EQ(sum["half_times"], 1);
  // FireBall adds up over both matches, 2 + 1 = 3, while IceWall was cast in the first one alone.
  EXPECT_EQ(sum["spells"].dump(), R"({"FireBall":3,"IceWall":1})") << "merged, by name";
  // The longest value of the matches, not their sum: 15.5 against 3.2109.
  EXPECT_EQ(sum["longest_stuck_ball_s"], 15.5);
  EXPECT_EQ(sum["interstitials"], 2);
  EXPECT_EQ(sum["errors"], 1);
  EXPECT_EQ(sum["stalled"], 1);
  // One entry per level played, in rising order. The stalled match counts as played, which gives
  // level 3 a win rate of 0.
  EXPECT_EQ(sum["by_level"], Json::parse(R"([{"level": 2, "matches": 1, "wins": 1, "win_rate": 1.0},
                                            {"level": 3, "matches": 1, "wins": 0, "win_rate": 0.0}])"));

  EXPECT_EQ(Keys(j["timing"]),
            (std::vector<std::string>{"wall_ms", "realtime_factor", "simulated_s", "jobs", "peak_rss_mb"}));
  EXPECT_EQ(j["timing"]["jobs"], 2);
  // Wall time keeps one decimal, so 1234.56 becomes 1234.6.
  EXPECT_EQ(j["timing"]["wall_ms"], 1234.6);
}

TEST(ReportJson, ARunWithoutMatchesIsStillAWholeDocument) {
  RunReport empty;
  empty.version = "1";
  const Json j = Json::parse(ReportJson(empty));
  EXPECT_EQ(j["matches"], Json::array());
  EXPECT_EQ(j["summary"]["matches"], 0);
  // With no matches the rates must be given as 0 instead of dividing by zero; a NaN could not be
  // written as a JSON number.
  EXPECT_EQ(j["summary"]["win_rate"], 0.0);
  EXPECT_EQ(j["summary"]["mean_goals"], 0.0);
}

TEST(ReportText, OneLinePerMatchBetweenTheHeaderAndTheSummary) {
  const std::string text = ReportText(TwoMatches());
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Splits at newlines and keeps just the lines that end in one. Text after the last newline would
  // be left out, so the count of five also needs the timing line to be terminated.
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 5u) << text;
  EXPECT_EQ(lines[0], "shuriken-cup 9.8.7  seed 18446744073709551615");
  // rfind with position 0 can match only at the start, so this checks a prefix and leaves the rest
  // of the line free.
  EXPECT_EQ(lines[1].rfind("match   0  level  2  map 1  WIN  5-3  half time", 0), 0u) << lines[1];
  // The total number of casts, 1 IceWall and 2 FireBall, not the number of different spells.
  EXPECT_NE(lines[1].find("spells 3"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("LOSE 0-0"), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find("STALLED  errors 1"), std::string::npos) << lines[2];
  // One win in two matches gives 50.0 %, and eight goals in two matches a mean of 4.00.
  EXPECT_EQ(lines[3].rfind("summary: 2 matches, 1 won (50.0 %), goals 5-3 (mean 4.00 per match)", 0), 0u) << lines[3];
  EXPECT_NE(lines[3].find("1 stalled"), std::string::npos);
  // The text form rounds 1234.56 ms to a whole number, where the JSON keeps a decimal.
  EXPECT_EQ(lines[4].rfind("timing: 1235 ms wall, 600x real time, 2 jobs", 0), 0u) << lines[4];
}

}  // namespace
}  // namespace Korvath
