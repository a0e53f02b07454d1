#pragma once
/// `EffectLibrary`: the effect templates by name (data/effects.json, docs/data.md "Effects"),
/// which `ResourcesManager::PlayFx` copies. Effects in use: "Confetti" (the win menu) and
/// "ballPickUp" (a stumbling character).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/model_data.h"

namespace engine {
class DataNode;
class World;
namespace render {
class MaterialLibrary;
}
}  // namespace engine

namespace Korvath {

struct EffectTemplate {
  std::string name;
  ModelData model;
  /// Copies kept ready, so that steady play spawns without allocating (>= 1).
  int poolSize = 1;
};

struct EffectLibrary {
  /// Engine template names of effects are this prefix plus the effect's name.
  static constexpr std::string_view kTemplatePrefix = "FX/";

  std::vector<EffectTemplate> effects;

  const EffectTemplate* Find(std::string_view name) const;

  /// Registers one engine template per effect ("FX/<name>", a model root named after the
  /// effect) in the World's Templates, and returns the table of effect name to template name
  /// for ResourcesManager::FXDictionary.
  std::map<std::string, std::string, std::less<>> Register(engine::World& world) const;

  /// Throws DataError naming file and JSON path.
  static EffectLibrary FromData(const engine::DataNode& node, const engine::render::MaterialLibrary& materials);
};

}  // namespace Korvath
