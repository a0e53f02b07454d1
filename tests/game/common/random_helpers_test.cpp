/*
 * Checks random points on rings and spheres, and vector helpers that shuffle, drop an index or
 * filter out disabled components. Generators are seeded, so each run repeats the same draws and
 * the statistical checks do not flicker. The in-place and copying shuffles are tied together by
 * giving both the same seed. The copying helpers are also checked for leaving their source alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/random.h"
#include "engine/testing/harness.h"
#include "game/common/kvo_helper.h"
#include "game/common/kx_array_extensions.h"

namespace Korvath::test {
namespace {

TEST(KvoHelperRandomPoints, RingAndSphereLengthsSpanTheirRadii) {
  struct Case {
    float minRadius;
    float maxRadius;
  };
  // The rows include a zero inner radius and a band of no width. For 3..3 each length must equal 3
  // within the rounding allowance.
  const Case cases[] = {{0.0f, 1.0f}, {2.0f, 5.0f}, {3.0f, 3.0f}, {1.0f, 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minRadius << ".." << c.maxRadius);
    engine::Random random(7);
    // The shortest values start far above any radius and the longest at zero, so the first sample
    // replaces them.
    float shortestRing = 1e9f, longestRing = 0.0f, shortestSphere = 1e9f, longestSphere = 0.0f;
    for (int i = 0; i < 3000; ++i) {
      const float ring = glm::length(KvoHelper::GetPointOnRing(random, c.minRadius, c.maxRadius));
      const float sphere = glm::length(KvoHelper::GetPointOnSphere(random, c.minRadius, c.maxRadius));
      ASSERT_GE(ring, c.minRadius - 1e-4f);
      ASSERT_LE(ring, c.maxRadius + 1e-4f);
      ASSERT_GE(sphere, c.minRadius - 1e-4f);
      ASSERT_LE(sphere, c.maxRadius + 1e-4f);
      shortestRing = std::min(shortestRing, ring);
      longestRing = std::max(longestRing, ring);
      shortestSphere = std::min(shortestSphere, sphere);
      longestSphere = std::max(longestSphere, sphere);
    }
    // The whole band is reached, both ends of it.
    const float slack = 0.05f * (c.maxRadius - c.minRadius) + 1e-4f;
    // Slack is a twentieth of the band plus a rounding allowance. For 2..5 it is 0.1501, so some
    // ring must be shorter than 2.1501 and some longer than 4.8499.
    EXPECT_LT(shortestRing, c.minRadius + slack);
    EXPECT_GT(longestRing, c.maxRadius - slack);
    EXPECT_LT(shortestSphere, c.minRadius + 4 * slack);  // few points lie near a sphere's centre
    EXPECT_GT(longestSphere, c.maxRadius - slack);
  }
}

TEST(KvoHelperRandomPoints, SameWorldSeedSameRing) {
  engine::testing::Harness first(99), second(99), other(100);
  for (int i = 0; i < 20; ++i) {
    const glm::vec2 a = KvoHelper::GetPointOnRing(first.world().random(), 1.0f, 4.0f);
    // Both harnesses draw once per pass, so their generators stay in step. An extra draw from one
    // world alone would separate the sequences.
    EXPECT_EQ(a, KvoHelper::GetPointOnRing(second.world().random(), 1.0f, 4.0f));
    EXPECT_NE(a, KvoHelper::GetPointOnRing(other.world().random(), 1.0f, 4.0f));
  }
}

TEST(KxArrayExtensions, RandomSelfShufflesEveryOrderEvenly) {
  engine::Random random(3);
  std::map<std::vector<int>, int> seen;
  constexpr int kDraws = 6000;
  for (int i = 0; i < kDraws; ++i) {
    std::vector<int> values{1, 2, 3};
    std::vector<int>& same = KxArrayExtensions::RandomSelf(values, random);
    // The returned reference is the argument itself, so the shuffle happens in place and calls can
    // be chained.
    EXPECT_EQ(&same, &values);
    ++seen[values];
  }
  // All six orders, the unchanged one included, each about a sixth of the time.
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) {
    // With 6000 draws each order is expected 1000 times, and a deviation of up to 200 is accepted.
    EXPECT_NEAR(count, kDraws / 6, kDraws / 30) << order[0] << order[1] << order[2];
  }

  std::vector<int> empty, single{9};
  KxArrayExtensions::RandomSelf(empty, random);
  KxArrayExtensions::RandomSelf(single, random);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(single, std::vector<int>{9});
}

TEST(KxArrayExtensions, RandomCopyLeavesTheSourceAndFollowsTheSeed) {
  const std::vector<int> source{1, 2, 3, 4, 5, 6, 7, 8};
  // Two generators with equal seeds are needed, because a shared one would have moved on before
  // the second shuffle.
  engine::Random a(11), b(11);
  const std::vector<int> shuffled = KxArrayExtensions::Random(source, a);
  EXPECT_EQ(source, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  std::vector<int> inPlace = source;
  EXPECT_EQ(shuffled, KxArrayExtensions::RandomSelf(inPlace, b));
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), source.begin()));
}

TEST(KxArrayExtensions, RemoveAtCopiesWithoutTheIndex) {
  const std::vector<int> source{10, 20, 30};
  struct Case {
    int index;
    std::vector<int> expected;
  };
  const Case cases[] = {{0, {20, 30}}, {1, {10, 30}}, {2, {10, 20}}};
  for (const Case& c : cases) EXPECT_EQ(KxArrayExtensions::RemoveAt(source, c.index), c.expected) << c.index;
  EXPECT_EQ(source.size(), 3u);
  // Index 3 equals the size and is the first one past the end, while -1 lies below the range.
  for (int bad : {-1, 3, 100}) {
    try {
      KxArrayExtensions::RemoveAt(source, bad);
      // This is reached when nothing was thrown. It records a failure without ending the loop, so
      // the other bad indices are still tried.
      ADD_FAILURE() << "no error for index " << bad;
    } catch (const engine::ArgumentOutOfRange& error) {
      EXPECT_EQ(error.argument(), "index");
    }
  }
}

struct Light : engine::Component {};

TEST(KxArrayExtensions, RemoveDisableKeepsEnabledComponents) {
  engine::testing::Harness h;
  engine::GameObject& lamp = h.world().CreateObject("Lamp");
  Light& on1 = lamp.AddComponent<Light>();
  Light& off = lamp.AddComponent<Light>();
  Light& on2 = lamp.AddComponent<Light>();
  off.SetEnabled(false);
  // The null entry must be dropped together with the disabled light, and the remaining two must
  // keep their order.
  const std::vector<Light*> all{&on1, &off, nullptr, &on2};
  EXPECT_EQ(KxArrayExtensions::RemoveDisable(all), (std::vector<Light*>{&on1, &on2}));
  EXPECT_EQ(all.size(), 4u);
}

}  // namespace
}  // namespace Korvath::test
