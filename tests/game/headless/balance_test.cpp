// The shipped game is a contest: fifty seeded independent matches at level 1 played by the
// autopilot against the computer look like football (goals on both sides, half time reached,
// no ball stuck) and the autopilot wins some and loses some. With SHURIKEN_SOAK=1 the levels
// of every map are played too, and the stronger opponents of the later maps win more often.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "game/headless/headless_run.h"
#include "game/teams/knock.h"

namespace Korvath {
namespace {

/// data/match.json's nbGoalsToWin.
constexpr int kGoalsToWin = 5;

HeadlessRunOptions Matches(int matches, int level) {
  HeadlessRunOptions options;
  options.dataDirectory = SHURIKEN_DATA_DIR;
  options.matches = matches;
  options.seed = 1;
  options.level = level;
  options.jobs = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
  options.logLevel = engine::LogLevel::Off;
  options.version = "test";
  return options;
}

void Print(const char* what, const RunSummary& s) {
  std::printf(
      "%s: won %d of %d, goals %d-%d (mean %.2f), both scored %d, half times %d, shots %d-%d, passes %d-%d, "
      "tackles %d-%d, knock-downs tackle %d contact %d, longest stuck ball %.1f s\n",
      what, s.wins, s.matches, s.goals.player, s.goals.enemy, s.meanGoals, s.bothScored, s.halfTimes, s.shots.player,
      s.shots.enemy, s.passes.player, s.passes.enemy, s.tackles.player, s.tackles.enemy,
      s.knockdowns[static_cast<std::size_t>(KnockCause::Tackle)],
      s.knockdowns[static_cast<std::size_t>(KnockCause::Contact)], s.longestStuckBall);
}

TEST(Balance, FiftyMatchesAtLevelOneAreAContest) {
  const RunReport report = RunHeadless(Matches(50, 1));
  const RunSummary s = Summarise(report.matches);
  Print("level 1", s);
  ASSERT_EQ(s.matches, 50);
  EXPECT_EQ(s.errors, 0u);
  EXPECT_EQ(s.stalled, 0);
  EXPECT_GE(s.meanGoals, 3.0);
  EXPECT_LE(s.meanGoals, 9.0);
  EXPECT_LT(s.longestStuckBall, 15.0f);
  EXPECT_GT(s.bothScored * 2, s.matches) << "both sides score in most matches";
  EXPECT_GE(s.winRate, 0.35);
  EXPECT_LE(s.winRate, 0.75);
  for (const MatchReport& m : report.matches) {
    // A match that ran out its clock (nobody reached the goals to win) went through half time.
    if (std::max(m.record.scorePlayer, m.record.scoreEnemy) < kGoalsToWin) {
      EXPECT_TRUE(m.record.halfTime) << "match " << m.index;
    }
  }
}

TEST(Balance, LaterMapsBringStrongerOpponents) {
  const char* soak = std::getenv("SHURIKEN_SOAK");
  if (!soak || *soak == '0') GTEST_SKIP() << "SHURIKEN_SOAK=1 plays 30 matches at each of the seven levels";
  const RunSummary first = Summarise(RunHeadless(Matches(30, 1)).matches);
  Print("level 1", first);
  int wins = 0;
  int matches = 0;
  for (int level = 2; level <= 7; ++level) {
    const RunSummary s = Summarise(RunHeadless(Matches(30, level)).matches);
    const std::string name = "level " + std::to_string(level);
    Print(name.c_str(), s);
    wins += s.wins;
    matches += s.matches;
    EXPECT_EQ(s.errors, 0u) << name;
    EXPECT_LT(s.longestStuckBall, 15.0f) << name;
  }
  EXPECT_LT(static_cast<double>(wins) / matches, first.winRate) << "the later levels together are harder";
}

}  // namespace
}  // namespace Korvath
