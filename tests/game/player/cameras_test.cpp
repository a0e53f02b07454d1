// The camera table, the rig built from it and Cam's switching by priority swap.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/error.h"
#include "engine/resources/data_error.h"
#include "engine/resources/json_file.h"
#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"
#include "game/core/registry.h"
#include "game/player/cam.h"
#include "game/player/camera_rig.h"

namespace Korvath {
namespace {

const std::string kCameras = SHURIKEN_DATA_DIR "/cameras.json";

struct CamerasTest : ::testing::Test {
  engine::testing::Harness h;
  engine::World& world = h.world();
  engine::testing::LogCapture logs{world.log()};
  CameraTable table = CameraTable::FromData(engine::LoadJsonFile(kCameras).Root());
  engine::GameObject& ball = world.CreateObject("Ball");
  engine::GameObject& stage = world.CreateObject("Stage");
  CameraRig rig = CameraRig::Build(world, nullptr, table, {{"Ball", &ball}, {"Stage", &stage}});
  Cam& cam = *rig.cam;

  std::map<std::string, int> Priorities() const {
    std::map<std::string, int> priorities;
    for (const auto& [name, camera] : rig.cameras) priorities[name] = camera->priority;
    return priorities;
  }
  std::string Live() const { return rig.brain->activeVirtualCamera()->name(); }
};

TEST_F(CamerasTest, TheRigStartsOnTheTopCameraWithDistinctPriorities) {
  EXPECT_EQ(world.Get<KXRegistry>().TryGet(RegistryEntry::CAM), &cam);
  ASSERT_EQ(rig.cameras.size(), 6u);
  std::vector<int> values;
  for (const auto& [name, priority] : Priorities()) values.push_back(priority);
  std::sort(values.begin(), values.end());
  EXPECT_EQ(std::adjacent_find(values.begin(), values.end()), values.end());
  EXPECT_EQ(Live(), table.Top().name);
  EXPECT_EQ(Live(), "StartCam");
  EXPECT_EQ(rig.cameras.at("PlayerCam")->follow.Get(), &ball);
  EXPECT_EQ(rig.cameras.at("StartCam")->lookAt.Get(), &stage);
  h.StepFrames(1);
  EXPECT_EQ(rig.brain->liveCamera(), rig.cameras.at("StartCam"));
}

TEST_F(CamerasTest, SwitchingSwapsTwoPrioritiesAndBackRestoresThem) {
  const auto before = Priorities();
  cam.ChangeCam("PlayerCam");
  EXPECT_EQ(Live(), "PlayerCam");
  EXPECT_EQ(Priorities().at("PlayerCam"), before.at("StartCam"));
  EXPECT_EQ(Priorities().at("StartCam"), before.at("PlayerCam"));
  const auto afterFirst = Priorities();
  cam.ChangeCam("PlayerCam");  // already live: nothing changes
  EXPECT_EQ(Priorities(), afterFirst);
  cam.ChangeCam("BallCam");
  EXPECT_EQ(Live(), "BallCam");
  cam.ChangeCam("PlayerCam");
  EXPECT_EQ(Priorities(), afterFirst);  // PlayerCam → BallCam → PlayerCam swaps the same two values back
}

TEST_F(CamerasTest, AnUnknownNameRaisesMissingKeyAndSwitchesNothing) {
  const auto before = Priorities();
  for (auto call : {+[](Cam& c) { c.ChangeCam("DroneCam"); }, +[](Cam& c) { c.ChangeFollowCam("DroneCam", nullptr); },
                    +[](Cam& c) { c.ChangeLookCam("DroneCam", nullptr); }}) {
    try {
      call(cam);
      ADD_FAILURE();
    } catch (const engine::MissingKey& error) {
      EXPECT_EQ(error.key(), "DroneCam");
    }
  }
  EXPECT_EQ(Priorities(), before);
}

TEST_F(CamerasTest, ChangeCamWithATargetFollowsAndLooksAtIt) {
  engine::GameObject& scorer = world.CreateObject("Scorer");
  cam.ChangeCam("GoalCam", &scorer);
  EXPECT_EQ(Live(), "GoalCam");
  EXPECT_EQ(rig.cameras.at("GoalCam")->follow.Get(), &scorer);
  EXPECT_EQ(rig.cameras.at("GoalCam")->lookAt.Get(), &scorer);
  cam.ChangeFollowCam("BallCam", &scorer);
  EXPECT_EQ(rig.cameras.at("BallCam")->follow.Get(), &scorer);
  EXPECT_EQ(rig.cameras.at("BallCam")->lookAt.Get(), &ball);
}

TEST_F(CamerasTest, TheBrainBlendsByTheTable) {
  h.StepFrames(1);
  cam.ChangeCam("PlayerCam");
  h.StepFrames(1);
  auto blend = rig.brain->activeBlend();
  ASSERT_TRUE(blend);
  EXPECT_EQ(blend->blend.style, engine::camera::BlendStyle::EaseInOut);
  EXPECT_FLOAT_EQ(blend->blend.time, 1.5f);  // StartCam → PlayerCam
  h.StepSeconds(2.0f);
  cam.ChangeCam("GoalCam");
  h.StepFrames(1);
  EXPECT_FALSE(rig.brain->isBlending());  // anything → GoalCam cuts
  EXPECT_EQ(rig.brain->liveCamera(), rig.cameras.at("GoalCam"));
}

TEST_F(CamerasTest, WithoutALiveCameraNothingSwitches) {
  for (const auto& [name, camera] : rig.cameras) camera->SetEnabled(false);
  const auto before = Priorities();
  cam.ChangeCam("PlayerCam");
  EXPECT_EQ(Priorities(), before);
  EXPECT_TRUE(logs.Contains("no live camera", engine::LogLevel::Warn));
}

TEST_F(CamerasTest, ShakesComeFromTheImpulseSource) {
  cam.Shake(2.0f);
  cam.Shake(glm::vec3(0, 0, 1), glm::vec3(1, 0, 0));
  h.StepFrames(2);
  EXPECT_NE(rig.brain->output().position, rig.brain->unshakenOutput().position);
  cam.SetImpulseSource(nullptr);
  EXPECT_THROW(cam.Shake(), engine::MissingObject);
}

TEST(CameraTable, BadTablesAreRefusedNamingTheField) {
  struct Case {
    const char* json;
    const char* path;
    const char* problem;
  };
  const std::string six = R"("StartCam": {"framing": {"priority": 16}}, "PlayerCam": {"framing": {"priority": 15}},
      "BallCam": {"framing": {"priority": 14}}, "GoalCam": {"framing": {"priority": 13}},
      "HalfTimeCam": {"framing": {"priority": 12}})";
  const std::string withPowerCast = R"({"cameras": {)" + six + R"(, "PowerCastCam": {"framing": {"priority": 11}}}})";
  EXPECT_EQ(CameraTable::FromData(engine::ParseJsonText("c", withPowerCast).Root()).Top().name, "StartCam");
  const std::string missing = R"({"cameras": {)" + six + "}}";
  const std::string duplicate = R"({"cameras": {)" + six + R"(, "PowerCastCam": {"framing": {"priority": 14}}}})";
  const std::string badFraming = R"({"cameras": {)" + six + R"(, "PowerCastCam": {"framing": {"fieldOfView": 190}}}})";
  const std::string badTarget = R"({"cameras": {)" + six + R"(, "PowerCastCam": {"framing": {}, "follow": 3}}})";
  const std::pair<std::string, Case> cases[] = {
      {missing, {"", "$.cameras", "missing the camera \"PowerCastCam\""}},
      {duplicate, {"", "$.cameras.PowerCastCam.framing.priority", "already \"BallCam\"'s"}},
      {badFraming, {"", "$.cameras.PowerCastCam.framing.fieldOfView", "got 190"}},
      {badTarget, {"", "$.cameras.PowerCastCam.follow", "expected a string"}},
  };
  for (const auto& [json, c] : cases) {
    try {
      CameraTable::FromData(engine::ParseJsonText("data/cameras.json", json).Root());
      ADD_FAILURE() << c.problem;
    } catch (const engine::DataError& error) {
      EXPECT_EQ(error.path(), c.path);
      EXPECT_THAT(error.problem(), ::testing::HasSubstr(c.problem));
    }
  }
}

TEST(CameraRig, AMissingTargetBuildsNothing) {
  engine::testing::Harness h;
  const CameraTable table = CameraTable::FromData(engine::LoadJsonFile(kCameras).Root());
  const std::size_t objects = h.world().objectCount();
  EXPECT_THROW(CameraRig::Build(h.world(), nullptr, table, {{"Ball", nullptr}}), engine::MissingObject);
  EXPECT_EQ(h.world().objectCount(), objects);
}

}  // namespace
}  // namespace Korvath
