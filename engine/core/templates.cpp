/*
 * Runs registered builders by name and turns their failures into TemplateError. Both Instantiate
 * overloads open a BuildScope and call Build, which returns the new root or has the scope destroy
 * what was built before it throws.
 */
#include "engine/core/templates.h"

#include <fmt/format.h>

#include <exception>

namespace engine {

TemplateError::TemplateError(std::string templateName, std::string_view cause)
    : GameError(fmt::format("template \"{}\" failed: {}", templateName, cause)),
      _templateName(std::move(templateName)) {}

void Templates::Register(std::string name, Builder builder) { _builders[std::move(name)] = std::move(builder); }

bool Templates::Has(std::string_view name) const { return _builders.find(std::string(name)) != _builders.end(); }

GameObject& Templates::Build(std::string_view name, GameObject* parent, World::BuildScope& scope) {
  auto it = _builders.find(std::string(name));
  if (it == _builders.end()) throw MissingKey(std::string(name), "templates");
  // Holds a copy of the message, because the exception may be gone once its handler ends and the
  // cleanup runs after that.
  std::string cause;
  try {
    return it->second(_world, parent);
  } catch (const std::exception& error) {
    cause = error.what();
  } catch (...) {
    cause = "unknown exception";
  }
  scope.DestroyBuilt();
  throw TemplateError(std::string(name), cause);
}

GameObject& Templates::Instantiate(std::string_view name, GameObject* parent) {
  World::BuildScope scope(_world);
  return Build(name, parent, scope);
}

GameObject& Templates::Instantiate(std::string_view name, const glm::vec3& position, const glm::quat& rotation,
                                   GameObject* parent) {
  World::BuildScope scope(_world);
  GameObject& root = Build(name, parent, scope);
  // The scope is still open here, so the copy is placed before its objects are awoken.
  root.transform().SetPositionAndRotation(position, rotation);
  return root;
}

}  // namespace engine
