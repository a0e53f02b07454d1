// Powers in headless runs: the autopilot's casts show up in the report by spell name, only the
// twelve spells' names appear, and over the CLI's 50-match career (soak) every spell is cast and
// the aimed spells knock opponents down.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "game/headless/headless_run.h"
#include "game/player/spell_book.h"
#include "game/teams/knock.h"

namespace Korvath {
namespace {

HeadlessRunOptions RunOf(int matches, std::optional<int> jobs) {
  HeadlessRunOptions options;
  options.dataDirectory = SHURIKEN_DATA_DIR;
  options.matches = matches;
  options.seed = 1;
  options.jobs = jobs;
  options.logLevel = engine::LogLevel::Off;
  options.version = "test";
  return options;
}

std::set<std::string> CastNames(const RunSummary& summary) {
  std::set<std::string> names;
  for (const auto& [name, count] : summary.spells) {
    EXPECT_TRUE(std::find(kSpellNames.begin(), kSpellNames.end(), name) != kSpellNames.end()) << name;
    EXPECT_GT(count, 0) << name;
    names.insert(name);
  }
  return names;
}

TEST(PowersInPlay, TheAutopilotsCastsReachTheReportByName) {
  // About two and a half casts a match, each when its spell is worth it.
  const RunReport report = RunHeadless(RunOf(8, 2));
  const RunSummary summary = Summarise(report.matches);
  EXPECT_EQ(summary.errors, 0u);
  EXPECT_GE(CastNames(summary).size(), 7u) << "the autopilot varies its spells";
}

TEST(PowersInPlay, FiftyMatchesCastEverySpellAndSpellsKnockDown) {
  const char* soak = std::getenv("SHURIKEN_SOAK");
  if (!soak || std::string(soak) != "1") GTEST_SKIP() << "a soak test: SHURIKEN_SOAK=1";
  // As `shuriken-cup --headless --matches 50 --seed 1`: one career.
  const RunSummary summary = Summarise(RunHeadless(RunOf(50, std::nullopt)).matches);
  EXPECT_EQ(summary.errors, 0u);
  EXPECT_EQ(CastNames(summary), std::set<std::string>(kSpellNames.begin(), kSpellNames.end()));
  // Aimed casts knock opponents down about once a match (60-odd in these 50); casting without
  // aim, or gestures cut off before their release, knocked down a handful.
  EXPECT_GE(summary.knockdowns[static_cast<std::size_t>(KnockCause::Spell)], 30);
}

}  // namespace
}  // namespace Korvath
