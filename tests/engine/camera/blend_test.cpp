// Blends between live cameras: real-time length under slow motion, styles, pair entries,
// backing out halfway and interrupted blends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "camera_fixture.h"
#include "engine/core/transform.h"

namespace engine::camera::test {
namespace {

// Two still cameras ten units apart on x, with fields of view of 40 and 60 degrees. Going from
// FromCam to ToCam, the shown x is ten times the blend weight. The cameras are created by field
// initialisers, which can use the world because the CameraTest base is built first.
struct Blend : CameraTest {
  VirtualCamera& from = Camera("FromCam", 10, {0, 0, 0}, 40.0f);
  VirtualCamera& to = Camera("ToCam", 5, {10, 0, 0}, 60.0f);

  void SetUp() override {
    DefaultBlend(BlendStyle::Linear, 1.0f);
    // FromCam has the higher priority and becomes live here, before a test asks for a switch.
    h.StepFrames(1);
  }
  // The brain notices the new priority on its next update, so a call needs a StepFrames after it.
  // Some camera must already be active, because the pointer is dereferenced. Priorities climb with
  // repeated calls, which is why a test that reuses the cameras may have to reset them.
  void Switch(VirtualCamera& wanted) { wanted.priority = brain.activeVirtualCamera()->priority + 1; }
};

TEST_F(Blend, BlendsKeepTheirRealTimeLengthUnderAnyTimeScale) {
  for (float scale : {1.0f, 0.1f, 0.0f}) {
    SCOPED_TRACE("time scale " + std::to_string(scale));
    world.time().SetTimeScale(scale);
    // Nothing is reset between scales: each pass starts on the camera where the last one ended and
    // blends to the other, so the direction alternates.
    VirtualCamera& target = brain.liveCamera() == &from ? to : from;
    const float start = shownPosition().x;
    const float end = target.state().position.x;
    Switch(target);
    h.StepFrames(1);
    ASSERT_TRUE(brain.isBlending());
    EXPECT_FLOAT_EQ(shownPosition().x, start) << "the switch frame shows the old camera";
    // The switch frame counts as zero, so five more frames of 0.1 s make 0.5 s even when the time
    // scale is 0.
    h.StepFrames(5);
    EXPECT_NEAR(brain.activeBlend()->elapsed, 0.5f, 1e-5f);
    EXPECT_NEAR(shownPosition().x, (start + end) / 2, 1e-4f);
    // Nine frames after the switch the blend stands at 0.9 s and must still be running.
    h.StepFrames(4);
    EXPECT_TRUE(brain.isBlending());
    h.StepFrames(1);
    EXPECT_FALSE(brain.isBlending()) << "ten frames of 0.1 s make the 1 s blend";
    EXPECT_FLOAT_EQ(shownPosition().x, end);
  }
}

struct StyleCase {
  BlendStyle style;
  float time;
  // The switch frame itself is not included, so 0 means the frame in which the new camera is first
  // seen.
  int framesAfterSwitch;
  float weight;
};

TEST_F(Blend, StylesShapeTheBlend) {
  // The eased weights follow 3t² - 2t³. Three frames into 1 s give t = 0.3 and 0.27 - 0.054 =
  // 0.216; 18 frames into 2 s give t = 0.9 and 2.43 - 1.458 = 0.972.
  const std::vector<StyleCase> cases = {
      {BlendStyle::Cut, 1.0f, 0, 1.0f},        {BlendStyle::Linear, 0.0f, 0, 1.0f},
      {BlendStyle::Linear, 1.0f, 3, 0.3f},     {BlendStyle::EaseInOut, 1.0f, 3, 0.216f},
      {BlendStyle::EaseInOut, 1.0f, 5, 0.5f},  {BlendStyle::EaseInOut, 2.0f, 18, 0.972f},
      {BlendStyle::EaseInOut, 1.0f, 10, 1.0f},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << static_cast<int>(c.style) << " over " << c.time << " s after "
                                      << c.framesAfterSwitch << " frames");
    from.priority = 10;
    to.priority = 5;
    // A cut brings FromCam back within one frame, so no blend from the previous case runs into the
    // next.
    DefaultBlend(BlendStyle::Cut, 0.0f);
    h.StepFrames(1);
    DefaultBlend(c.style, c.time);
    Switch(to);
    h.StepFrames(1 + c.framesAfterSwitch);
    // With a weight of 0.3 the camera stands at x = 3 and the lens shows 46 degrees.
    EXPECT_NEAR(shownPosition().x, 10.0f * c.weight, 1e-4f);
    EXPECT_NEAR(lens.fieldOfView, 40.0f + 20.0f * c.weight, 1e-4f) << "the render camera takes the blended lens";
    // A weight of 1 means the blend is over, and a finished blend is no longer reported as active.
    if (c.weight < 1.0f) {
      ASSERT_TRUE(brain.activeBlend().has_value());
      EXPECT_NEAR(brain.activeBlend()->weight, c.weight, 1e-5f);
      EXPECT_EQ(brain.activeBlend()->from, &from);
      EXPECT_EQ(brain.activeBlend()->to, &to);
    } else {
      EXPECT_FALSE(brain.isBlending());
    }
  }
}

TEST_F(Blend, RotationsTurnAlongTheShorterArc) {
  // A quarter turn written with the negated quaternion: the same rotation, the long way round
  // for a naive interpolation.
  to.transform().SetRotation(-Transform::EulerToQuat({0, 90, 0}));
  Switch(to);
  // The switch frame plus 0.5 s is halfway through the linear blend: 45 degrees of the 90, which
  // points between +z and +x. The long way round would point elsewhere.
  h.StepFrames(6);
  ExpectNear(brain.output().rotation * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(1, 0, 1)));
  h.StepFrames(5);
  ExpectNear(brain.output().rotation * glm::vec3(0, 0, 1), {1, 0, 0});
}

