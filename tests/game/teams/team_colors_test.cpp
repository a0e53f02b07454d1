// SetPlayerColors and the model builder: kits land in the listed slots of each renderer's own
// material list, in list order, and nowhere else.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/error.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"
#include "game/core/registry.h"
#include "game/core/team_kits.h"
#include "game/teams/model_builder.h"
#include "game/teams/set_player_colors.h"

namespace Korvath {
namespace {

using engine::render::Material;
using engine::render::MaterialPtr;

MaterialPtr Named(const std::string& name) {
  auto material = std::make_shared<Material>();
  material->name = name;
  return material;
}

// The order of the materials is the slot order that the colour lists refer to. The skinned flag
// decides which of the two renderer types the builder creates.
RendererData RendererPart(const char* name, bool skinned, std::vector<MaterialPtr> materials) {
  RendererData renderer;
  renderer.name = name;
  renderer.mesh = name;
  renderer.skinned = skinned;
  renderer.materials = std::move(materials);
  return renderer;
}

/// The colour table as the resources manager serves it: Red and Blue kits, the rest neutral.
class KitsStandIn : public engine::Component, public TeamKits {
 public:
  TeamColorData red{Named("R1"), Named("R2"), Named("R3")};
  TeamColorData blue{Named("B1"), Named("B2"), Named("B3")};
  TeamColorData neutral{Named("N1"), Named("N2"), Named("N3")};
  // Counts the lookups that fell back to the neutral kit, so a test can tell a missing colour from
  // a found one.
  int misses = 0;
  const TeamColorData& KitFor(TeamColor color) override {
    if (color == TeamColor::Red) return red;
    if (color == TeamColor::Blue) return blue;
    ++misses;
    return neutral;
  }
};

struct ColorsTest : ::testing::Test {
  engine::testing::Harness h;
  engine::World& world = h.world();
  // Members are initialised in the order they are declared, so the harness and its world must stay
  // above everything that uses them.
  engine::testing::LogCapture logs{world.log()};
  // One object fills several slots and is worn by every model built from the description, so a kit
  // written into the shared material itself would show up elsewhere.
  MaterialPtr suit = Named("Suit");
  MaterialPtr skin = Named("Skin");
  ModelData model;
  KitsStandIn& kits = world.CreateObject("Resources").AddComponent<KitsStandIn>();

  ColorsTest() {
    // Body (skinned, 4 slots) and Mask (static, 2 slots); slot 3 of the body is never listed.
    model.renderers.push_back(RendererPart("Body", true, {suit, suit, suit, skin}));
    model.renderers.push_back(RendererPart("Mask", false, {suit, skin}));
    // Each entry is a renderer's index in the model followed by a slot: {0, 2} is the third slot
    // of the body, {1, 0} the first slot of the mask.
    model.firstColorData = {{0, 0}};
    model.secondColorData = {{0, 1}, {1, 0}};
    model.thirdColorData = {{0, 2}, {1, 0}};  // the mask's slot 0 is listed twice: the third group wins
    world.Get<KXRegistry>().Set(RegistryEntry::RESOURCESMANAGER, &kits);
  }

