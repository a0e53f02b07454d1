#pragma once
/// Templates: a named builder plus the data it was registered with. Copying a template runs
/// its builder inside a BuildScope, so the fresh object tree is awoken whole (Awake sees every
/// child and component of the copy). A builder that throws leaves nothing behind: every object
/// it created is destroyed before the error goes on to the caller as a TemplateError.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/world.h"

namespace engine {

/// A template's builder failed; names the template and carries the builder's message.
class TemplateError : public GameError {
 public:
  TemplateError(std::string templateName, std::string_view cause);
  const std::string& templateName() const { return _templateName; }

 private:
  std::string _templateName;
};

class Templates : public System {
 public:
  /// Builds one copy under `parent` (may be null) and returns its root.
  using Builder = std::function<GameObject&(World&, GameObject* parent)>;

  explicit Templates(World& world) : _world(world) {}

  /// Registers (or replaces) the template `name`.
  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const;
  /// A fresh copy of template `name`; throws MissingKey naming the template when unknown and
  /// TemplateError when its builder throws (nothing of the copy is left).
  GameObject& Instantiate(std::string_view name, GameObject* parent = nullptr);
  /// A fresh copy placed at a world pose (placed before it is awoken).
  GameObject& Instantiate(std::string_view name, const glm::vec3& position, const glm::quat& rotation,
                          GameObject* parent = nullptr);

 private:
  /// Runs the builder of `name` inside `scope`; on failure destroys what it built and throws.
  GameObject& Build(std::string_view name, GameObject* parent, World::BuildScope& scope);

  World& _world;
  std::unordered_map<std::string, Builder> _builders;
};

}  // namespace engine
