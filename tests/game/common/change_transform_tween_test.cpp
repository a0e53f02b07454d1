#include <gtest/gtest.h>

#include "engine/testing/expect.h"

#include <cmath>

#include "engine/testing/harness.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/common/kvo_helper.h"

namespace Korvath::test {
namespace {

using engine::testing::ExpectNear;

TEST(KvoHelperChangeTransform, TweensTheWholeLocalPoseOverTheDuration) {
  engine::testing::Harness h(1, 0.1f);
  engine::GameObject& parent = h.world().CreateObject("Shelf");
  parent.transform().SetPosition({0, 5, 0});
  engine::Transform& t = h.world().CreateObject("Trophy", &parent).transform();
  const TransformInfo info{{2, 0, -4}, {0, 90, 0}, {3, 3, 3}};

  KvoHelper::ChangeTransform(t, 1.0f, info);
  h.StepFrames(5);
  // On the way: neither where it started nor where it goes, on every part of the pose.
  EXPECT_GT(t.localPosition().x, 0.1f);
  EXPECT_LT(t.localPosition().x, 1.9f);
  EXPECT_GT(t.localScale().x, 1.1f);
  EXPECT_LT(t.localScale().x, 2.9f);
  EXPECT_GT(t.localEulerAngles().y, 5.0f);
  EXPECT_LT(t.localEulerAngles().y, 85.0f);

  h.StepFrames(5);
  ExpectNear(t.localPosition(), info.position);
  ExpectNear(t.localScale(), info.scale);
  EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), engine::Transform::EulerToQuat(info.rotation))), 1.0f, 1e-5f);
  ExpectNear(t.position(), {2, 5, -4});  // local values: the parent's offset still applies
}

TEST(KvoHelperChangeTransform, RunningTweensFinishFirstAndStopFighting) {
  engine::testing::Harness h(1, 0.1f);
  engine::Transform& t = h.world().CreateObject("Trophy").transform();
  engine::tween::DoLocalMove(t, {100, 0, 0}, 5.0f);
  engine::tween::DoScale(t, 4.0f, 1.0f).SetLoops(-1, engine::tween::LoopType::Yoyo);
  h.StepFrames(2);

  const TransformInfo info{{1, 1, 1}, {0, 0, 0}, {2, 2, 2}};
  KvoHelper::ChangeTransform(t, 0.5f, info);
  // The old move was sent to its end; the endless pulse stopped where it was.
  ExpectNear(t.localPosition(), {100, 0, 0});
  h.StepFrames(5);
  ExpectNear(t.localPosition(), info.position);
  ExpectNear(t.localScale(), info.scale);
  h.StepFrames(20);
  ExpectNear(t.localPosition(), info.position);
  ExpectNear(t.localScale(), info.scale);
  EXPECT_EQ(h.world().Get<engine::tween::TweenManager>().activeCount(), 0u);

  // The instant form sets the pose at once.
  KvoHelper::ChangeTransform(t, TransformInfo{{0, 0, 7}, {0, 0, 0}, {2, 2, 2}});
  EXPECT_EQ(t.localPosition(), glm::vec3(0, 0, 7));
}

}  // namespace
}  // namespace Korvath::test
