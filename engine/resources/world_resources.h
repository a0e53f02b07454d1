#pragma once
/// The World's resources: the one `engine::Resources` every loader of a World reads through
/// (so each file is parsed once per World), rooted at `data/resources` unless set otherwise.

#include <filesystem>
#include <memory>
#include <utility>

#include "engine/core/world.h"
#include "engine/resources/resources.h"

namespace engine {

class WorldResources final : public System {
 public:
  explicit WorldResources(World& /*world*/) {}

  Resources& resources() { return _resources; }
  const std::filesystem::path& root() const { return _resources.root(); }
  /// Reads from `root` from now on (forgets what was loaded before).
  void SetRoot(std::filesystem::path root) { _resources = Resources(std::move(root)); }
  /// Reads the resources of the process's parsed data from now on.
  void SetShared(std::shared_ptr<const DataCache> data) { _resources = Resources(std::move(data)); }

 private:
  Resources _resources;
};

}  // namespace engine