struct PairCase {
  const char* from;
  const char* to;
  float expectedTime;
};

TEST(CameraBlends, PairsBeatAnyCameraEntriesWhichBeatTheDefault) {
  CameraBlends blends;
  blends.defaultBlend = {BlendStyle::EaseInOut, 9.0f};
  // The times differ from each other and from the default's 9 s, so the time alone tells which
  // entry was found.
  blends.entries = {
      {"PlayerCam", "BallCam", {BlendStyle::Linear, 1.0f}}, {"*", "GoalCam", {BlendStyle::Cut, 0.0f}},
      {"PlayerCam", "*", {BlendStyle::Linear, 3.0f}},       {"*", "BallCam", {BlendStyle::Linear, 4.0f}},
      {"HalfTimeCam", "*", {BlendStyle::Linear, 5.0f}},
  };
  const std::vector<PairCase> cases = {
      {"PlayerCam", "BallCam", 1.0f},   // exact pair, though two wildcard entries match too
      {"BallCam", "GoalCam", 0.0f},     // any camera to GoalCam
      {"PlayerCam", "GoalCam", 0.0f},   // "any to this" wins over "this to any"
      {"PlayerCam", "StartCam", 3.0f},  // this to any
      {"GoalCam", "BallCam", 4.0f},     // any to this
      {"BallCam", "PlayerCam", 9.0f},   // the pair only counts one way
      {"StartCam", "PowerCastCam", 9.0f},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_EQ(blends.Find(c.from, c.to).time, c.expectedTime);
  }
}

TEST_F(Blend, TheBrainLooksBlendsUpByCameraNames) {
  brain.blends.entries = {{"FromCam", "ToCam", {BlendStyle::Cut, 0.0f}}};
  Switch(to);
  h.StepFrames(1);
  EXPECT_FALSE(brain.isBlending());
  EXPECT_FLOAT_EQ(shownPosition().x, 10.0f);

  Switch(from);
  h.StepFrames(1);
  EXPECT_TRUE(brain.isBlending()) << "the way back uses the default";

  // The name of a destroyed live camera still selects the blend out of it.
  h.StepFrames(10);
  // The default is still a 1 s blend, so finding no blend after the switch shows that this entry
  // was chosen by the destroyed camera's name.
  brain.blends.entries = {{"FromCam", "*", {BlendStyle::Cut, 0.0f}}};
  world.Destroy(from.gameObject());
  h.StepFrames(2);
  EXPECT_EQ(brain.liveCamera(), &to);
  EXPECT_FALSE(brain.isBlending());
  EXPECT_FLOAT_EQ(shownPosition().x, 10.0f);
}

