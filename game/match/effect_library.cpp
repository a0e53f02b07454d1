/*
 * Reads effect models from data and offers them to the engine as templates. FromData fills the
 * list; Register then gives each effect a factory that builds its model, and returns the table
 * that leads from effect name to template name.
 */
#include "game/match/effect_library.h"

#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/resources/data_node.h"
#include "game/teams/model_builder.h"

namespace Korvath {

// Returns the first match or null. The pointer goes into `effects`, so adding or removing effects
// can invalidate it.
const EffectTemplate* EffectLibrary::Find(std::string_view name) const {
  for (const EffectTemplate& effect : effects) {
    if (effect.name == name) return &effect;
  }
  return nullptr;
}

std::map<std::string, std::string, std::less<>> EffectLibrary::Register(engine::World& world) const {
  std::map<std::string, std::string, std::less<>> table;
  auto& templates = world.Get<engine::Templates>();
  for (const EffectTemplate& effect : effects) {
    std::string templateName = std::string(kTemplatePrefix) + effect.name;
    // The factory shares ownership of its own copy of the model, so it does not depend on this
    // library staying alive.
    auto model = std::make_shared<const ModelData>(effect.model);
    templates.Register(
        templateName, [model, name = effect.name](engine::World& w, engine::GameObject* parent) -> engine::GameObject& {
          return ModelBuilder::Build(w, parent, *model, name);
        });
    table[effect.name] = std::move(templateName);
  }
  return table;
}

EffectLibrary EffectLibrary::FromData(const engine::DataNode& node, const engine::render::MaterialLibrary& materials) {
  if (!node.IsObject()) node.Fail("expected an object of effects by name, got " + std::string(node.KindName()));
  EffectLibrary library;
  for (const auto& [name, item] : node.Members()) {
    item.RejectUnknown({"model", "poolSize"});
    EffectTemplate effect;
    effect.name = name;
    effect.model = ModelData::FromData(item.Child("model"), materials);
    // Without the key the struct's default of 1 stands.
    if (item.Has("poolSize")) effect.poolSize = item.Get<int>("poolSize", 1, 1000);
    library.effects.push_back(std::move(effect));
  }
  return library;
}

}  // namespace Korvath
