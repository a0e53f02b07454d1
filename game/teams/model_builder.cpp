/*
 * Turns model data into live objects: a root, one child per renderer record and, for the coloured
 * form, a component whose slot lists point at the new renderers. Both public forms go through
 * BuildRenderers, which also hands the renderers back in an output vector. The colour slots refer
 * to that vector by index, so it has to be complete before Entries runs.
 */
#include "game/teams/model_builder.h"

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/teams/set_player_colors.h"

namespace Korvath {

namespace {

std::vector<SetPlayerColors::ColorData> Entries(const std::vector<ColorSlotData>& slots,
                                                const std::vector<engine::render::Renderer*>& renderers) {
  std::vector<SetPlayerColors::ColorData> entries;
  for (const ColorSlotData& slot : slots) {
    SetPlayerColors::ColorData entry;
    // slot.renderer counts in the order of model.renderers: with three renderers 0 to 2 are
    // accepted, and 3 makes at() throw std::out_of_range.
    engine::render::Renderer* renderer = renderers.at(slot.renderer);
    if (auto* skinned = dynamic_cast<engine::render::SkinnedMeshRenderer*>(renderer)) {
      entry.skinMesh = skinned;
    } else {
      // The cast is unchecked; it holds because BuildRenderers creates just two kinds and the
      // skinned one was ruled out above.
      entry.mesh = static_cast<engine::render::MeshRenderer*>(renderer);
    }
    entry.ID = slot.ID;
    entries.push_back(entry);
  }
  return entries;
}

engine::GameObject& BuildRenderers(engine::World& world, engine::GameObject* parent, const ModelData& model,
                                   std::string name, std::vector<engine::render::Renderer*>& renderers) {
  engine::GameObject& root = world.CreateObject(std::move(name), parent);
  for (const RendererData& data : model.renderers) {
    engine::GameObject& part = world.CreateObject(data.name, &root);
    part.transform().SetLocalPosition(data.localPosition);
    part.transform().SetLocalEulerAngles(data.localEulerAngles);
    part.transform().SetLocalScale(data.localScale);
    engine::render::Renderer* renderer = nullptr;
    if (data.skinned) {
      renderer = &part.AddComponent<engine::render::SkinnedMeshRenderer>();
    } else {
      renderer = &part.AddComponent<engine::render::MeshRenderer>();
    }
    renderer->mesh = data.mesh;
    renderer->SetSharedMaterials(data.materials);
    // Pushed once per record, skinned or not, so index i here matches model.renderers[i].
    renderers.push_back(renderer);
  }
  return root;
}

}  // namespace

engine::GameObject& ModelBuilder::Build(engine::World& world, engine::GameObject* parent, const ModelData& model,
                                        std::string name) {
  engine::World::BuildScope scope(world);
  std::vector<engine::render::Renderer*> renderers;
  return BuildRenderers(world, parent, model, std::move(name), renderers);
}

SetPlayerColors& ModelBuilder::BuildColored(engine::World& world, engine::GameObject* parent, const ModelData& model,
                                            std::string name) {
  // Held until the return, so the three lists are filled before the scope closes.
  engine::World::BuildScope scope(world);
  std::vector<engine::render::Renderer*> renderers;
  engine::GameObject& root = BuildRenderers(world, parent, model, std::move(name), renderers);
  auto& colors = root.AddComponent<SetPlayerColors>();
  colors.firstColorData = Entries(model.firstColorData, renderers);
  colors.secondColorData = Entries(model.secondColorData, renderers);
  colors.thirdColorData = Entries(model.thirdColorData, renderers);
  return colors;
}

}  // namespace Korvath