TEST_F(Blend, BackingOutHalfwayTakesTheTimeAlreadyBlended) {
  Switch(to);
  h.StepFrames(4);  // switch frame + 0.3 s
  Switch(from);
  h.StepFrames(1);  // the first blend reaches 0.4 s as the switch back is seen
  ASSERT_TRUE(brain.activeBlend().has_value());
  // The way back is given 0.4 s instead of the default 1 s, so the return takes as long as the way
  // out did.
  EXPECT_NEAR(brain.activeBlend()->blend.time, 0.4f, 1e-5f);
  EXPECT_NEAR(shownPosition().x, 4.0f, 1e-4f);
  h.StepFrames(3);
  EXPECT_TRUE(brain.isBlending());
  // The fourth frame after the switch back completes the 0.4 s.
  h.StepFrames(1);
  EXPECT_FALSE(brain.isBlending());
  EXPECT_FLOAT_EQ(shownPosition().x, 0.0f);
}

TEST_F(Blend, AnInterruptedBlendKeepsMovingUnderTheNewOne) {
  VirtualCamera& third = Camera("ThirdCam", 1, {0, 10, 0}, 50.0f);
  Switch(to);
  // The switch frame plus 0.4 s. The next frame takes the old blend to 0.5, hence x = 5 when the
  // third camera takes over.
  h.StepFrames(5);
  Switch(third);
  h.StepFrames(1);
  ASSERT_TRUE(brain.activeBlend().has_value());
  EXPECT_EQ(brain.activeBlend()->depth, 2u);
  // The new blend starts from another running blend, not from a single camera, so there is no
  // camera to name.
  EXPECT_EQ(brain.activeBlend()->from, nullptr);
  ExpectNear(shownPosition(), {5, 0, 0});
  h.StepFrames(2);
  // The old blend (now at 0.7 of the way to x = 10) mixed with the new one at 0.2.
  ExpectNear(shownPosition(), {7.0f * 0.8f, 2.0f, 0.0f});
  // Eight more frames bring the newer blend to 1 s. Once it is complete the older one beneath it
  // no longer counts.
  h.StepFrames(8);
  EXPECT_FALSE(brain.isBlending());
  ExpectNear(shownPosition(), {0, 10, 0});
}

TEST_F(Blend, ManyQuickSwitchesStayBoundedAndEndOnTheLastCamera) {
  std::vector<VirtualCamera*> cameras;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "Quick" + std::to_string(i);
    cameras.push_back(&Camera(name.c_str(), 0, {20.0f * static_cast<float>(i + 1), 0, 0}));
  }
  // A switch each frame starts a new 1 s blend long before the earlier ones can end. The depth
  // must stay within kMaxLayers, however many switches are made.
  for (VirtualCamera* camera : cameras) {
    Switch(*camera);
    h.StepFrames(1);
    EXPECT_LE(brain.activeBlend()->depth, BlendStack::kMaxLayers);
    // The cameras lie between x = 0 and x = 160, so a proper weighted mix of them cannot leave
    // that range.
    EXPECT_GE(shownPosition().x, 0.0f);
    EXPECT_LE(shownPosition().x, 160.0f);
  }
  // The last switch was seen in the loop's final frame, so ten more frames of 0.1 s complete its
  // blend.
  h.StepFrames(10);
  EXPECT_FALSE(brain.isBlending());
  ExpectNear(shownPosition(), {160, 0, 0});
}

}  // namespace
}  // namespace engine::camera::test