  static std::string Slots(const engine::render::Renderer& renderer) {
    std::string names;
    for (const MaterialPtr& material : renderer.sharedMaterials()) names += (names.empty() ? "" : " ") + material->name;
    return names;
  }
  // Asking for the base renderer type lets one helper serve skinned and static parts. Nothing is
  // checked for null, so the name must be that of a built part.
  static engine::render::Renderer& Part(SetPlayerColors& colors, const char* name) {
    return *colors.gameObject().FindChild(name)->GetComponent<engine::render::Renderer>();
  }
};

TEST_F(ColorsTest, BuilderMakesOneRendererPerPartAndListsPointAtThem) {
  SetPlayerColors& colors = ModelBuilder::BuildColored(world, nullptr, model, "Visual");
  EXPECT_EQ(colors.gameObject().name(), "Visual");
  ASSERT_EQ(colors.gameObject().children().size(), 2u);
  EXPECT_NE(colors.gameObject().FindChild("Body")->GetComponent<engine::render::SkinnedMeshRenderer>(), nullptr);
  EXPECT_NE(colors.gameObject().FindChild("Mask")->GetComponent<engine::render::MeshRenderer>(), nullptr);
  EXPECT_EQ(Slots(Part(colors, "Body")), "Suit Suit Suit Skin");
  ASSERT_EQ(colors.secondColorData.size(), 2u);
  EXPECT_EQ(colors.secondColorData[0].skinMesh.Get(), &Part(colors, "Body"));
  EXPECT_EQ(colors.secondColorData[1].mesh.Get(), &Part(colors, "Mask"));
  // An entry made by the builder refers to its renderer through one of the two pointers and leaves
  // the other empty.
  EXPECT_FALSE(colors.secondColorData[1].skinMesh);
  EXPECT_EQ(colors.thirdColorData[0].ID, 2);
}

TEST_F(ColorsTest, ASecondKitReplacesTheFirstInTheListedSlotsOnly) {
  SetPlayerColors& colors = ModelBuilder::BuildColored(world, nullptr, model);
  SetPlayerColors& other = ModelBuilder::BuildColored(world, nullptr, model);
  colors.SetColor(TeamColor::Red);
  // Blue goes over Red, so any slot missed the second time would still show an R name. The mask's
  // slot 0 receives B2 from the second list and then B3 from the third.
  colors.SetColor(TeamColor::Blue);
  EXPECT_EQ(Slots(Part(colors, "Body")), "B1 B2 B3 Skin");
  EXPECT_EQ(Slots(Part(colors, "Mask")), "B3 Skin");
  // Unlisted slots hold this renderer's own copies now; the library material is untouched and
  // the other model still wears it.
  EXPECT_TRUE(Part(colors, "Body").ownsMaterial(3));
  EXPECT_EQ(Slots(Part(other, "Body")), "Suit Suit Suit Skin");
  // Compares the pointer, not the name: the other model must still refer to the very same library
  // object.
  EXPECT_EQ(Part(other, "Body").sharedMaterial(3), skin);
  EXPECT_EQ(kits.misses, 0);
}

TEST_F(ColorsTest, AColourWithoutAKitWearsTheNeutralKit) {
  SetPlayerColors& colors = ModelBuilder::BuildColored(world, nullptr, model);
  colors.SetColor(TeamColor::Purple);
  EXPECT_EQ(Slots(Part(colors, "Body")), "N1 N2 N3 Skin");
  // Exactly one miss for one call: the kit is looked up once, not once per slot.
  EXPECT_EQ(kits.misses, 1);
}

TEST_F(ColorsTest, EmptyListsLeaveTheModelAsItWas) {
  ModelData plain = model;
  plain.firstColorData.clear();
  plain.secondColorData.clear();
  plain.thirdColorData.clear();
  SetPlayerColors& colors = ModelBuilder::BuildColored(world, nullptr, plain);
  colors.SetColor(TeamColor::Red);
  EXPECT_EQ(Slots(Part(colors, "Body")), "Suit Suit Suit Skin");
  // With no slot listed the renderer is never written to, so it makes no copies and keeps the
  // shared materials.
  EXPECT_FALSE(Part(colors, "Body").ownsMaterial(0));
}

TEST_F(ColorsTest, TheStaticRendererWinsAndBadEntriesAreSkippedWithAWarning) {
  SetPlayerColors& colors = ModelBuilder::BuildColored(world, nullptr, model);
  auto* body = dynamic_cast<engine::render::SkinnedMeshRenderer*>(&Part(colors, "Body"));
  auto* mask = dynamic_cast<engine::render::MeshRenderer*>(&Part(colors, "Mask"));
  // Of these four entries only the first can be applied. The second names no renderer; the body's
  // slots run from 0 to 3 and the mask's from 0 to 1, so 4 and -1 are out of range. That gives one
  // warning of the first sort and two of the second.
  colors.firstColorData = {
      {.mesh = mask, .skinMesh = body, .ID = 1},  // both set: only the mask changes
      {.mesh = nullptr, .skinMesh = nullptr, .ID = 0},
      {.mesh = nullptr, .skinMesh = body, .ID = 4},
      {.mesh = mask, .skinMesh = nullptr, .ID = -1},
  };
  // With the other two lists empty only the first material can appear, so any S or T would be an
  // error.
  colors.secondColorData.clear();
  colors.thirdColorData.clear();
  colors.SetColor(Named("P"), Named("S"), Named("T"));
  EXPECT_EQ(Slots(*mask), "Suit P");
  EXPECT_EQ(Slots(*body), "Suit Suit Suit Skin");
  EXPECT_EQ(logs.Count("has no renderer"), 1);
  EXPECT_EQ(logs.Count("is not a slot of"), 2);
}

TEST_F(ColorsTest, WithoutAColourTableTheKitLookupFails) {
  SetPlayerColors& colors = ModelBuilder::BuildColored(world, nullptr, model);
  world.Get<KXRegistry>().Set(RegistryEntry::RESOURCESMANAGER, nullptr);
  EXPECT_THROW(colors.SetColor(TeamColor::Red), engine::MissingObject);
  // A registered object of the wrong type must fail in the same way as an empty entry.
  world.Get<KXRegistry>().Set(RegistryEntry::RESOURCESMANAGER, &colors);  // not a colour table
  EXPECT_THROW(colors.SetColor(TeamColor::Red), engine::MissingObject);
}

}  // namespace
}  // namespace Korvath
