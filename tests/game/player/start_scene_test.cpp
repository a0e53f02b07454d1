/*
 * Checks the line-up that StartScene makes from the player's team record: three character copies,
 * one per role, standing at configured spots in the Blue kit. The fixture below prepares a world
 * with one StartScene and a team record, and each test then drives it through Set and Unset.
 * Results are read both from the component's own references and from a search of the world, so a
 * copy the component has lost track of still shows up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/core/team_catalog.h"
#include "game/match/resources_manager.h"
#include "game/player/start_scene.h"
#include "game/teams/base_character.h"
#include "game/teams/set_player_colors.h"
#include "tests/game/support/match_fixture.h"
#include "tests/game/support/player_stand_in.h"

namespace Korvath {
namespace {

// Left and right stand 1.5 to either side of the center and 1 further along z. The spots are far
// enough apart that two swapped copies fail the position check.
constexpr glm::vec3 kCenter{30.0f, 0.0f, 0.0f};
constexpr glm::vec3 kLeft{28.5f, 0.0f, 1.0f};
constexpr glm::vec3 kRight{31.5f, 0.0f, 1.0f};

class StartSceneTest : public ::testing::Test {
 protected:
  StartSceneTest() {
    // A team whose own kit is not Blue: the line-up wears Blue whatever the record says.
    f.player().playerTeamData = f.data().teams->Team("EmberFoxes");
    lineUp = &f.world().CreateObject("StartScene").AddComponentWith<StartScene>([](StartScene& s) {
      s._center = kCenter;
      s._left = kLeft;
      s._right = kRight;
    });
    f.harness().StepFrames(1);
  }

  // Searching the world instead of reading lineUp's three references also counts copies left over
  // from an earlier line-up.
  std::vector<BaseCharacter*> Characters() {
    std::vector<BaseCharacter*> all;
    f.world().FindObjectsOfType(all, true);
    return all;
  }
  // Goes down the whole hierarchy and stops at the first object on another layer; an object
  // without children is judged by its own layer alone.
  static bool AllOnLayer(const engine::GameObject& object, int layer) {
    if (object.layer() != layer) return false;
    for (const engine::GameObject* child : object.children()) {
      if (!AllOnLayer(*child, layer)) return false;
    }
    return true;
  }

  MatchFixture f;
  // Points at a component in the fixture's world; the test does not own or delete it.
  StartScene* lineUp = nullptr;
};

// One second passes before the checks, so a copy that moved, fell or started by itself would be
// caught.
TEST_F(StartSceneTest, SetLinesUpThreeInertBlueCopiesThatStayWhereTheyStand) {
  lineUp->Set();
  f.harness().StepSeconds(1.0f);

  const TeamMainData& team = *f.player().playerTeamData;
  // The expected material comes from the Blue kit, not from the team record, which is EmberFoxes
  // here.
  const engine::render::MaterialPtr& blue = f.resources().KitFor(TeamColor::Blue).primaryColor;
  struct Expected {
    BaseCharacter* copy;
    glm::vec3 at;
    const std::shared_ptr<const CharacterTemplate>* prefab;
  };
  for (const Expected& e : {Expected{lineUp->characterC.Get(), kCenter, &team.characterCenterPrefab},
                            Expected{lineUp->characterL.Get(), kLeft, &team.characterLeftPrefab},
                            Expected{lineUp->characterR.Get(), kRight, &team.characterRightPrefab}}) {
    ASSERT_NE(e.copy, nullptr);
    SCOPED_TRACE(e.copy->name());
    EXPECT_EQ(e.copy->gameObject().name(), (*e.prefab)->name);
    EXPECT_NEAR(glm::distance(e.copy->transform().position(), e.at), 0.0f, 1e-4f);
    EXPECT_FALSE(e.copy->enabled());
    EXPECT_FALSE(e.copy->started());
    EXPECT_TRUE(AllOnLayer(e.copy->gameObject(), engine::physics::layers::kLineUp));
    const auto* colors = e.copy->gameObject().GetComponentInChildren<SetPlayerColors>(true);
    ASSERT_NE(colors, nullptr);
    ASSERT_FALSE(colors->firstColorData.empty());
    const SetPlayerColors::ColorData& slot = colors->firstColorData.front();
    // A color slot refers to either a plain mesh or a skinned one. The cast gives both branches of
    // the conditional a common base type, and slot.ID then picks the material on that renderer.
    const engine::render::Renderer* renderer =
        slot.mesh.Get() ? static_cast<const engine::render::Renderer*>(slot.mesh.Get()) : slot.skinMesh.Get();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(static_cast<std::size_t>(slot.ID))->name, blue->name);
  }
  EXPECT_EQ(Characters().size(), 3u);
  EXPECT_EQ(f.world().errors().count(), 0);
}

// The count is taken a frame after each call, so old copies need not be gone the moment Set or
// Unset returns. firstCenter is only compared as an address, never dereferenced, because its
// object may no longer exist.
TEST_F(StartSceneTest, ASecondSetReplacesTheFirstLineUpAndUnsetRemovesIt) {
  lineUp->Set();
  const BaseCharacter* firstCenter = lineUp->characterC.Get();
  lineUp->Set();
  f.harness().StepFrames(1);
  EXPECT_NE(lineUp->characterC.Get(), firstCenter);
  EXPECT_EQ(Characters().size(), 3u);

  lineUp->Unset();
  f.harness().StepFrames(1);
  EXPECT_TRUE(Characters().empty());
  EXPECT_EQ(lineUp->characterC.Get(), nullptr);
}

// No frame is stepped after the throw: Set has to fail without leaving even a partial line-up
// behind.
TEST_F(StartSceneTest, NoTeamRecordIsAMissingObject) {
  f.player().playerTeamData = nullptr;
  EXPECT_THROW(lineUp->Set(), engine::MissingObject);
  EXPECT_TRUE(Characters().empty());
}

}  // namespace
}  // namespace Korvath
