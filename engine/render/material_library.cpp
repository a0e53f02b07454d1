/*
 * Keeps shared materials in a vector in load order and finds them by a linear scan on the name.
 * Load and Add both refuse a name already held, which lets a lookup stop at its first match. The
 * pointers handed out are shared, so an edit through one is seen by every holder.
 */
#include "engine/render/material_library.h"

#include <utility>

#include "engine/core/error.h"
#include "engine/resources/data_node.h"

namespace engine::render {

// The result points into the vector, so it holds only until the next Load or Add may move the
// elements.
const MaterialPtr* MaterialLibrary::Lookup(std::string_view name) const {
  for (const MaterialPtr& material : _materials) {
    if (material->name == name) return &material;
  }
  return nullptr;
}

void MaterialLibrary::Load(const DataNode& document) {
  if (!document.IsObject())
    document.Fail("expected an object of materials by name, got " + std::string(document.KindName()));
  // Records are collected here first, so one that throws halfway leaves the library untouched.
  std::vector<Material> loaded;
  for (const auto& [name, record] : document.Members()) {
    if (name.empty()) record.Fail("a material needs a non-empty name");
    if (Lookup(name)) record.Fail("material \"" + name + "\" is already defined");
    loaded.push_back(ReadMaterial(name, record));
  }
  for (Material& material : loaded) _materials.push_back(std::make_shared<Material>(std::move(material)));
}

const MaterialPtr& MaterialLibrary::Add(Material material) {
  if (material.name.empty()) throw ArgumentOutOfRange("material", "a library material needs a name");
  if (Lookup(material.name)) throw ArgumentOutOfRange("material", "\"" + material.name + "\" is already defined");
  // The returned reference is to the vector's element; copy the MaterialPtr to keep it beyond a
  // later Add or Load.
  return _materials.emplace_back(std::make_shared<Material>(std::move(material)));
}

MaterialPtr MaterialLibrary::Find(std::string_view name) const {
  const MaterialPtr* found = Lookup(name);
  return found ? *found : nullptr;
}

const MaterialPtr& MaterialLibrary::Get(std::string_view name) const {
  if (const MaterialPtr* found = Lookup(name)) return *found;
  throw MissingKey(std::string(name), "material library");
}

std::vector<MaterialPtr> MaterialLibrary::Resolve(const DataNode& names) const {
  if (!names.IsArray()) names.Fail("expected an array of material names, got " + std::string(names.KindName()));
  std::vector<MaterialPtr> materials;
  for (const DataNode& item : names.Items()) {
    const std::string name = item.AsString();
    const MaterialPtr* found = Lookup(name);
    if (!found) item.Fail("unknown material \"" + name + "\"");
    materials.push_back(*found);
  }
  return materials;
}

}  // namespace engine::render
