// A warm effect pool plays and takes back effects without allocating.

#include <gtest/gtest.h>

#include "engine/render/material_library.h"
#include "engine/resources/json_file.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/harness.h"
#include "game/core/material_folder.h"
#include "game/match/effect_library.h"
#include "game/match/resources_manager.h"

namespace Korvath {
namespace {

TEST(EffectsAllocation, PlayingFromAWarmPoolAllocatesNothing) {
  engine::testing::Harness h;
  engine::World& world = h.world();
  const std::filesystem::path data = SHURIKEN_DATA_DIR;
  auto& materials = world.Get<engine::render::MaterialLibrary>();
  // The materials are loaded first because the effect library is built from them.
  MaterialFolder::Load(data / "resources" / "Materials", materials);
  const EffectLibrary effects = EffectLibrary::FromData(engine::LoadJsonFile(data / "effects.json").Root(), materials);
  ResourcesManager& manager = world.CreateObject("Resources").AddComponent<ResourcesManager>();
  manager.RegisterEffects(effects);
  engine::GameObject& holder = world.CreateObject("Character");

  // A first round settles every list the effects touch (the holder's children, the pools).
  const auto round = [&] {
    // Nothing is stepped between the calls, so three effects on the holder and one without a
    // parent are out together, and the pool has to own four copies.
    for (int i = 0; i < 3; ++i) manager.PlayFx("ballPickUp", glm::vec3(0, 2, 0), std::nullopt, &holder, 0.5f);
    manager.PlayFx("ballPickUp", glm::vec3(0, 2, 0), std::nullopt, nullptr, 0.5f);
    // One second outlasts the 0.5 given to each effect, so all four are back in the pool when the
    // next round asks for them.
    h.StepSeconds(1.0f);
  };
  round();
  // Counting starts once the pool is warm. Two rounds follow, so a list that still grows on later
  // reuse is caught too.
  engine::testing::AllocationCounter counter;
  round();
  round();
  EXPECT_EQ(counter.count(), 0) << "first allocation of " << counter.firstSize() << " bytes";
}

}  // namespace
}  // namespace Korvath
