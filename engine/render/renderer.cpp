/*
 * Manages a renderer's material slots and copies a shared material only when it is accessed for
 * editing. Copies made here are remembered by address in _ownCopies, which is how a slot is told
 * apart from one holding a shared material. Every assignment must therefore be followed by
 * ForgetUnusedCopies.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/error.h"

namespace engine::render {

void Renderer::CheckSlot(std::size_t slot) const {
  if (slot >= _materials.size()) {
    throw ArgumentOutOfRange("slot", "slot " + std::to_string(slot) + " of a renderer with " +
                                         std::to_string(_materials.size()) + " material slots on " + name());
  }
}

bool Renderer::IsOwnCopy(const MaterialPtr& material) const {
  return material && std::find(_ownCopies.begin(), _ownCopies.end(), material.get()) != _ownCopies.end();
}

void Renderer::MakeOwnCopy(std::size_t slot) {
  MaterialPtr& material = _materials[slot];
  // Skipping own copies keeps earlier edits. A shared material sitting in two slots gets two
  // separate copies, one for each slot.
  if (!material || IsOwnCopy(material)) return;
  material = std::make_shared<Material>(*material);
  _ownCopies.push_back(material.get());
}

// Drops addresses no slot holds any more; a stale one could be reused by a new material, which
// would then pass for an own copy and be edited in place.
void Renderer::ForgetUnusedCopies() {
  std::erase_if(_ownCopies, [this](const Material* copy) {
    return std::none_of(_materials.begin(), _materials.end(),
                        [copy](const MaterialPtr& material) { return material.get() == copy; });
  });
}

const MaterialPtr& Renderer::sharedMaterial(std::size_t slot) const {
  CheckSlot(slot);
  return _materials[slot];
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
  _materials = std::move(materials);
  ForgetUnusedCopies();
}

void Renderer::SetSharedMaterial(std::size_t slot, MaterialPtr material) {
  CheckSlot(slot);
  _materials[slot] = std::move(material);
  ForgetUnusedCopies();
}

const std::vector<MaterialPtr>& Renderer::materials() {
  for (std::size_t slot = 0; slot < _materials.size(); ++slot) MakeOwnCopy(slot);
  return _materials;
}

Material& Renderer::material(std::size_t slot) {
  CheckSlot(slot);
  // Checked before copying because MakeOwnCopy leaves an empty slot empty, and the dereference
  // below needs a material.
  if (!_materials[slot])
    throw MissingObject("material in slot " + std::to_string(slot) + " of the renderer on " + name());
  MakeOwnCopy(slot);
  return *_materials[slot];
}

bool Renderer::ownsMaterial(std::size_t slot) const {
  CheckSlot(slot);
  return IsOwnCopy(_materials[slot]);
}

}  // namespace engine::render
