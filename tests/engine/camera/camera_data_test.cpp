// Camera data documents: blends by camera pair and impulse shapes, read and rejected.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/camera/camera_blends.h"
#include "engine/camera/impulse.h"
#include "engine/camera/virtual_camera.h"
#include "engine/camera/virtual_camera_data.h"
#include "engine/resources/data_error.h"
#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"
#include "engine/testing/harness.h"

namespace engine::camera {
namespace {

// The JSON is passed in as text; these paths are the file names that a DataError has to report.
constexpr const char* kBlendsFile = "data/resources/Cameras/Blends.json";
constexpr const char* kShakeFile = "data/resources/Cameras/GoalShake.json";

TEST(CameraBlendsData, ReadsTheDefaultAndThePairs) {
  const DataDocument document = ParseJsonText(kBlendsFile, R"({
    "default": {"style": "Linear", "time": 1.5},
    "blends": [
      {"from": "PlayerCam", "to": "BallCam", "style": "EaseInOut", "time": 0.8},
      {"from": "*", "to": "GoalCam", "style": "Cut"},
      {"from": "GoalCam", "to": "*", "style": 2, "time": 0}
    ]
  })");
  const CameraBlends blends = CameraBlends::FromData(document.Root());
  EXPECT_EQ(blends.defaultBlend.style, BlendStyle::Linear);
  EXPECT_EQ(blends.defaultBlend.time, 1.5f);
  ASSERT_EQ(blends.entries.size(), 3u);
  EXPECT_EQ(blends.entries[0].from, "PlayerCam");
  EXPECT_EQ(blends.entries[0].blend.style, BlendStyle::EaseInOut);
  EXPECT_EQ(blends.entries[0].blend.time, 0.8f);
  // A cut may leave out its time, while an eased or linear blend may not.
  EXPECT_TRUE(blends.entries[1].blend.IsCut());
  EXPECT_EQ(blends.entries[2].blend.style, BlendStyle::Linear) << "styles may be given by number";
  // The style stays Linear, but a time of 0 makes the blend act as a cut. Code that asks whether
  // to blend should therefore use IsCut and not compare the style.
  EXPECT_TRUE(blends.entries[2].blend.IsCut()) << "no time to blend in";

  // Both keys are optional. An empty document gives no pairs and a default of EaseInOut over 2 s.
  const CameraBlends empty = CameraBlends::FromData(ParseJsonText(kBlendsFile, "{}").Root());
  EXPECT_EQ(empty.defaultBlend.style, BlendStyle::EaseInOut);
  EXPECT_EQ(empty.defaultBlend.time, 2.0f);
  EXPECT_TRUE(empty.entries.empty());
}

// One document that must be refused. `name` labels the case in failure output, `path` is the place
// in the JSON counted from the root "$", and `problem` is the exact message expected.
struct BadDocument {
  const char* name;
  const char* text;
  const char* path;
  const char* problem;
};

// Parses each text, hands its root to `read` and compares the file, path and problem of the
// DataError with the expected ones. `read` is a plain function pointer, so a lambda passed here
// cannot capture anything.
void ExpectRejected(const char* file, const std::vector<BadDocument>& cases, void (*read)(const DataNode&)) {
  for (const BadDocument& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // The parsed document is a temporary that lives until the end of this statement, so `read`
      // must not keep the node. Parsing happens inside the try block, so a syntax error raised as
      // a DataError would be compared as well.
      read(ParseJsonText(file, c.text).Root());
      // Records the failure without leaving the loop, so one document that is accepted does not
      // hide the results of the others.
      ADD_FAILURE() << "expected a DataError";
    } catch (const DataError& error) {
      EXPECT_EQ(error.file(), file);
      EXPECT_EQ(error.path(), c.path);
      EXPECT_EQ(error.problem(), c.problem);
    }
  }
}

