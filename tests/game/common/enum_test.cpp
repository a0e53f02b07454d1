#include <gtest/gtest.h>

#include <cstdint>

#include "game/common/kvo_helper.h"
#include "game/core/enums.h"

namespace Korvath::test {
namespace {

enum class Sparse { A = 3, B = 40, C = 7 };
enum class Negative : std::int8_t { Low = -100, High = -3 };
enum class Aliased { First = 0, Second = 1, Last = 5, Again = 1 };
enum Unscoped { UFirst, USecond, UThird };
enum class Wide : std::uint16_t { Top = 511 };

// The count is available at compile time, for array sizes.
static_assert(KvoHelper::GetMaxEnum<MatchState>() == 7);

TEST(KvoHelperEnums, GetMaxEnumIsLargestValuePlusOne) {
  EXPECT_EQ(KvoHelper::GetMaxEnum<TeamSide>(), 3);
  EXPECT_EQ(KvoHelper::GetMaxEnum<MatchState>(), 7);
  EXPECT_EQ(KvoHelper::GetMaxEnum<TeamState>(), 4);
  EXPECT_EQ(KvoHelper::GetMaxEnum<Role>(), 3);
  EXPECT_EQ(KvoHelper::GetMaxEnum<SoccerAction>(), 8);
  EXPECT_EQ(KvoHelper::GetMaxEnum<DetectionStates>(), 4);
  EXPECT_EQ(KvoHelper::GetMaxEnum<TeamColor>(), 7);
  // Declaration order does not matter, nor gaps, negative values, aliases or unscoped enums.
  EXPECT_EQ(KvoHelper::GetMaxEnum<Sparse>(), 41);
  EXPECT_EQ(KvoHelper::GetMaxEnum<Negative>(), -2);
  EXPECT_EQ(KvoHelper::GetMaxEnum<Aliased>(), 6);
  EXPECT_EQ(KvoHelper::GetMaxEnum<Unscoped>(), 3);
  EXPECT_EQ(KvoHelper::GetMaxEnum<Wide>(), 512);
}

}  // namespace
}  // namespace Korvath::test
