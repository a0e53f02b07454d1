#include "engine/resources/data_vectors.h"

#include <cstddef>
#include <string>

namespace engine {

namespace {

float Component(const DataNode& node, std::size_t index) { return node.At(index).As<float>(); }

/// Throws unless `node` is an array of `min` to `max` entries (each entry is checked when read).
void RequireNumbers(const DataNode& node, std::size_t min, std::size_t max) {
  if (!node.IsArray()) node.Fail("expected an array of numbers, got " + std::string(node.KindName()));
  node.RequireSize(min, max);
}

}  // namespace

glm::vec2 AsVec2(const DataNode& node) {
  RequireNumbers(node, 2, 2);
  return {Component(node, 0), Component(node, 1)};
}

glm::vec3 AsVec3(const DataNode& node) {
  RequireNumbers(node, 3, 3);
  return {Component(node, 0), Component(node, 1), Component(node, 2)};
}

glm::vec4 AsColor(const DataNode& node) {
  RequireNumbers(node, 3, 4);
  glm::vec4 colour{1.0f};
  for (std::size_t i = 0; i < node.Size(); ++i) {
    colour[static_cast<glm::length_t>(i)] = node.At(i).RequireRange(0.0f, 1.0f).As<float>();
  }
  return colour;
}

}  // namespace engine