// The path points as close to the mistake as it can. A bad or absent value is reported at its own
// key, as in "$.blends[0].time", while a repeated pair or a "*" to "*" entry is reported at the
// list item, because no single key is wrong. The messages are compared word for word, so rewording
// one in the reader means changing it here too. A time given on a cut is still checked, although a
// cut does not need one.
TEST(CameraBlendsData, BadBlendsNameTheFileAndPath) {
  ExpectRejected(
      kBlendsFile,
      {
          {"unknown style", R"({"default": {"style": "Smooth", "time": 1}})", "$.default.style",
           "expected one of Cut, EaseInOut, Linear (or the numbers 0, 1, 2), got \"Smooth\""},
          {"eased blend without a time", R"({"blends": [{"from": "A", "to": "B", "style": "Linear"}]})",
           "$.blends[0].time", "missing required key"},
          {"negative time", R"({"default": {"style": "Linear", "time": -1}})", "$.default.time",
           "expected a number in [0, 600], got -1"},
          {"bad time on a cut", R"({"blends": [{"from": "A", "to": "B", "style": "Cut", "time": "soon"}]})",
           "$.blends[0].time", "expected a number, got string"},
          {"empty camera name", R"({"blends": [{"from": "", "to": "B", "style": "Cut"}]})", "$.blends[0].from",
           "expected a camera name or \"*\", got an empty string"},
          {"missing target", R"({"blends": [{"from": "A", "style": "Cut"}]})", "$.blends[0].to",
           "missing required key"},
          {"the same pair twice",
           R"({"blends": [{"from": "A", "to": "B", "style": "Cut"}, {"from": "A", "to": "B", "style": "Cut"}]})",
           "$.blends[1]", "a blend from \"A\" to \"B\" is already defined"},
          {"any to any", R"({"blends": [{"from": "*", "to": "*", "style": "Cut"}]})", "$.blends[0]",
           "a blend from \"*\" to \"*\" is the default: write it under \"default\""},
          {"blends not a list", R"({"blends": {"from": "A"}})", "$.blends", "expected an array of blends, got object"},
          {"misspelt key", R"({"defaults": {}})", "$.defaults", "unknown key (allowed: default, blends)"},
      },
      [](const DataNode& root) { CameraBlends::FromData(root); });
}

TEST(ImpulseData, ReadsAShakeWithDefaultsForAbsentKeys) {
  // Gives each of the six keys a value that differs from its default, so a key that was read but
  // not stored would show up.
  const ImpulseDefinition full = ImpulseDefinition::FromData(
      ParseJsonText(kShakeFile, R"({"amplitude": 0.4, "frequency": 12, "decay": 0.6, "defaultVelocity": [0, -1, 0.5],
                                   "impactRadius": 20, "dissipationDistance": 10})")
          .Root());
  EXPECT_EQ(full.amplitude, 0.4f);
  EXPECT_EQ(full.frequency, 12.0f);
  EXPECT_EQ(full.decay, 0.6f);
  EXPECT_EQ(full.defaultVelocity, glm::vec3(0, -1, 0.5f));
  EXPECT_EQ(full.impactRadius, 20.0f);
  EXPECT_EQ(full.dissipationDistance, 10.0f);

  // Amplitude, frequency and decay are enough. The velocity then points straight down with length
  // 1, and the dissipation distance is 0.
  const ImpulseDefinition plain =
      ImpulseDefinition::FromData(ParseJsonText(kShakeFile, R"({"amplitude": 1, "frequency": 5, "decay": 1})").Root());
  EXPECT_EQ(plain.defaultVelocity, glm::vec3(0, -1, 0));
  EXPECT_EQ(plain.impactRadius, std::numeric_limits<float>::infinity()) << "no radius: felt everywhere";
  EXPECT_EQ(plain.dissipationDistance, 0.0f);
}

