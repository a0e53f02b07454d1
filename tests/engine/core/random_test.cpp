/*
 * Draws many values from seeded generators to check that a seed repeats its sequence and that
 * range and sphere draws keep their bounds.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/random.h"

namespace engine::test {
namespace {

TEST(Random, SameSeedSameSequenceDifferentSeedDiffers) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.NextU64();
    EXPECT_EQ(x, b.NextU64());
    // One difference in a hundred draws is enough, since two seeds may agree on a single value.
    differs |= x != c.NextU64();
  }
  EXPECT_TRUE(differs);
  EXPECT_NE(Random::Derive(42, 0), Random::Derive(42, 1));
}

TEST(Random, RangesHoldTheirBounds) {
  Random r(7);
  bool sawMin = false;
  for (int i = 0; i < 10000; ++i) {
    const int n = r.Range(2, 5);  // max exclusive
    ASSERT_GE(n, 2);
    ASSERT_LT(n, 5);
    sawMin |= n == 2;
    const float f = r.Range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
    ASSERT_LE(glm::length(r.InsideUnitSphere()), 1.0f + 1e-5f);
    ASSERT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-4f);
  }
  EXPECT_TRUE(sawMin);
  // Equal bounds give back the minimum instead of failing.
  EXPECT_EQ(r.Range(3, 3), 3);
}

}  // namespace
}  // namespace engine::test
