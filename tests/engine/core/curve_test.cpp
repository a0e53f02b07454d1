/*
 * Checks AnimationCurve on a straight line, an eased curve, keys given out of order and a curve
 * without keys.
 */
#include <gtest/gtest.h>

#include "engine/core/curve.h"

namespace engine::test {
namespace {

TEST(AnimationCurve, EvaluatesKeysClampsAndInterpolates) {
  // From (0, 0) to (2, 4) the slope is 2, so time 1 gives 2. Times -1 and 3 lie outside and give
  // the end values 0 and 4.
  const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(line.Evaluate(1), 2);
  EXPECT_FLOAT_EQ(line.Evaluate(3), 4);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
  const AnimationCurve unsorted({{1, 10}, {0, 0}});
  EXPECT_FLOAT_EQ(unsorted.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(5), 0);
}

}  // namespace
}  // namespace engine::test
