// Material slots of renderers: shared materials, per-renderer copies, assignment and slot checks,
// for both renderer kinds.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/error.h"
#include "engine/core/world.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/testing/harness.h"

namespace engine::render {
namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kWhite{1, 1, 1, 1};

/// Two characters built from one model: both renderers start on the same three library materials.
Material Named(const char* name, const char* texture = "", glm::vec4 color = kWhite) {
  Material material;
  material.name = name;
  material.texture = texture;
  material.color = color;
  return material;
}

// Runs each test once per renderer kind. Members are initialised in the order they are declared,
// so the library and its materials must stay above first and second, whose initialisers call Model
// and read them.
template <class R>
struct MaterialSlots : ::testing::Test {
  engine::testing::Harness h;
  World& world = h.world();
  MaterialLibrary& library = world.Get<MaterialLibrary>();
  MaterialPtr skin = library.Add(Named("Skin"));
  MaterialPtr shirt = library.Add(Named("Shirt", "Kit"));
  MaterialPtr shorts = library.Add(Named("Shorts"));
  MaterialPtr kitRed = library.Add(Named("KitRed", "Kit", kRed));
  R& first = Model("First");
  R& second = Model("Second");

  // Both renderers get the same pointers and not equal copies, so a change that leaks from one
  // renderer shows up in the other or in the library.
  R& Model(const char* name) {
    R& renderer = world.CreateObject(name).AddComponent<R>();
    renderer.SetSharedMaterials({skin, shirt, shorts});
    return renderer;
  }
};

using RendererKinds = ::testing::Types<MeshRenderer, SkinnedMeshRenderer>;
// The fixture is a template, so the test bodies must reach its members through this->, as the
// compiler does not look into a dependent base for plain names.
TYPED_TEST_SUITE(MaterialSlots, RendererKinds);

TYPED_TEST(MaterialSlots, EditingOneRenderersCopyLeavesTheOtherAndTheLibraryAlone) {
  // The first access to material(slot) clones the shared material for this renderer and puts the
  // clone in the slot. Later calls find the clone and return it, so references such as own keep
  // pointing at the live material.
  Material& own = this->first.material(1);
  own.color = kRed;
  own.textureOffset = {0.33f, 0.06f};

  EXPECT_EQ(this->first.material(1).color, kRed);
  EXPECT_EQ(&this->first.material(1), &own) << "later accesses return the same copy";
  EXPECT_TRUE(this->first.ownsMaterial(1));
  EXPECT_FALSE(this->first.ownsMaterial(0)) << "only the slot asked for is copied";

  EXPECT_EQ(this->second.sharedMaterial(1), this->shirt);
  EXPECT_EQ(this->shirt->color, kWhite);
  EXPECT_EQ(this->shirt->textureOffset, glm::vec2(0.0f));
  EXPECT_EQ(this->first.sharedMaterial(1)->texture, "Kit") << "the copy starts as the original";
}

TYPED_TEST(MaterialSlots, ReplacingASlotThroughTheOwnListChangesOnlyThatRenderer) {
  // The kit colour setter's way: take the own list, put the kit material in one slot, give it back.
  std::vector<MaterialPtr> list = this->first.materials();
  // Calling materials() made this renderer's own copy of each filled slot, so list[0] is already a
  // clone of Skin. The vector was copied, so editing it changes nothing until SetMaterials.
  const MaterialPtr ownSkin = list[0];
  list[1] = this->kitRed;
  // Ownership is settled slot by slot. Slot 0 gets back the copy it already had and stays owned,
  // while slot 1 gets a foreign pointer and becomes shared, without a clone being made.
  this->first.SetMaterials(list);

  EXPECT_EQ(this->first.sharedMaterial(1), this->kitRed) << "the assigned material is used as it is";
  EXPECT_FALSE(this->first.ownsMaterial(1));
  EXPECT_EQ(this->first.sharedMaterial(0), ownSkin) << "untouched slots keep the copies already made";
  EXPECT_TRUE(this->first.ownsMaterial(0));
  EXPECT_NE(ownSkin, this->skin);
  EXPECT_EQ(this->second.sharedMaterials(), (std::vector<MaterialPtr>{this->skin, this->shirt, this->shorts}));

  // Reading the own list again copies the kit slot for this renderer and keeps the earlier copies.
  const std::vector<MaterialPtr>& again = this->first.materials();
  EXPECT_EQ(again[0], ownSkin);
  EXPECT_NE(again[1], this->kitRed);
  EXPECT_EQ(again[1]->color, kRed);
  // Writes to the fresh clone, so the library's KitRed must stay red for other users.
  again[1]->color = kWhite;
  EXPECT_EQ(this->kitRed->color, kRed);
}

TYPED_TEST(MaterialSlots, SharedMaterialsAreSharedAndAssigningASlotLeavesOthers) {
  this->second.SetSharedMaterial(2, this->kitRed);
  EXPECT_EQ(this->first.sharedMaterial(2), this->shorts);

  this->shirt->color = kRed;  // editing the shared material is seen by every user
  EXPECT_EQ(this->first.sharedMaterial(1)->color, kRed);
  EXPECT_EQ(this->second.sharedMaterial(1)->color, kRed);
}

TYPED_TEST(MaterialSlots, ReassigningDropsTheCopyOfThatSlot) {
  this->first.material(0).color = kRed;
  // Assigning the very material the copy was made from still drops the copy. The red edit is lost
  // and the next access clones the white original again.
  this->first.SetSharedMaterial(0, this->skin);
  EXPECT_FALSE(this->first.ownsMaterial(0));
  EXPECT_EQ(this->first.material(0).color, kWhite) << "a fresh copy of the newly assigned material";
}

TYPED_TEST(MaterialSlots, BadSlotsAreReportedAndChangeNothing) {
  // Three materials give slots 0 to 2, so 3 is the first bad index. Assigning past the end throws
  // and does not grow the list.
  EXPECT_THROW(this->first.SetSharedMaterial(3, this->kitRed), ArgumentOutOfRange);
  EXPECT_THROW(this->first.material(3), ArgumentOutOfRange);
  EXPECT_THROW(this->first.sharedMaterial(7), ArgumentOutOfRange);
  EXPECT_EQ(this->first.materialCount(), 3u);

  // Null is a legal slot value. Asking for that one material throws MissingObject, since there is
  // nothing to clone, but reading the whole list passes the null through.
  this->first.SetSharedMaterial(1, nullptr);
  EXPECT_THROW(this->first.material(1), MissingObject);
  EXPECT_EQ(this->first.materials()[1], nullptr) << "an empty slot stays empty";
  try {
    this->first.material(5);
    FAIL() << "expected ArgumentOutOfRange";
  } catch (const ArgumentOutOfRange& error) {
    EXPECT_EQ(error.argument(), "slot");
    // The message names the object and its slot count, so a wrong index can be traced to a
    // renderer in a scene.
    EXPECT_NE(std::string(error.what()).find("3 material slots on First"), std::string::npos) << error.what();
  }
}

TYPED_TEST(MaterialSlots, ARendererWithoutSlotsHasNothingToCopy) {
  // The template keyword is required because this->world is a dependent expression, and without it
  // '<' would be read as less-than.
  TypeParam& bare = this->world.CreateObject("Bare").template AddComponent<TypeParam>();
  EXPECT_TRUE(bare.materials().empty());
  // With no slots even the default slot is out of range, so this throws instead of returning some
  // fallback material.
  EXPECT_THROW(bare.material(), ArgumentOutOfRange);
}

}  // namespace
}  // namespace engine::render
