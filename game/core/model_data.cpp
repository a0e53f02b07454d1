/*
 * Reads a model object into a list of renderers and three colour groups. The renderers are read
 * first, because a colour entry names its renderer in the file and is stored as an index into that
 * list plus a material slot. Names and slots are checked while reading, and a failed check ends
 * the load at the node at fault.
 */
#include "game/core/model_data.h"

#include <string>

#include "engine/render/material_library.h"
#include "engine/resources/data_node.h"
#include "game/core/data_checks.h"

namespace Korvath {

namespace {

RendererData ReadRenderer(const engine::DataNode& node, const engine::render::MaterialLibrary& materials) {
  node.RejectUnknown({"name", "mesh", "skinned", "materials", "localPosition", "localEulerAngles", "localScale"});
  RendererData renderer;
  renderer.name = node.Get<std::string>("name");
  if (renderer.name.empty()) node.Child("name").Fail("a renderer needs a non-empty name");
  renderer.mesh = node.Get<std::string>("mesh");
  renderer.skinned = node.Optional("skinned", false);
  const engine::DataNode slots = node.Child("materials");
  slots.RequireSize(1);
  renderer.materials = materials.Resolve(slots);
  renderer.localPosition = data::Vec3(node, "localPosition", glm::vec3(0.0f));
  renderer.localEulerAngles = data::Vec3(node, "localEulerAngles", glm::vec3(0.0f));
  // Falls back to 1, not to 0 like the two above, since a zero scale would collapse the renderer
  // to a point.
  renderer.localScale = data::Vec3(node, "localScale", glm::vec3(1.0f));
  return renderer;
}

// `data` must already hold all the model's renderers. An absent key gives an empty group, not an
// error.
std::vector<ColorSlotData> ReadColorGroup(const engine::DataNode& model, std::string_view key, const ModelData& data) {
  std::vector<ColorSlotData> group;
  const auto list = model.Find(key);
  if (!list) return group;
  if (!list->IsArray()) list->Fail("expected an array of colour slots, got " + std::string(list->KindName()));
  for (const engine::DataNode& entry : list->Items()) {
    entry.RejectUnknown({"renderer", "ID"});
    const engine::DataNode rendererNode = entry.Child("renderer");
    const std::string rendererName = rendererNode.As<std::string>();
    ColorSlotData slot;
    slot.renderer = data.FindRenderer(rendererName);
    // Has to come before the index is used below: for an unknown name FindRenderer returns the
    // list's size, which is one past the end.
    if (slot.renderer == data.renderers.size())
      rendererNode.Fail("no renderer named \"" + rendererName + "\" in this model");
    const int slotCount = static_cast<int>(data.renderers[slot.renderer].materials.size());
    // A renderer with 3 materials accepts an ID from 0 to 2.
    slot.ID = entry.Get<int>("ID", 0, slotCount - 1);
    group.push_back(slot);
  }
  return group;
}

}  // namespace

std::size_t ModelData::FindRenderer(const std::string& name) const {
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    if (renderers[i].name == name) return i;
  }
  return renderers.size();
}

ModelData ModelData::FromData(const engine::DataNode& node, const engine::render::MaterialLibrary& materials) {
  node.RejectUnknown({"renderers", "firstColorData", "secondColorData", "thirdColorData"});
  ModelData model;
  const engine::DataNode renderers = node.Child("renderers");
  if (!renderers.IsArray()) renderers.Fail("expected an array of renderers, got " + std::string(renderers.KindName()));
  renderers.RequireSize(1);
  for (const engine::DataNode& item : renderers.Items()) {
    RendererData renderer = ReadRenderer(item, materials);
    // Tested before the push, or each name would match itself. Names must be unique because colour
    // entries find renderers by name, and the search stops at the first match.
    if (model.FindRenderer(renderer.name) != model.renderers.size()) {
      item.Child("name").Fail("a second renderer named \"" + renderer.name + "\"");
    }
    model.renderers.push_back(std::move(renderer));
  }
  model.firstColorData = ReadColorGroup(node, "firstColorData", model);
  model.secondColorData = ReadColorGroup(node, "secondColorData", model);
  model.thirdColorData = ReadColorGroup(node, "thirdColorData", model);
  return model;
}

}  // namespace Korvath
