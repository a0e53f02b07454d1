#pragma once
/// `Renderer`: what the desktop renderer draws for an object: a mesh by name and one material
/// per mesh slot. Base of MeshRenderer and SkinnedMeshRenderer; data only, nothing here touches GL.
///
/// Shared materials and own copies, as in common engines:
/// - `sharedMaterials()` are the materials as assigned, usually library materials that many
///   renderers use. Editing one of them changes every renderer that uses it.
/// - `materials()` / `material(slot)` are for editing this renderer alone: the first access
///   replaces each slot that does not already hold one of this renderer's copies with a copy of
///   its material, and later accesses return the same copies. Other renderers never see them.
/// - Assigning (`SetSharedMaterials`, `SetSharedMaterial`, `SetMaterials`) puts the given
///   materials into the slots as they are (no copy); a slot that keeps one of this renderer's
///   copies stays a copy.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine::render {

class Renderer : public Component {
 public:
  /// Mesh name as the renderer's mesh store knows it.
  std::string mesh;

  std::size_t materialCount() const { return _materials.size(); }

  /// The slots as assigned (null entries are empty slots).
  const std::vector<MaterialPtr>& sharedMaterials() const { return _materials; }
  /// Slot `slot`'s material as assigned; ArgumentOutOfRange("slot") past the last slot.
  const MaterialPtr& sharedMaterial(std::size_t slot = 0) const;
  /// Replaces the whole list (the slot count becomes the list's size).
  void SetSharedMaterials(std::vector<MaterialPtr> materials);
  /// Puts `material` into slot `slot`; ArgumentOutOfRange("slot") past the last slot.
  void SetSharedMaterial(std::size_t slot, MaterialPtr material);

  /// This renderer's own copies of every slot (empty slots stay empty), made on first access.
  const std::vector<MaterialPtr>& materials();
  /// This renderer's own copy of slot `slot`; ArgumentOutOfRange("slot") past the last slot,
  /// MissingObject for an empty slot.
  Material& material(std::size_t slot = 0);
  /// The same assignment as SetSharedMaterials, for code that reads `materials()`, changes some
  /// entries and gives the list back.
  void SetMaterials(std::vector<MaterialPtr> materials) { SetSharedMaterials(std::move(materials)); }

  /// True when slot `slot` holds a copy made by this renderer.
  bool ownsMaterial(std::size_t slot) const;

 protected:
  Renderer() = default;

 private:
  void CheckSlot(std::size_t slot) const;
  bool IsOwnCopy(const MaterialPtr& material) const;
  void MakeOwnCopy(std::size_t slot);
  void ForgetUnusedCopies();

  std::vector<MaterialPtr> _materials;
  std::vector<const Material*> _ownCopies;  // copies this renderer made, still in some slot
};

}  // namespace engine::render
