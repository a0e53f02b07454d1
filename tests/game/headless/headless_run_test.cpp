// Headless runs played by the autopilot: independent matches give the same report on any number
// of threads and another seed gives another one; a career advances its levels in one store and
// starts from the store's level; a match that makes no progress is abandoned and reported, and a
// World that cannot get back to the home screen stops the run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "engine/testing/temp_dir.h"
#include "game/core/a_game.h"
#include "game/headless/headless_run.h"
#include "game/headless/headless_world.h"
#include "game/headless/report_json.h"
#include "game/match/game.h"
#include "game/scene/autopilot.h"
#include "game/scene/first_scene.h"

namespace Korvath {
namespace {

namespace fs = std::filesystem;

/// A copy of the shipped data with matches of `seconds` on the clock (short matches keep the
/// tests quick).
class ShortMatchData {
 public:
  explicit ShortMatchData(int seconds) {
    const fs::path shipped = SHURIKEN_DATA_DIR;
    fs::copy(shipped, _dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ifstream in(shipped / "match.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string match = text.str();
    const std::string from = "\"matchDuration\": 180";
    const std::size_t at = match.find(from);
    if (at == std::string::npos) throw std::runtime_error("the shipped match.json changed its duration line");
    match.replace(at, from.size(), "\"matchDuration\": " + std::to_string(seconds));
    _dir.Write("match.json", match);
  }
  const fs::path& path() const { return _dir.path(); }

 private:
  engine::testing::TempDir _dir;
};

HeadlessRunOptions RunOptions(const fs::path& data, int matches, std::uint64_t seed) {
  HeadlessRunOptions options;
  options.dataDirectory = data;
  options.matches = matches;
  options.seed = seed;
  options.logLevel = engine::LogLevel::Off;
  options.version = "test";
  return options;
}

/// The report's JSON without its timing, which is the only part allowed to differ.
std::string WithoutTiming(RunReport report) {
  report.timing = {};
  return ReportJson(report);
}

TEST(HeadlessRun, IndependentMatchesGiveOneReportOnAnyNumberOfThreads) {
  ShortMatchData data(40);
  HeadlessRunOptions one = RunOptions(data.path(), 3, 77);
  one.jobs = 1;
  HeadlessRunOptions three = one;
  three.jobs = 3;
  const RunReport a = RunHeadless(one);
  const RunReport b = RunHeadless(three);
  ASSERT_EQ(a.matches.size(), 3u);
  EXPECT_EQ(WithoutTiming(a), WithoutTiming(b));
  EXPECT_EQ(b.timing.jobs, 3);
  for (int i = 0; i < 3; ++i) {
    const MatchReport& m = a.matches[static_cast<std::size_t>(i)];
    EXPECT_EQ(m.index, i);
    EXPECT_EQ(m.seed, HeadlessWorld::MatchSeed(77, i));
    EXPECT_EQ(m.record.level, 1) << "every independent match starts at level 1";
    EXPECT_TRUE(m.record.finished);
    EXPECT_FALSE(m.stalled);
    EXPECT_EQ(m.errors, 0u);
    EXPECT_GT(m.record.frames, 40 * 60) << "at least the clock's length";
  }
  EXPECT_NE(a.matches[0].record.frames, a.matches[1].record.frames) << "each match has its own seed";

  HeadlessRunOptions other = one;
  other.seed = 78;
  EXPECT_NE(WithoutTiming(RunHeadless(other)), WithoutTiming(a));
  EXPECT_GT(a.timing.realtimeFactor, 0.0);
  EXPECT_GT(a.timing.simulatedSeconds, 3 * 40.0);
}

TEST(HeadlessRun, ACareerAdvancesItsLevelsInOneStoreAndStartsFromTheStoresLevel) {
  ShortMatchData data(40);
  engine::testing::TempDir save;
  HeadlessRunOptions career = RunOptions(data.path(), 3, 5);
  career.saveDirectory = save.path();
  career.level = 4;  // a new store starts there
  const RunReport first = RunHeadless(career);
  ASSERT_EQ(first.matches.size(), 3u);
  EXPECT_EQ(first.matches[0].record.level, 4);
  for (std::size_t i = 1; i < first.matches.size(); ++i) {
    const MatchRecord& before = first.matches[i - 1].record;
    EXPECT_EQ(first.matches[i].record.level, before.level + (before.won ? 1 : 0)) << "match " << i;
    EXPECT_EQ(first.matches[i].seed, HeadlessWorld::MatchSeed(5, static_cast<int>(i)));
  }
  const MatchRecord& last = first.matches.back().record;
  const int reached = last.level + (last.won ? 1 : 0);

  // The store keeps the level: the next career in it starts there, whatever --level says.
  career.level = 1;
  career.matches = 1;
  const RunReport second = RunHeadless(career);
  ASSERT_EQ(second.matches.size(), 1u);
  EXPECT_EQ(second.matches[0].record.level, reached);
  engine::Logger quiet("check", false);
  const auto store = engine::store::KeyValueStore::Open(save.path(), quiet);
  const MatchRecord& again = second.matches[0].record;
  EXPECT_EQ(store->GetInt("LEVEL1"), again.level + (again.won ? 1 : 0));
}

HeadlessWorldOptions WorldOptions(const fs::path& data, const fs::path& save) {
  HeadlessWorldOptions options;
  options.dataDirectory = data;
  options.saveDirectory = save;
  options.runSeed = 3;
  options.logLevel = engine::LogLevel::Off;
  options.watchdogSeconds = 5.0f;
  return options;
}

TEST(HeadlessWorld, AMatchWithoutProgressIsAbandonedReportedAndTheNextOneIsPlayed) {
  ShortMatchData data(30);
  engine::testing::TempDir save;
  HeadlessWorldOptions options = WorldOptions(data.path(), save.path());
  options.autopilot.kickOffPass = {60.0f, 60.0f};  // the kick-off pass comes too late
  HeadlessWorld world(options);
  const MatchReport stalled = world.PlayMatch();
  EXPECT_TRUE(stalled.stalled);
  EXPECT_FALSE(stalled.record.won);
  EXPECT_EQ(stalled.record.level, 1);
  EXPECT_GE(stalled.errors, 1u);
  EXPECT_FALSE(world.broken());
  EXPECT_EQ(world.scene().game().state(), AGame::States::Home) << "left with the back button";
  EXPECT_EQ(world.autopilot().taps().back, 1);

  const MatchReport next = world.PlayMatch();
  EXPECT_EQ(next.index, 1);
  EXPECT_TRUE(next.stalled) << "the same too-late kick-off";
}

TEST(HeadlessWorld, AWorldStuckOutsideAMatchStopsTheRun) {
  ShortMatchData data(30);
  engine::testing::TempDir save;
  HeadlessWorldOptions options = WorldOptions(data.path(), save.path());
  options.autopilot.menuPress = {60.0f, 60.0f};  // play is never pressed in time
  HeadlessWorld world(options);
  const MatchReport stuck = world.PlayMatch();
  EXPECT_TRUE(stuck.stalled);
  EXPECT_TRUE(world.broken());
  EXPECT_EQ(stuck.errors, 1u);
  EXPECT_EQ(world.scene().game().state(), AGame::States::Home);
  const MatchReport after = world.PlayMatch();
  EXPECT_TRUE(after.stalled);
  EXPECT_EQ(after.index, 1);
}

}  // namespace
}  // namespace Korvath
