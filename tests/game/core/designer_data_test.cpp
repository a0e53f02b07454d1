// The shipped designer data loads and holds what the match needs; each kind of bad value is
// refused with the file and JSON path that hold it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/material_library.h"
#include "engine/resources/data_error.h"
#include "engine/testing/temp_dir.h"
#include "game/core/designer_data.h"

namespace Korvath {
namespace {

namespace fs = std::filesystem;
// The build has to define SHURIKEN_DATA_DIR. The bad-edit cases copy from this folder and write
// only to their temporary copy.
const fs::path kData = SHURIKEN_DATA_DIR;

DesignerData LoadShipped(engine::render::MaterialLibrary& materials) { return DesignerData::Load(kData, materials); }

TEST(DesignerData, ShippedTeamsAreCompleteAndPlayOnTheirOwnHalf) {
  engine::render::MaterialLibrary materials;
  const DesignerData data = LoadShipped(materials);
  ASSERT_GE(data.teams->teams().size(), 8u);
  // Gathers the halves seen, so the final check can prove that both sides have at least one team.
  std::set<TeamSide> sides;
  for (const auto& team : data.teams->teams()) {
    SCOPED_TRACE(team->name);
    // An ASSERT, because both pointers are dereferenced below and a null one has to end the test
    // here.
    ASSERT_TRUE(team->teamFormation && team->teamStatistics);
    EXPECT_GT(team->teamStatistics->speedNormal, 0);
    EXPECT_GT(team->teamStatistics->speedWithBall, 0);
    for (Role role : {Role::Left, Role::Center, Role::Right}) ASSERT_TRUE(team->CharacterPrefab(role));
    const TeamSide half = team->teamFormation->half;
    sides.insert(half);
    // The pitch is centred on the origin, so limits are half its size. Defence spots must lie
    // strictly on the team's own half, negative z for Player, and z = 0 fails for either side.
    // Attack spots may be on both halves and only have to stay within the pitch.
    for (const glm::vec3& spot : team->teamFormation->defenseSpotPositions) {
      EXPECT_LE(std::abs(spot.x), data.pitch.width / 2.0f);
      EXPECT_TRUE(half == TeamSide::Player ? spot.z < 0.0f : spot.z > 0.0f) << spot.z;
    }
    for (const glm::vec3& spot : team->teamFormation->attackSpotPositions) {
      EXPECT_LE(std::abs(spot.x), data.pitch.width / 2.0f);
      EXPECT_LT(std::abs(spot.z), data.pitch.length / 2.0f);
    }
    // The human side wears Blue (the start screen shows it so); opponents never do.
    EXPECT_EQ(team->teamColor == TeamColor::Blue, half == TeamSide::Player);
  }
  EXPECT_EQ(sides, (std::set<TeamSide>{TeamSide::Player, TeamSide::Enemy}));
}

TEST(DesignerData, ShippedTemplatesKitsAndPitchFitTogether) {
  engine::render::MaterialLibrary materials;
  const DesignerData data = LoadShipped(materials);
  // The values 0 to 6 run up to Orange; a colour added after it is checked only once this bound is
  // raised.
  for (int c = 0; c <= 6; ++c) {
    const auto kit = data.teamColors.Find(static_cast<TeamColor>(c));
    ASSERT_TRUE(kit) << c;
    EXPECT_TRUE(kit->primaryColor && kit->secondaryColor && kit->tertiaryColor);
  }
  for (const auto& character : data.teams->characters()) {
    SCOPED_TRACE(character->name);
    const ModelData& model = character->model;
    EXPECT_FALSE(model.firstColorData.empty());
    EXPECT_FALSE(model.secondColorData.empty());
    EXPECT_FALSE(model.thirdColorData.empty());
    // Top speed = acceleration / drag: a computer character runs 5 to 12 m/s.
    for (const auto& team : data.teams->teams()) {
      // Each character is tried with each team's speed, whether or not that team fields it. A
      // speedNormal of 60 with a drag of 6, for example, gives 10 m/s and passes, while a drag of
      // 12 gives 5 and fails because the bounds are strict.
      const float top = static_cast<float>(team->teamStatistics->speedNormal) / character->drag;
      EXPECT_TRUE(top > 5.0f && top < 12.0f) << team->name << " " << top;
    }
    // The contact zone must be the smaller of the two. Its front edge lies at its centre z plus
    // its radius, and the held ball has to sit behind that edge.
    EXPECT_GT(character->inRange.radius, character->inContact.radius);
    EXPECT_LT(character->ballContainer.z, character->inContact.radius + character->inContact.center.z);
  }
  // The held ball rests on the ground in front of its holder.
  const CharacterTemplate& any = *data.teams->characters().front();
  // A ball lying on the ground has its centre one radius up, so both heights are compared with the
  // radius. Only the first character is looked at here.
  EXPECT_NEAR(any.ballContainer.y, data.ball.radius, 0.1f);
  EXPECT_NEAR(data.pitch.kickOffSpot.y, data.ball.radius, 0.1f);
  // The Player goal stands at the negative z end. The Enemy goal stands opposite and faces -z,
  // back towards the centre.
  EXPECT_EQ(data.pitch.GoalLineCentre(TeamSide::Player), glm::vec3(0, 0, -data.pitch.length / 2));
  EXPECT_EQ(data.pitch.GoalFacing(TeamSide::Enemy), glm::vec3(0, 0, -1));
  EXPECT_LT(data.pitch.Side(TeamSide::Player).engagement.position.z, 0.0f);
  EXPECT_GT(data.pitch.Side(TeamSide::Enemy).engagement.position.z, 0.0f);
  // Default belongs to neither half, so looking up its side has to throw.
  EXPECT_THROW(data.pitch.Side(TeamSide::Default), engine::ArgumentOutOfRange);
}

TEST(DesignerData, TemplateOfEachRole) {
  // Distinct names make a swapped role visible, which comparing for non-null would not.
  const auto named = [](const char* name) {
    auto character = std::make_shared<CharacterTemplate>();
    character->name = name;
    return character;
  };
  TeamMainData team;
  team.characterLeftPrefab = named("L");
  team.characterCenterPrefab = named("C");
  team.characterRightPrefab = named("R");
  EXPECT_EQ(team.CharacterPrefab(Role::Left)->name, "L");
  EXPECT_EQ(team.CharacterPrefab(Role::Center)->name, "C");
  EXPECT_EQ(team.CharacterPrefab(Role::Right)->name, "R");
  // Right is 2, so 3 is the first value past the known roles.
  EXPECT_THROW(team.CharacterPrefab(static_cast<Role>(3)), engine::ArgumentOutOfRange);
}

/// One bad edit of a copy of the shipped data and the error it must give.
struct BadEdit {
  const char* name;
  const char* file;     // relative to the data folder
  const char* pointer;  // JSON pointer of the value to replace (or remove)
  const char* value;    // new JSON value; null removes the key
  const char* path;     // expected JSON path of the error
  const char* problem;  // expected fragment of the problem
};

// The fixture holds no state; all variation comes from the BadEdit parameter.
class DesignerDataBadEdit : public ::testing::TestWithParam<BadEdit> {};

// Each case copies the shipped data, makes one edit and expects Load to stop with a DataError
// naming the file, the JSON path and the problem. The shipped data must itself be valid, or a
// different error could surface first.
TEST_P(DesignerDataBadEdit, IsRefusedNamingFileAndField) {
  const BadEdit& edit = GetParam();
  engine::testing::TempDir dir;
  // Everything but the sound files, which these records never read.
  for (const auto& entry : fs::recursive_directory_iterator(kData)) {
    const fs::path relative = fs::relative(entry.path(), kData);
    // The match is a plain substring test on the relative path, so folders whose path contains
    // Sounds are left out along with their files.
    if (*relative.begin() == "resources" && relative.string().find("Sounds") != std::string::npos) continue;
    // The iterator reports a folder before its contents, so the target folder exists by the time
    // its files are copied.
    if (entry.is_directory()) fs::create_directories(dir.path() / relative);
    if (entry.is_regular_file()) fs::copy_file(entry.path(), dir.path() / relative);
  }
  const fs::path file = dir.path() / edit.file;
  // ordered_json keeps keys in file order when the copy is written back, where plain json would
  // sort them.
  nlohmann::ordered_json json;
  std::ifstream(file) >> json;
  const nlohmann::ordered_json::json_pointer pointer(edit.pointer);
  if (edit.value) {
    // Assignment through the pointer can also add a key, as the /colors/Teal case does.
    json[pointer] = nlohmann::ordered_json::parse(edit.value);
  } else {
    // A key is erased through the object that holds it: /neutral splits into the document root and
    // the key neutral.
    json[pointer.parent_pointer()].erase(pointer.back());
  }
  // The temporary stream closes at the end of the statement, so the file is fully written before
  // Load opens it.
  std::ofstream(file) << json.dump(2);

  engine::render::MaterialLibrary materials;
  try {
    DesignerData::Load(dir.path(), materials);
    // Reached only when Load accepts the edit. FAIL records the failure and returns, so the
    // handler below does not intercept it, while an exception of another type passes that handler
    // and fails the test.
    FAIL() << "loaded without an error";
  } catch (const engine::DataError& error) {
    // Comparing as paths goes element by element, so repeated separators do not matter.
    EXPECT_EQ(fs::path(error.file()), file);
    EXPECT_EQ(error.path(), edit.path);
    // Matching a fragment leaves the wording around it free to change.
    EXPECT_NE(error.problem().find(edit.problem), std::string::npos) << error.problem();
  }
}

// Each row breaks one rule, often just past its limit: slots 0 to 3 are accepted, so the slot case
// uses 4. The reported path can go deeper than the edited one: DefenceOnTheOtherHalf replaces spot
// 2 with z = -4, and the error points at [2][2], the z value itself. The closing lambda uses the
// row name as the test name, so names must be unique and contain only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignerDataBadEdit,
    ::testing::Values(
        BadEdit{"FormationMissingSpot", "formations.json", "/PlayerBalanced/defenseSpotPositions",
                "[[-9, 0, -18], [0, 0, -22]]", "$.PlayerBalanced.defenseSpotPositions", "expected exactly 3 elements"},
        BadEdit{"SpotWithoutHeight", "formations.json", "/EnemyWide/attackSpotPositions/1", "[0, 12]",
                "$.EnemyWide.attackSpotPositions[1]", "expected exactly 3 elements"},
        BadEdit{"DefenceOnTheOtherHalf", "formations.json", "/EnemyBalanced/defenseSpotPositions/2", "[-9, 0, -4]",
                "$.EnemyBalanced.defenseSpotPositions[2][2]", "own half"},
        BadEdit{"SpeedZero", "statistics.json", "/Swift/speedNormal", "0", "$.Swift.speedNormal",
                "expected an integer in [1, 1000000], got 0"},
        BadEdit{"SpeedNegative", "statistics.json", "/Rookie/speedWithBall", "-3", "$.Rookie.speedWithBall", "got -3"},
        BadEdit{"UnknownColour", "teams/RedLotus.json", "/teamColor", "\"Teal\"", "$.teamColor",
                "expected one of Default, Blue, Red"},
        BadEdit{"MissingTemplate", "teams/Shinobi.json", "/characterLeftPrefab", "\"Ghost\"", "$.characterLeftPrefab",
                "no character template named \"Ghost\""},
        BadEdit{"TemplateKeyAbsent", "teams/Shinobi.json", "/characterRightPrefab", nullptr, "$.characterRightPrefab",
                "missing required key"},
        BadEdit{"UnknownFormation", "teams/Academy.json", "/teamFormation", "\"Diamond\"", "$.teamFormation",
                "no formation named \"Diamond\""},
        BadEdit{"BlinkZero", "characters/Oni.json", "/blinkIntensity", "0", "$.blinkIntensity",
                "greater than 0, got 0"},
        BadEdit{"DragZero", "characters/Kappa.json", "/body/drag", "0", "$.body.drag", "greater than 0"},
        BadEdit{"TurningRateNegative", "characters/Tengu.json", "/speedRotation", "-20", "$.speedRotation",
                "greater than 0"},
        BadEdit{"ShortCapsule", "characters/Tanuki.json", "/body/height", "0.5", "$.body.height", "twice its radius"},
        BadEdit{"ZoneRadiusZero", "characters/Kitsune.json", "/zones/InRange/radius", "0", "$.zones.InRange.radius",
                "greater than 0"},
        BadEdit{"MissingController", "characters/Kodama.json", "/animatorController", "\"animation/none.json\"",
                "$.animatorController", "no animator controller file"},
        BadEdit{"UnknownMaterial", "characters/Kitsune.json", "/model/renderers/0/materials/1", "\"Velvet\"",
                "$.model.renderers[0].materials[1]", "unknown material \"Velvet\""},
        BadEdit{"ColourSlotPastLastSlot", "characters/Kitsune.json", "/model/thirdColorData/0/ID", "4",
                "$.model.thirdColorData[0].ID", "expected an integer in [0, 3], got 4"},
        BadEdit{"ColourSlotUnknownRenderer", "characters/Kitsune.json", "/model/firstColorData/0/renderer", "\"Cape\"",
                "$.model.firstColorData[0].renderer", "no renderer named \"Cape\""},
        BadEdit{"KitColourUnknown", "team_colors.json", "/colors/Teal", R"({"primaryColor": "KitBluePrimary",
                "secondaryColor": "KitBlueSecondary", "tertiaryColor": "KitBlueTertiary"})",
                "$.colors.Teal", "unknown colour \"Teal\""},
        BadEdit{"NeutralKitAbsent", "team_colors.json", "/neutral", nullptr, "$.neutral", "missing required key"},
        BadEdit{"PitchWiderThanLong", "pitch.json", "/length", "30", "$.length", "long axis"},
        BadEdit{"KeeperArcOutsideMouth", "pitch.json", "/goal/keeperArcRadius", "4", "$.goal.keeperArcRadius",
                "inside the goal mouth"},
        BadEdit{"PowerChargeMaxZero", "pitch.json", "/sides/Enemy/powerChargeMax", "0", "$.sides.Enemy.powerChargeMax",
                "greater than 0"},
        BadEdit{"KeeperSpeedZero", "pitch.json", "/goalKeeper/speed", "0", "$.goalKeeper.speed", "greater than 0"},
        BadEdit{"BallDetectionInsideBall", "ball.json", "/detectionRadius", "0.1", "$.detectionRadius",
                "covers the ball"},
        BadEdit{"BallBouncinessAboveOne", "ball.json", "/bounciness", "1.5", "$.bounciness", "got 1.5"}),
    [](const ::testing::TestParamInfo<BadEdit>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace Korvath
