/*
 * Turns members of a JSON node into checked floats and vectors, and finds documents in a parsed
 * data folder. A bad value is reported through the node that holds it, so the error points at the
 * right place in the file. Where a fallback is taken, it stands in only for an absent key: a value
 * that is present but bad still fails, and the fallback itself is not checked.
 */
#include "game/core/data_checks.h"

#include <fmt/format.h>

#include "engine/resources/data_error.h"
#include "engine/resources/data_vectors.h"

namespace Korvath::data {

namespace {

float PositiveValue(const engine::DataNode& node) {
  const float value = node.As<float>();
  // The negated comparison also refuses NaN, for which `value > 0` is false; `value <= 0` would
  // let it through.
  if (!(value > 0.0f)) node.Fail(fmt::format("expected a number greater than 0, got {}", value));
  return value;
}

}  // namespace

engine::DataNode Document(const engine::DataCache& data, std::string_view file) {
  if (const engine::DataDocument* document = data.Find(file)) return document->Root();
  throw engine::DataError((data.root() / std::string(file)).generic_string(), "$", "file not found");
}

std::vector<std::string> Stems(const engine::DataCache& data, std::string_view folder) {
  std::vector<std::string> stems;
  for (const std::string& name : data.FilesIn(folder)) {
    // The size test leaves out a file named just ".json", whose stem would be empty; "pitch.json"
    // has 10 characters and gives "pitch".
    if (name.size() > 5 && name.ends_with(".json")) stems.push_back(name.substr(0, name.size() - 5));
  }
  return stems;
}

float Positive(const engine::DataNode& parent, std::string_view key) { return PositiveValue(parent.Child(key)); }

float Positive(const engine::DataNode& parent, std::string_view key, float fallback) {
  if (auto node = parent.Find(key)) return PositiveValue(*node);
  return fallback;
}

float NonNegative(const engine::DataNode& parent, std::string_view key, float fallback) {
  if (auto node = parent.Find(key)) return node->RequireRange(0.0f, 3.4e38f).As<float>();
  return fallback;
}

float Unit(const engine::DataNode& parent, std::string_view key, float fallback) {
  if (auto node = parent.Find(key)) return node->RequireRange(0.0f, 1.0f).As<float>();
  return fallback;
}

glm::vec3 Vec3(const engine::DataNode& parent, std::string_view key, glm::vec3 fallback) {
  if (auto node = parent.Find(key)) return engine::AsVec3(*node);
  return fallback;
}

glm::vec3 PositiveVec3(const engine::DataNode& parent, std::string_view key) {
  const engine::DataNode node = parent.Child(key);
  const glm::vec3 value = engine::AsVec3(node);
  for (int i = 0; i < 3; ++i) {
    // Fails at the component's own node, so a bad y is reported at index 1.
    if (!(value[i] > 0.0f))
      node.At(static_cast<std::size_t>(i)).Fail(fmt::format("expected a number greater than 0, got {}", value[i]));
  }
  return value;
}

}  // namespace Korvath::data
