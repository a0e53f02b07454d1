#pragma once
/// Templates: a named builder plus the data it was registered with. Copying a template runs
/// its builder inside a BuildScope, so the fresh object tree is awoken whole (Awake sees every
/// child and component of the copy).

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/world.h"

namespace engine {

class Templates : public System {
 public:
  /// Builds one copy under `parent` (may be null) and returns its root.
  using Builder = std::function<GameObject&(World&, GameObject* parent)>;

  explicit Templates(World& world) : _world(world) {}

  /// Registers (or replaces) the template `name`.
  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const;
  /// A fresh copy of template `name`; throws MissingKey naming the template when unknown.
  GameObject& Instantiate(std::string_view name, GameObject* parent = nullptr);
  /// A fresh copy placed at a world pose.
  GameObject& Instantiate(std::string_view name, const glm::vec3& position, const glm::quat& rotation,
                          GameObject* parent = nullptr);

 private:
  World& _world;
  std::unordered_map<std::string, Builder> _builders;
};

}  // namespace engine