// Ranges include their ends, so a decay of 0 falls below the 0.001 minimum. Unknown keys are
// refused instead of skipped: "radius" written for "impactRadius" would otherwise leave the radius
// infinite, and the shake would be felt everywhere without any message.
TEST(ImpulseData, BadShakesNameTheFileAndPath) {
  ExpectRejected(kShakeFile,
                 {
                     {"zero decay", R"({"amplitude": 1, "frequency": 5, "decay": 0})", "$.decay",
                      "expected a number in [0.001, 60], got 0"},
                     {"no frequency", R"({"amplitude": 1, "decay": 1})", "$.frequency", "missing required key"},
                     {"negative amplitude", R"({"amplitude": -1, "frequency": 5, "decay": 1})", "$.amplitude",
                      "expected a number in [0, 100], got -1"},
                     {"short velocity", R"({"amplitude": 1, "frequency": 5, "decay": 1, "defaultVelocity": [0, 1]})",
                      "$.defaultVelocity", "expected exactly 3 elements, got 2"},
                     {"negative radius", R"({"amplitude": 1, "frequency": 5, "decay": 1, "impactRadius": -2})",
                      "$.impactRadius", "expected a number in [0, 1000000], got -2"},
                     {"misspelt key", R"({"amplitude": 1, "frequency": 5, "decay": 1, "radius": 3})", "$.radius",
                      "unknown key (allowed: amplitude, frequency, decay, defaultVelocity, impactRadius, "
                      "dissipationDistance)"},
                 },
                 [](const DataNode& root) { ImpulseDefinition::FromData(root); });
}

TEST(VirtualCameraData, SetsTheFramingGivenAndKeepsTheRest) {
  engine::testing::Harness h;
  VirtualCamera& camera = h.world().CreateObject("PlayerCam").AddComponent<VirtualCamera>();
  // Set beforehand and left out of the document, to tell a value that is kept from one that is
  // reset to a default.
  camera.followDamping = 0.7f;
  ReadVirtualCamera(ParseJsonText("data/resources/Cameras/PlayerCam.json",
                                  R"({"priority": 12, "fieldOfView": 40, "followOffset": [0, 9, -11],
                                      "lookAtOffset": [0, 1, 0], "lookAtDamping": 0.2})")
                        .Root(),
                    camera);
  EXPECT_EQ(camera.priority, 12);
  EXPECT_EQ(camera.fieldOfView, 40.0f);
  EXPECT_EQ(camera.followOffset, glm::vec3(0, 9, -11));
  EXPECT_EQ(camera.followDamping, 0.7f) << "absent: kept";
  EXPECT_EQ(camera.lookAtOffset, glm::vec3(0, 1, 0));
  EXPECT_EQ(camera.lookAtDamping, 0.2f);

  // A bad value anywhere leaves every field as it was.
  try {
    // The priority of 3 is valid and stands before the bad field of view. It must still not reach
    // the camera, so the reader has to check the whole document before it assigns anything.
    ReadVirtualCamera(
        ParseJsonText("data/resources/Cameras/PlayerCam.json", R"({"priority": 3, "fieldOfView": 180})").Root(),
        camera);
    // FAIL returns from the test at once, unlike ADD_FAILURE, so the checks below do not run on a
    // camera that was changed by mistake.
    FAIL() << "expected a DataError";
  } catch (const DataError& error) {
    EXPECT_EQ(error.path(), "$.fieldOfView");
    EXPECT_EQ(error.problem(), "expected a number in [1, 179], got 180");
  }
  EXPECT_EQ(camera.priority, 12);
  EXPECT_THROW(ReadVirtualCamera(ParseJsonText("x.json", R"({"followDamping": -1})").Root(), camera), DataError);
  // Targets cannot be set from data: `follow` refers to an object in the world and is refused as a
  // key here, even with an object's name as its value.
  EXPECT_THROW(ReadVirtualCamera(ParseJsonText("x.json", R"({"follow": "Player"})").Root(), camera), DataError);
}

}  // namespace
}  // namespace engine::camera
