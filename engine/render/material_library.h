#pragma once
/// `MaterialLibrary`: the World's materials by name, loaded from designer data, so that templates
/// and scene data refer to materials by name. Every renderer given a library material shares it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/material.h"

namespace engine {
class DataNode;
}

namespace engine::render {

class MaterialLibrary final : public System {
 public:
  explicit MaterialLibrary(World& /*world*/) {}
  MaterialLibrary() = default;

  /// Adds every material of a materials document (an object from name to record, see
  /// docs/data.md). All or nothing: a bad record, or a name the library already holds, throws
  /// DataError at that entry and adds none of the document.
  void Load(const DataNode& document);
  /// Adds one material; throws ArgumentOutOfRange("material") for an empty or taken name.
  const MaterialPtr& Add(Material material);

  /// The material named `name`, or null.
  MaterialPtr Find(std::string_view name) const;
  /// The material named `name`; throws MissingKey naming it when there is none.
  const MaterialPtr& Get(std::string_view name) const;
  std::size_t count() const { return _materials.size(); }

  /// The materials named by a data array of names, in order; an unknown name throws DataError
  /// at its element.
  std::vector<MaterialPtr> Resolve(const DataNode& names) const;

 private:
  const MaterialPtr* Lookup(std::string_view name) const;

  std::vector<MaterialPtr> _materials;  // in load order
};

}  // namespace engine::render
