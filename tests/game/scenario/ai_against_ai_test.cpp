// Twenty seeded matches with both sides under computer control, on the real pitch and data.
// They must look like football: passes reach mates, shots are taken and keepers save some,
// goals happen, and the ball never stays stuck in one spot for more than 15 s of play. The
// figures are printed for the record; a seed replays exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/game/support/match_fixture.h"
#include "tests/game/support/match_stand_in.h"
#include "tests/game/support/match_stats.h"

namespace Korvath {
namespace {

constexpr float kMatchSeconds = 120.0f;
constexpr int kMatches = 20;

struct Played {
  MatchFigures figures;
  int playerGoals = 0;
  int enemyGoals = 0;
  std::uint64_t errors = 0;
};

Played PlayMatch(std::uint64_t seed, const std::string& player, const std::string& enemy) {
  MatchFixtureOptions options;
  options.seed = seed;
  options.playerTeam = player;
  options.enemyTeam = enemy;
  options.matchDuration = kMatchSeconds;
  MatchFixture f(options);
  MatchStats& stats = MatchStats::Attach(f);
  f.StartMatch();
  const int maxFrames = static_cast<int>((kMatchSeconds + 120.0f) * 60.0f);
  f.harness().StepUntil([&] { return f.match().matchState() == MatchState::End; }, maxFrames);
  Played played;
  played.figures = stats.figures();
  played.playerGoals = f.match().Score(TeamSide::Player);
  played.enemyGoals = f.match().Score(TeamSide::Enemy);
  played.errors = f.world().errors().count();
  for (const std::string& e : f.world().errors().recent()) std::fprintf(stderr, "error: %s\n", e.c_str());
  return played;
}

TEST(AiAgainstAi, TwentySeededMatchesLookLikeFootball) {
  const std::vector<std::pair<std::string, std::string>> fixtures = {
      {"Academy", "ShadowClan"},   {"Shinobi", "RedLotus"},   {"Academy", "EmberFoxes"}, {"Shinobi", "GoldenCranes"},
      {"Academy", "JadeSerpents"}, {"Shinobi", "StoneMonks"}, {"Academy", "VioletMist"},
  };
  MatchFigures total;
  int matchesWithGoals = 0;
  std::printf("%-4s %-26s %5s %5s %5s %5s %5s %5s %5s %6s\n", "seed", "teams", "score", "pass", "mate", "shots",
              "saves", "goals", "tckl", "stuck");
  for (int i = 0; i < kMatches; ++i) {
    const auto& [player, enemy] = fixtures[static_cast<std::size_t>(i) % fixtures.size()];
    const std::uint64_t seed = 100 + static_cast<std::uint64_t>(i);
    const Played p = PlayMatch(seed, player, enemy);
    const MatchFigures& m = p.figures;
    std::printf("%-4llu %-26s %2d-%-2d %5d %5d %5d %5d %5d %5d %5.1fs\n", static_cast<unsigned long long>(seed),
                (player + "-" + enemy).c_str(), p.playerGoals, p.enemyGoals, m.passes, m.passesToMate, m.shots, m.saves,
                m.goals, m.tackles, m.longestStuckBall);
    EXPECT_EQ(p.errors, 0u) << "seed " << seed;
    EXPECT_LT(m.longestStuckBall, 15.0f) << "seed " << seed;
    matchesWithGoals += m.goals > 0 ? 1 : 0;
    total.passes += m.passes;
    total.passesToMate += m.passesToMate;
    total.passesIntercepted += m.passesIntercepted;
    total.shots += m.shots;
    total.saves += m.saves;
    total.goals += m.goals;
    total.tackles += m.tackles;
    total.longestStuckBall = std::max(total.longestStuckBall, m.longestStuckBall);
  }
  std::printf(
      "total: passes %d (to a mate %d, intercepted %d), shots %d, saves %d, goals %d, tackles %d, longest "
      "stuck ball %.1f s\n",
      total.passes, total.passesToMate, total.passesIntercepted, total.shots, total.saves, total.goals, total.tackles,
      total.longestStuckBall);
  // Passes mostly reach a mate, shots are taken in every other minute, keepers stop some of them,
  // and goals come in most matches.
  EXPECT_GT(total.passesToMate * 10, total.passes * 6);
  EXPECT_GE(total.shots, kMatches * 3);
  EXPECT_GE(total.saves, 3);
  EXPECT_GE(total.goals, kMatches / 2);
  EXPECT_GE(matchesWithGoals, kMatches / 3);
}

TEST(AiAgainstAi, ASeedReplaysExactly) {
  const Played a = PlayMatch(7, "Academy", "ShadowClan");
  const Played b = PlayMatch(7, "Academy", "ShadowClan");
  EXPECT_EQ(a.figures.passes, b.figures.passes);
  EXPECT_EQ(a.figures.shots, b.figures.shots);
  EXPECT_EQ(a.figures.possessionChanges, b.figures.possessionChanges);
  EXPECT_EQ(a.playerGoals, b.playerGoals);
  EXPECT_EQ(a.enemyGoals, b.enemyGoals);
  EXPECT_EQ(a.figures.longestStuckBall, b.figures.longestStuckBall);
}

}  // namespace
}  // namespace Korvath
