/*
 * Checks how a player is put into an A/B sample and how later questions are answered from it. A
 * number from drawSource picks among the control and the configured names, and the result is
 * stored under KX_PLAYER_SAMPLE, where later runs find it. Tests replace drawSource with a fixed
 * number before the first question, since that question makes the draw.
 */
#include <gtest/gtest.h>

#include "engine/store/save_store.h"
#include "game/services/ab_testing_manager.h"
#include "game/services/kx_manager.h"
#include "service_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

// With three samples each covers a third: 0.3333 x 3 = 0.9999 falls in the first, 0.3334 x 3 =
// 1.0002 in the second. A draw of exactly 1.0 would fall past the end and must give the last one.
TEST(ABSampleDraw, EveryDrawInZeroToOneYieldsAConfiguredSample) {
  const std::vector<std::string> three = {"1-control", "1-B", "1-C"};
  const std::pair<double, const char*> cases[] = {
      {0.0, "1-control"}, {0.3333, "1-control"}, {0.3334, "1-B"}, {0.6666, "1-B"},
      {0.6667, "1-C"},    {0.999999, "1-C"},     {1.0, "1-C"},
  };
  for (const auto& [r, sample] : cases) EXPECT_EQ(ABTestingManager::PickSample(three, r), sample) << r;
  EXPECT_EQ(ABTestingManager::PickSample({}, 0.5), "");
  const std::vector<std::string> two = {"1-control", "1-B"};
  EXPECT_EQ(ABTestingManager::PickSample(two, 0.4999), "1-control");
  EXPECT_EQ(ABTestingManager::PickSample(two, 0.5), "1-B");
}

using ABSample = ServiceFixture;

TEST_F(ABSample, IsDrawnOnceAmongTheControlAndTheTrimmedSamplesAndStored) {
  config.ABSamples = {"B "};
  for (const auto& [r, expected] : {std::pair{0.25, "1-control"}, std::pair{0.75, "1-B"}}) {
    Launch();
    // Without this the sample stored by the first pass would win and the second draw would not
    // happen.
    world().Get<engine::store::SaveStore>().kv().DeleteKey("KX_PLAYER_SAMPLE");
    // The init-capture makes a copy because C++17 does not let a lambda capture a structured
    // binding by name.
    ab().drawSource = [r = r] { return r; };
    EXPECT_EQ(ab().GetPlayerSample(), expected);
    EXPECT_EQ(Row("KX_PLAYER_SAMPLE"), (KvRow{"string", expected}));
  }
}

TEST_F(ABSample, TheStoredSampleWinsOverLaterConfigurationChanges) {
  config.ABSamples = {"B"};
  Build();
  ab().drawSource = [] { return 0.9; };
  EXPECT_EQ(ab().GetPlayerSample(), "1-B");
  config.ABSamples = {"X", "Y"};
  config.ABVersion = 2;
  Launch();
  // A fresh draw of 0.0 would give the control, so getting "1-B" shows that the stored value was
  // used.
  ab().drawSource = [] { return 0.0; };
  EXPECT_EQ(ab().GetPlayerSample(), "1-B");
  EXPECT_FALSE(ab().IsPlayerSampleContaine("B"));  // the version is now 2
  EXPECT_FALSE(ab().IsPlayerSample("B"));          // 2-B is not 1-B
}

// With no names configured there is no control either, yet the empty answer is still written as a
// row.
TEST_F(ABSample, WithoutConfiguredSamplesItIsEmptyAndStoredEmpty) {
  Build();
  EXPECT_EQ(ab().GetPlayerSample(), "");
  EXPECT_EQ(Row("KX_PLAYER_SAMPLE"), (KvRow{"string", ""}));
}

TEST_F(ABSample, AForcedSampleAppliesOnlyToDevelopmentBuildsAndIsNotStored) {
  config.ABSamples = {"B"};
  config.ABForcedSample = " Forced ";
  for (bool development : {true, false}) {
    developmentBuild = development;
    Launch();
    // Stored before the sample is first asked for, so the forced name has something to override in
    // a development build and must leave it untouched.
    world().Get<engine::store::SaveStore>().kv().SetString("KX_PLAYER_SAMPLE", "1-B");
    EXPECT_EQ(ab().GetPlayerSample(), development ? "1-Forced" : "1-B") << development;
    EXPECT_EQ(Row("KX_PLAYER_SAMPLE"), (KvRow{"string", "1-B"}));
  }
}

TEST_F(ABSample, TheFirstFrameLogsTheSampleWhenAskedTo) {
  config.ABSamples = {"B"};
  for (bool development : {true, false}) {
    developmentBuild = development;
    Launch();
    // Set before the frame that logs: 0.9 x 2 = 1.8 picks the second of two, "1-B".
    ab().drawSource = [] { return 0.9; };
    harness().StepFrames(1);
    EXPECT_EQ(logs().Count("[AB Testing] : 1-B"), development ? 1 : 0) << development;
  }
}

TEST_F(ABSample, TestsByNameAreAnsweredFromTheSampleAndCached) {
  config.ABSamples = {"Blue", "Red"};
  Build();
  ab().drawSource = [] { return 0.5; };  // second of three: Blue
  // The name is trimmed and given its version before the comparison, so " Blue" matches "1-Blue".
  EXPECT_TRUE(ab().IsPlayerSample(" Blue"));
  EXPECT_FALSE(ab().IsPlayerSample("Red"));
  EXPECT_TRUE(ab().IsPlayerSampleContaine("lu"));
  EXPECT_FALSE(ab().IsPlayerSampleContaine("Red"));
  EXPECT_EQ(ab().ConvertSample("  Red\t", true), "Red");
  const std::vector<std::string> list = {"1-Blue", "1-Red"};
  EXPECT_TRUE(ABTestingManager::ABSamplesContain(list, "1-Red"));
  // The list is compared by whole entries, so a name without its version is not found.
  EXPECT_FALSE(ABTestingManager::ABSamplesContain(list, "Red"));
  // The answer for a name is kept for the run, even if the stored sample changes underneath.
  world().Get<engine::store::SaveStore>().kv().SetString("KX_PLAYER_SAMPLE", "1-Red");
  EXPECT_TRUE(ab().IsPlayerSample(" Blue"));
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing
