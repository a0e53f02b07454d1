/*
 * Turns one data record into a Material. Unknown keys are rejected first, so a misspelt key is an
 * error and not a silently ignored setting; absent keys leave the Material's defaults in place.
 */
#include "engine/render/material.h"

#include <utility>

#include "engine/resources/data_node.h"
#include "engine/resources/data_vectors.h"

namespace engine::render {

Material ReadMaterial(std::string name, const DataNode& node) {
  node.RejectUnknown({"color", "texture", "textureOffset", "textureScale"});
  Material material;
  material.name = std::move(name);
  if (auto color = node.Find("color")) material.color = AsColor(*color);
  material.texture = node.Optional("texture", "");
  if (auto offset = node.Find("textureOffset")) material.textureOffset = AsVec2(*offset);
  if (auto scale = node.Find("textureScale")) material.textureScale = AsVec2(*scale);
  return material;
}

}  // namespace engine::render
