#include "engine/core/templates.h"

namespace engine {

void Templates::Register(std::string name, Builder builder) { _builders[std::move(name)] = std::move(builder); }

bool Templates::Has(std::string_view name) const { return _builders.find(std::string(name)) != _builders.end(); }

GameObject& Templates::Instantiate(std::string_view name, GameObject* parent) {
  auto it = _builders.find(std::string(name));
  if (it == _builders.end()) throw MissingKey(std::string(name), "templates");
  World::BuildScope scope(_world);
  return it->second(_world, parent);
}

GameObject& Templates::Instantiate(std::string_view name, const glm::vec3& position, const glm::quat& rotation,
                                   GameObject* parent) {
  auto it = _builders.find(std::string(name));
  if (it == _builders.end()) throw MissingKey(std::string(name), "templates");
  World::BuildScope scope(_world);
  GameObject& root = it->second(_world, parent);
  root.transform().SetPositionAndRotation(position, rotation);
  return root;
}

}  // namespace engine
