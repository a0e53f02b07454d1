#pragma once
/// Builds the visible model of a character, a goalkeeper, an effect or a scenery prop from
/// its ModelData: a root object with one child per renderer. The coloured form adds a
/// SetPlayerColors on the root whose lists point at those renderers.

#include <string>

#include "game/core/model_data.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Korvath {

class SetPlayerColors;

class ModelBuilder {
 public:
  ModelBuilder() = delete;

  /// A root object `name` under `parent` (null: top level) with the model's renderers as children.
  static engine::GameObject& Build(engine::World& world, engine::GameObject* parent, const ModelData& model,
                                   std::string name = "Model");
  /// The same, plus a SetPlayerColors on the root with the model's three colour lists.
  static SetPlayerColors& BuildColored(engine::World& world, engine::GameObject* parent, const ModelData& model,
                                       std::string name = "Model");
};

}  // namespace Korvath
