/*
 * Pins one number per enum and a few ToString results, so inserting or reordering enumerators
 * ahead of an implicitly numbered one that is checked fails here.
 */
#include <gtest/gtest.h>

#include "game/core/enums.h"

namespace Korvath {
namespace {

TEST(Enums, StoredValuesAndNames) {
  EXPECT_EQ(static_cast<int>(TeamSide::Enemy), 2);
  EXPECT_EQ(static_cast<int>(MatchState::End), 6);
  EXPECT_EQ(static_cast<int>(TeamState::Recuperation), 3);
  EXPECT_EQ(static_cast<int>(Role::Right), 2);
  EXPECT_EQ(static_cast<int>(SoccerAction::Stop), 7);
  EXPECT_EQ(static_cast<int>(DetectionStates::Exit), 3);
  EXPECT_EQ(static_cast<int>(TeamColor::Orange), 6);
  EXPECT_EQ(ToString(MatchState::HalfTime), "HalfTime");
  EXPECT_EQ(ToString(SoccerAction::GotBall), "GotBall");
  // 42 matches no colour, and the fallback text is returned instead of an error.
  EXPECT_EQ(ToString(static_cast<TeamColor>(42)), "?");
}

}  // namespace
}  // namespace Korvath
