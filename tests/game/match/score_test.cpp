// KxScore and MatchScore: entries per side, every change published, the reset's order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/testing/harness.h"
#include "game/match/kx_score.h"

namespace Korvath {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every change a score publishes lands in one list, in the order raised, so a test can check
// values and order together.
struct ScoreTest : ::testing::Test {
  engine::testing::Harness h;
  std::vector<std::string> events;

  // Each call adds a listener to the same list. An entry is the side's name and its value, such as
  // Enemy=3.
  template <class T>
  T& Make() {
    T& score = h.world().CreateObject("Score").AddComponent<T>();
    score.ScoreUpdated.Add(&events, [this](TeamSide side, std::int32_t value) {
      events.push_back(std::string(ToString(side)) + "=" + std::to_string(value));
    });
    return score;
  }
};

TEST_F(ScoreTest, MatchScoreKnowsBothSidesFromCreationWithoutRaising) {
  MatchScore& score = Make<MatchScore>();
  EXPECT_EQ(score.GetScore(TeamSide::Player), 0);
  EXPECT_EQ(score.GetScore(TeamSide::Enemy), 0);
  EXPECT_FALSE(score.HasScore(TeamSide::Default));
  EXPECT_THROW(score.GetScore(TeamSide::Default), engine::MissingKey);
  EXPECT_THAT(events, IsEmpty());
}

// Events carry the new total and not the amount added: 1 and then 2 more give Enemy=1 and Enemy=3.
TEST_F(ScoreTest, ChangesRaiseTheNewValueAndResetRaisesPlayerThenEnemy) {
  MatchScore& score = Make<MatchScore>();
  score.AddScoreValue(TeamSide::Enemy, 1);
  score.AddScoreValue(TeamSide::Enemy, 2);
  score.ChangeScoreValue(TeamSide::Player, 4);
  score.ResetScoreValues();
  EXPECT_THAT(events, ElementsAre("Enemy=1", "Enemy=3", "Player=4", "Player=0", "Enemy=0"));
  EXPECT_EQ(score.GetScore(TeamSide::Enemy), 0);
}

// The base class starts without entries. Adding to an unknown side throws and creates nothing,
// while changing creates the entry, after which 7 + (-2) gives 5.
TEST_F(ScoreTest, BaseScoreAddsOnlyToKnownSidesAndChangeCreatesAnEntry) {
  KxScore& score = Make<KxScore>();
  EXPECT_THROW(score.AddScoreValue(TeamSide::Player, 1), engine::MissingKey);
  EXPECT_FALSE(score.HasScore(TeamSide::Player));
  score.ResetScoreValues();  // the base reset does nothing
  EXPECT_THAT(events, IsEmpty());
  score.ChangeScoreValue(TeamSide::Default, 7);
  score.AddScoreValue(TeamSide::Default, -2);
  EXPECT_EQ(score.GetScore(TeamSide::Default), 5);
  EXPECT_THAT(events, ElementsAre("Default=7", "Default=5"));
}

// The largest value, 2147483647, plus 1 becomes -2147483648. Plain signed overflow is undefined in
// C++, so the addition must be written to wrap.
TEST_F(ScoreTest, OverflowWrapsAround) {
  KxScore& score = Make<KxScore>();
  score.ChangeScoreValue(TeamSide::Player, std::numeric_limits<std::int32_t>::max());
  score.AddScoreValue(TeamSide::Player, 1);
  EXPECT_EQ(score.GetScore(TeamSide::Player), std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace Korvath
