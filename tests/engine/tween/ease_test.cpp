#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/ease.h"

namespace engine::tween {
namespace {

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndIsContinuousThere) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(std::string(EaseName(ease)));
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    // Just inside the ends the formula must already agree with the exact ends: a wrong
    // constant shows up as a jump here. (Circ is steep there and Elastic wiggles, both within this.)
    EXPECT_NEAR(Evaluate(ease, 1e-6f), 0.0f, 2e-3f);
    EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-6f), 1.0f, 2e-3f);
    // Outside [0, 1] is clamped.
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
  }
}

struct Family {
  Ease in, out, inOut;
};

TEST(Ease, OutMirrorsInAndInOutIsBothHalves) {
  const Family families[] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},          {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},       {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},       {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},          {Ease::InBack, Ease::OutBack, Ease::InOutBack},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(std::string(EaseName(f.in)));
    EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
    for (float t = 0.05f; t < 1.0f; t += 0.05f) {
      EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 1e-5f) << "t=" << t;
      if (f.in != Ease::InBack && f.in != Ease::InElastic) {
        // InOutBack and InOutElastic use their own constants for the halves.
        const float expected =
            t < 0.5f ? 0.5f * Evaluate(f.in, 2.0f * t) : 0.5f + 0.5f * Evaluate(f.out, 2.0f * t - 1.0f);
        EXPECT_NEAR(Evaluate(f.inOut, t), expected, 1e-5f) << "t=" << t;
      }
    }
  }
}

TEST(Ease, KnownInteriorValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutElastic, 0.075f, 1.0f},  // the first crest of the ringing: 2^-0.75 * sin(0) + 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
  // Back dips below 0 before it rises; Elastic rings above 1 after it arrives.
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
  EXPECT_GT(Evaluate(Ease::OutElastic, 0.15f), 1.0f);
}

TEST(Ease, NamesRoundTrip) {
  for (Ease ease : kAllEases) {
    const auto parsed = ParseEase(EaseName(ease));
    ASSERT_TRUE(parsed.has_value()) << EaseName(ease);
    EXPECT_EQ(*parsed, ease);
  }
  EXPECT_EQ(ParseEase("OutQuad"), Ease::OutQuad);
  EXPECT_FALSE(ParseEase("outquad").has_value());
  EXPECT_FALSE(ParseEase("").has_value());
}

}  // namespace
}  // namespace engine::tween
