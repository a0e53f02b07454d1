#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/tags.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

TEST(Tags, ObjectsCarryTheIdOfTheirTagNumberedPerWorld) {
  testing::Harness one;
  testing::Harness two;
  GameObject& ball = one.world().CreateObject("Ball");
  GameObject& fresh = one.world().CreateObject("Fresh");
  EXPECT_EQ(fresh.tagId(), Tags::kUntagged);
  EXPECT_TRUE(fresh.CompareTag(Tags::kUntagged));

  ball.SetTag("Ball");
  GameObject& other = one.world().CreateObject("Other");
  other.SetTag("Goal");
  GameObject& second = one.world().CreateObject("Second");
  second.SetTag("Ball");
  Tags& tags = one.world().Get<Tags>();
  EXPECT_EQ(ball.tagId(), second.tagId());
  EXPECT_NE(ball.tagId(), other.tagId());
  EXPECT_EQ(tags.Find("Ball"), ball.tagId());
  EXPECT_EQ(tags.Name(other.tagId()), "Goal");
  EXPECT_TRUE(ball.CompareTag(*tags.Find("Ball")));
  EXPECT_FALSE(ball.CompareTag(other.tagId()));
  EXPECT_TRUE(ball.CompareTag("Ball"));  // the string form stays

  // A retag moves the id; an unknown tag has none until it is interned.
  ball.SetTag("Goal");
  EXPECT_EQ(ball.tagId(), other.tagId());
  EXPECT_FALSE(tags.Find("Projectile").has_value());
  const TagId projectile = tags.Intern("Projectile");
  EXPECT_EQ(tags.Intern("Projectile"), projectile);
  EXPECT_EQ(tags.size(), 4u);  // Untagged, Ball, Goal, Projectile
  EXPECT_THROW(tags.Name(99), ArgumentOutOfRange);

  // Another World numbers its own tags.
  GameObject& elsewhere = two.world().CreateObject("Elsewhere");
  elsewhere.SetTag("Goal");
  EXPECT_EQ(elsewhere.tagId(), 1u);
  EXPECT_EQ(two.world().Get<Tags>().Name(1), "Goal");
}

}  // namespace
}  // namespace engine
